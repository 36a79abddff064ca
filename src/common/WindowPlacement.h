#pragma once
// Restores and stores the outer geometry of top-level windows so that a
// stored position or size can never leave a window unreachable: a window whose
// stored place lies off every screen keeps its default place, and a stored
// size is kept between a usable minimum and the screen's work area.
#include "common/AppConfig.h"

#include <wx/gdicmn.h>

#include <vector>

class wxTopLevelWindow;
class wxWindow;

// Where and how large a restored window should be.
struct WindowPlacement {
    bool usePosition = false;   // false: keep the window's default position
    wxPoint position;
    wxSize size;
};

// Smallest size a restored window is given (unless its own minimum is larger).
constexpr int kMinRestoredWidth = 160;
constexpr int kMinRestoredHeight = 100;
// How much of a window's top edge must lie on a screen for its stored position
// to be used (enough to grab the title bar).
constexpr int kMinVisibleWidth = 64;
constexpr int kMinVisibleHeight = 16;

// Decides the placement for a stored geometry. `screens` are the work areas of
// the displays, the primary first; `minSize` is the window's own minimum.
WindowPlacement PlaceStoredGeometry(const WindowGeometry& stored, const std::vector<wxRect>& screens,
                                    const wxSize& minSize);

// The work areas of all displays, the primary first.
std::vector<wxRect> ScreenWorkAreas();

// Applies the stored geometry of `place` when all four values are stored.
// Returns true when a geometry was applied.
bool RestoreWindowGeometry(wxTopLevelWindow& window, WindowPlace place);

// Stores the window's outer geometry unless it is minimised or maximised, or
// its position has x or y of 0 or less (then the previous values stay).
// Returns true when the geometry was written.
bool StoreWindowGeometry(const wxTopLevelWindow& window, WindowPlace place);

// Makes `content` (the window's panel, laid out by its sizer) fit: its
// minimum becomes the window's minimum client size, and a window given a
// fixed size smaller than that grows. Texts in another language may need
// more room than the fixed size leaves.
void FitToTexts(wxTopLevelWindow& window, wxWindow* content);
