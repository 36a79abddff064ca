// The configuration facade and the safe restoring of window geometry.
#include "AppTestHelpers.h"
#include "common/AppConfig.h"
#include "common/WindowPlacement.h"

#include <gtest/gtest.h>
#include <wx/config.h>
#include <wx/frame.h>

#include <sys/stat.h>
#include <unistd.h>

using apptest::ResetConfig;
using apptest::WriteFile;

namespace {

// Reads the file itself, not the configuration object, so the tests see what has reached the disk.
// A missing or unreadable file gives an empty string.
std::string ConfigFileBytes() {
    wxFFile file(AppConfig::FilePath(), "rb");
    wxString text;
    if (!file.IsOpened() || !file.ReadAll(&text)) return {};
    return text.utf8_string();
}

TEST(AppConfig, LivesInTheXdgConfigDirectoryAndCreatesIt) {
    const wxString configHome = wxString::FromUTF8(testsupport::TempDir()) + "/fresh-config/sub";
    wxSetEnv("XDG_CONFIG_HOME", configHome);
    // Checked before Install, so the path has to follow the environment variable by itself.
    EXPECT_EQ(AppConfig::FilePath(), configHome + "/quib_configure.conf");
    AppConfig::Install();
    AppConfig::WriteLanguage(42);
    // No flush is called between the write and this check: WriteLanguage has to bring the value to
    // disk on its own.
    EXPECT_TRUE(wxFileName::FileExists(configHome + "/quib_configure.conf"));
    EXPECT_NE(ConfigFileBytes().find("Language=42"), std::string::npos);

    // Values survive a reload from the file.
    AppConfig::Install();
    EXPECT_EQ(AppConfig::ReadLanguage(), 42);
    // The variable outlives this test, so it is pointed away from the fresh directory and the
    // configuration is installed anew for the tests that follow.
    wxSetEnv("XDG_CONFIG_HOME", wxString::FromUTF8(testsupport::TempDir()) + "/config");
    AppConfig::Install();
}

TEST(AppConfig, WindowGeometryNeedsAllFourValuesAndKeepsWindowsApart) {
    ResetConfig();
    EXPECT_FALSE(AppConfig::ReadWindowGeometry(WindowPlace::MainFrame));
    AppConfig::WriteWindowGeometry(WindowPlace::MainFrame, {10, 20, 300, 200});
    // Installing again makes the read below come from the file instead of values still in memory.
    AppConfig::Install();
    auto main = AppConfig::ReadWindowGeometry(WindowPlace::MainFrame);
    ASSERT_TRUE(main);
    EXPECT_EQ(main->x, 10);
    EXPECT_EQ(main->y, 20);
    EXPECT_EQ(main->w, 300);
    EXPECT_EQ(main->h, 200);
    EXPECT_FALSE(AppConfig::ReadWindowGeometry(WindowPlace::SettingsDialog));
    EXPECT_NE(ConfigFileBytes().find("[windows/MainFrame]"), std::string::npos);

    // One value missing: no geometry at all.
    AppConfig::Get().DeleteEntry("/windows/MainFrame/x");
    // The y, w and h entries are still stored; the missing x alone must make the result empty.
    EXPECT_FALSE(AppConfig::ReadWindowGeometry(WindowPlace::MainFrame));
}

// A damaged file must read as "no value" and stay writable.
TEST(AppConfig, DamagedFileReadsAsMissingAndCanBeWrittenAgain) {
    // The expected language counts only when languagePresent is set.
    struct Case {
        const char* what;
        std::string bytes;
        bool languagePresent;
        long language;
    };
    // The binary row gives its length because its first byte is zero, which would otherwise end
    // the string at once. 99999999999 is a well-formed number but above 2147483647, the largest
    // signed 32-bit value. In the last row w is no number, so the three good values beside it must
    // not yield a geometry.
    const Case cases[] = {
        {"text garbage", "this is [not a config\n=== ]]\n", false, 0},
        {"binary", std::string("\x00\xff\xfe[\x80\x01Language=\xc3", 12), false, 0},
        {"non-number", "Language=German\n", false, 0},
        {"beyond 32 bits", "Language=99999999999\n", false, 0},
        {"trailing junk", "Language=12abc\n", false, 0},
        {"valid with blanks", "Language= 58 \n", true, 58},
        {"partial geometry", "[windows/MainFrame]\nh=100\nw=abc\nx=1\ny=1\n", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteFile(AppConfig::FilePath(), c.bytes));
        AppConfig::Install();
        EXPECT_EQ(AppConfig::ReadLanguage().has_value(), c.languagePresent);
        if (c.languagePresent) {
            EXPECT_EQ(*AppConfig::ReadLanguage(), c.language);
        }
        EXPECT_FALSE(AppConfig::ReadWindowGeometry(WindowPlace::MainFrame));
        // Writing over the damaged content and loading it again shows that the damage doesn't
        // block later saves.
        AppConfig::WriteLanguage(7);
        AppConfig::Install();
        EXPECT_EQ(AppConfig::ReadLanguage(), 7);
    }
}

TEST(AppConfig, UnusableFileDoesNotCrash) {
    // A directory where the file should be.
    wxRemoveFile(AppConfig::FilePath());
    ASSERT_TRUE(wxFileName::Mkdir(AppConfig::FilePath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    AppConfig::Install();
    EXPECT_FALSE(AppConfig::ReadLanguage());
    AppConfig::WriteLanguage(3);  // not stored, not reported
    // The directory has to go, or the file written next at the same path could not be opened.
    wxFileName::Rmdir(AppConfig::FilePath(), wxPATH_RMDIR_RECURSIVE);

    // An unreadable file (meaningless for root, who reads everything).
    if (geteuid() != 0) {
        ASSERT_TRUE(WriteFile(AppConfig::FilePath(), "Language=5\n"));
        chmod(AppConfig::FilePath().fn_str(), 0);
        AppConfig::Install();
        EXPECT_FALSE(AppConfig::ReadLanguage());
        // Gives the owner access again, so that the reset below and later tests can use the file.
        chmod(AppConfig::FilePath().fn_str(), 0600);
    }
    ResetConfig();
}

// Checks the placement as plain arithmetic on given screen rectangles, so no second monitor is
// needed. Position and size are judged apart: a rejected position still keeps its size.
TEST(WindowPlacement, StoredGeometryIsKeptUsable) {
    const std::vector<wxRect> oneScreen{wxRect(0, 0, 1280, 1024)};
    const std::vector<wxRect> twoScreens{wxRect(0, 0, 1280, 1024), wxRect(1280, 0, 1920, 1080)};
    const wxSize minSize(200, 150);
    struct Case {
        const char* what;
        WindowGeometry stored;
        const std::vector<wxRect>* screens;
        bool usePosition;
        wxSize size;
    };
    // Sizes are held between the minimum and the screen: 1 by 1 becomes 200 by 150, two thousand
    // million becomes 1280 by 1024. At x = 1270 only 10 pixels remain on a 1280 wide screen, too
    // few, while 500 wide at x = -300 leaves 200, which is enough. The two screens end at 1280 +
    // 1920 = 3200, so 3300 is outside. In the absurd row, adding the width to x would overflow an
    // int.
    const Case cases[] = {
        {"ordinary", {100, 80, 500, 300}, &oneScreen, true, {500, 300}},
        {"far right", {5000, 100, 500, 300}, &oneScreen, false, {500, 300}},
        {"far left", {-2000, 100, 500, 300}, &oneScreen, false, {500, 300}},
        {"title bar above the screen", {100, -40, 500, 300}, &oneScreen, false, {500, 300}},
        {"only a sliver visible", {1270, 100, 500, 300}, &oneScreen, false, {500, 300}},
        {"partly off the left edge", {-300, 100, 500, 300}, &oneScreen, true, {500, 300}},
        {"tiny size", {100, 100, 1, 1}, &oneScreen, true, {200, 150}},
        {"negative size", {100, 100, -500, -20}, &oneScreen, true, {200, 150}},
        {"huge size", {10, 10, 2000000000, 2000000000}, &oneScreen, true, {1280, 1024}},
        {"absurd position", {2147483647, -2147483647 - 1, 500, 300}, &oneScreen, false, {500, 300}},
        {"second screen", {1400, 50, 1800, 1000}, &twoScreens, true, {1800, 1000}},
        {"beyond both screens", {3300, 50, 500, 300}, &twoScreens, false, {500, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowPlacement p = PlaceStoredGeometry(c.stored, *c.screens, minSize);
        EXPECT_EQ(p.usePosition, c.usePosition);
        if (p.usePosition) {
            EXPECT_EQ(p.position, wxPoint(c.stored.x, c.stored.y));
        }
        EXPECT_EQ(p.size, c.size);
    }
}

TEST(WindowPlacement, StoresOnlyAPositionInsideTheScreen) {
    ResetConfig();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "geometry");
    frame->SetSize(wxRect(120, 90, 400, 300));
    frame->Show();
    testsupport::PumpFor(50);
    EXPECT_TRUE(StoreWindowGeometry(*frame, WindowPlace::SettingsDialog));
    auto stored = AppConfig::ReadWindowGeometry(WindowPlace::SettingsDialog);
    ASSERT_TRUE(stored);
    // Compared with the frame's own report, not with 120, as a window manager may place the window
    // elsewhere.
    EXPECT_EQ(stored->x, frame->GetPosition().x);
    EXPECT_EQ(stored->w, frame->GetSize().x);

    // At x = 0 nothing is written; the previous values stay.
    frame->Move(0, 90);
    testsupport::PumpFor(50);
    EXPECT_FALSE(StoreWindowGeometry(*frame, WindowPlace::SettingsDialog));
    EXPECT_EQ(AppConfig::ReadWindowGeometry(WindowPlace::SettingsDialog)->x, stored->x);

    // A stored place far off the screen is not used; the size still is.
    AppConfig::WriteWindowGeometry(WindowPlace::SettingsDialog, {90000, 90000, 333, 222});
    // Puts the frame at a known place first, so that finding it there afterwards proves the stored
    // 90000 was ignored.
    frame->Move(50, 60);
    EXPECT_TRUE(RestoreWindowGeometry(*frame, WindowPlace::SettingsDialog));
    testsupport::PumpFor(50);
    EXPECT_EQ(frame->GetPosition(), wxPoint(50, 60));
    EXPECT_EQ(frame->GetSize(), wxSize(333, 222));
    frame->Destroy();
    // Destroy only schedules the deletion of a top-level window; running the events lets it happen
    // before the test ends.
    testsupport::PumpFor(20);
}

}  // namespace
