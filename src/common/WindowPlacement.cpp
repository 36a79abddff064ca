/*
 * Saves a top-level window's geometry through AppConfig and brings it back fitted to the screens
 * now present. On restore, the stored values and the displays' work areas go to
 * PlaceStoredGeometry, which only computes a placement; RestoreWindowGeometry then applies it.
 * Size and position are judged separately, so a refused position still leaves a size to use.
 * FitToTexts is independent of the stored values and deals with the client area.
 */
#include "common/WindowPlacement.h"

#include <wx/display.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <cstdint>

namespace {

// Values beyond this are never a real screen coordinate or size.
constexpr long kCoordinateLimit = 1000000;

struct Box {
    std::int64_t x, y, w, h;
};

// Length shared by the ranges a0 to a1 and b0 to b1, ends excluded; a gap gives a negative
// difference, which becomes 0. For 100..900 and 0..800 the result is 700.
std::int64_t Overlap(std::int64_t a0, std::int64_t a1, std::int64_t b0, std::int64_t b1) {
    return std::max<std::int64_t>(0, std::min(a1, b1) - std::max(a0, b0));
}

}  // namespace

WindowPlacement PlaceStoredGeometry(const WindowGeometry& stored, const std::vector<wxRect>& screens,
                                    const wxSize& minSize) {
    WindowPlacement placement;
    const int minW = std::max(kMinRestoredWidth, minSize.x);
    const int minH = std::max(kMinRestoredHeight, minSize.y);

    // The largest work area bounds the size, so the whole window fits on a screen.
    int maxW = 0, maxH = 0;
    for (const wxRect& s : screens) {
        maxW = std::max(maxW, s.width);
        maxH = std::max(maxH, s.height);
    }
    // Without a usable screen the upper bound would be 0, and clampSize would shrink every window
    // to its minimum.
    if (maxW <= 0 || maxH <= 0) {
        maxW = 8192;
        maxH = 8192;
    }
    auto clampSize = [](long v, int lo, int hi) {
        // The minimum wins over the screen: with lo 900 and hi 800 the result is 900.
        if (hi < lo) hi = lo;
        if (v < lo) return lo;
        if (v > hi) return hi;
        return static_cast<int>(v);
    };
    placement.size = wxSize(clampSize(stored.w, minW, maxW), clampSize(stored.h, minH, maxH));

    // The size is already set here, so only the position is dropped. Past this check the
    // coordinates also fit an int for the casts below.
    if (stored.x < -kCoordinateLimit || stored.x > kCoordinateLimit ||
        stored.y < -kCoordinateLimit || stored.y > kCoordinateLimit) {
        return placement;
    }
    // The stored position is used only when the window's top edge shows on
    // some screen, so that its title bar can be reached.
    const Box top{stored.x, stored.y, placement.size.x,
                  std::min<std::int64_t>(placement.size.y, kMinVisibleHeight * 2)};
    for (const wxRect& s : screens) {
        const std::int64_t ow = Overlap(top.x, top.x + top.w, s.x, std::int64_t(s.x) + s.width);
        const std::int64_t oh = Overlap(top.y, top.y + top.h, s.y, std::int64_t(s.y) + s.height);
        // On a screen 1920 wide starting at 0, a window 800 wide at x 1870 shows 50 columns and is
        // refused; at x 1856 it shows 64 and passes.
        const std::int64_t needW = std::min<std::int64_t>(kMinVisibleWidth, top.w);
        const std::int64_t needH = std::min<std::int64_t>(kMinVisibleHeight, top.h);
        // The top edge itself must be on the screen, not only the window's body.
        const bool topOnScreen = top.y >= s.y && top.y < std::int64_t(s.y) + s.height;
        if (ow >= needW && oh >= needH && topOnScreen) {
            placement.usePosition = true;
            placement.position = wxPoint(static_cast<int>(stored.x), static_cast<int>(stored.y));
            break;
        }
    }
    return placement;
}

std::vector<wxRect> ScreenWorkAreas() {
    std::vector<wxRect> areas;
    const unsigned count = wxDisplay::GetCount();
    for (unsigned i = 0; i < count; ++i) {
        wxDisplay display(i);
        wxRect area = display.GetClientArea();
        if (area.IsEmpty()) area = display.GetGeometry();
        if (display.IsPrimary()) {
            areas.insert(areas.begin(), area);
        } else {
            areas.push_back(area);
        }
    }
    return areas;
}

bool RestoreWindowGeometry(wxTopLevelWindow& window, WindowPlace place) {
    const std::optional<WindowGeometry> stored = AppConfig::ReadWindowGeometry(place);
    if (!stored) return false;
    const WindowPlacement placement = PlaceStoredGeometry(*stored, ScreenWorkAreas(),
                                                          window.GetMinSize());
    if (placement.usePosition) window.Move(placement.position);
    window.SetSize(placement.size);
    return true;
}

bool StoreWindowGeometry(const wxTopLevelWindow& window, WindowPlace place) {
    if (window.IsIconized() || window.IsMaximized()) return false;
    const wxPoint pos = window.GetPosition();
    if (pos.x <= 0 || pos.y <= 0) return false;
    const wxSize size = window.GetSize();
    WindowGeometry g;
    g.h = size.y;
    g.w = size.x;
    g.x = pos.x;
    g.y = pos.y;
    AppConfig::WriteWindowGeometry(place, g);
    return true;
}

void FitToTexts(wxTopLevelWindow& window, wxWindow* content) {
    if (!content) return;
    const wxSize needed = content->GetBestSize();
    // The minimum is raised even when the window is already large enough, so the user cannot later
    // shrink it below the content. Growth is per axis: 400x300 with 500x200 needed becomes
    // 500x300.
    window.SetMinClientSize(needed);
    const wxSize now = window.GetClientSize();
    if (now.x < needed.x || now.y < needed.y)
        window.SetClientSize(wxSize(std::max(now.x, needed.x), std::max(now.y, needed.y)));
}
