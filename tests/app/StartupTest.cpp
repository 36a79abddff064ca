// The command line and the start of the application.
#include "AppTestHelpers.h"
#include "app/AppController.h"
#include "app/LanguageHelper.h"
#include "app/Startup.h"
#include "app/qdm_configureFrame.h"
#include "Emulator.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/weakref.h>

#include <string>

using apptest::MakeTempSubdir;
using apptest::ResetConfig;
using apptest::ScopedCwd;
using apptest::WriteFile;
using Action = StartupDecision::Action;

namespace {

// Puts a program name in front of the given arguments, as argv has it, so a case lists just what
// follows that name. Args({}) therefore still yields one element, not none.
wxArrayString Args(std::initializer_list<wxString> rest) {
    wxArrayString args;
    args.push_back("quib_configure");
    for (const wxString& a : rest) args.push_back(a);
    return args;
}

// The folder's name ends in .quib like the file's, so a parser that went by the ending alone would
// take the folder for a settings file.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = MakeTempSubdir("startup");
        // A failed ASSERT in SetUp makes GoogleTest skip the test body, so no case runs against a
        // half-built directory.
        ASSERT_TRUE(WriteFile(dir_ + "/settings.quib", "<QDM04/>"));
        ASSERT_TRUE(wxFileName::Mkdir(dir_ + "/folder.quib"));
    }
    wxString dir_;
};

TEST_F(StartupTest, CommandLineMatrix) {
    // The relative names in the table resolve against the current directory, so it must be dir_
    // before the first case is parsed.
    ScopedCwd cwd(dir_);
    // 240 letters and the 5 of ".quib" make 245 characters, close below the 255 bytes that common
    // Linux file systems allow for one name.
    const wxString longName = wxString('n', 240) + ".quib";
    ASSERT_TRUE(WriteFile(dir_ + "/" + longName, "x"));
    struct Case {
        const char* what;
        wxArrayString args;
        Action action;
        wxString file;
    };
    // The expected files are full paths even where the argument is relative, and a missing file
    // keeps its full path too. Parsing stops at an unknown switch: "--bogus settings.quib" starts
    // without a file, while "settings.quib --bogus" keeps the file already read.
    const Case cases[] = {
        {"no argument", Args({}), Action::Start, ""},
        {"short help", Args({"-h"}), Action::ShowUsage, ""},
        {"long help", Args({"--help"}), Action::ShowUsage, ""},
        {"help after a file", Args({"settings.quib", "-h"}), Action::ShowUsage, ""},
        {"relative existing file", Args({"settings.quib"}), Action::Start, dir_ + "/settings.quib"},
        {"dots resolved", Args({"./folder.quib/../settings.quib"}), Action::Start,
         dir_ + "/settings.quib"},
        {"absolute existing file", Args({dir_ + "/settings.quib"}), Action::Start,
         dir_ + "/settings.quib"},
        {"missing file", Args({"missing.quib"}), Action::FileNotFound, dir_ + "/missing.quib"},
        {"directory", Args({"folder.quib"}), Action::FileNotFound, dir_ + "/folder.quib"},
        {"device node", Args({"/dev/null"}), Action::FileNotFound, "/dev/null"},
        {"long name accepted", Args({longName}), Action::Start, dir_ + "/" + longName},
        {"unknown switch first", Args({"--bogus", "settings.quib"}), Action::Start, ""},
        {"unknown switch after the file", Args({"settings.quib", "--bogus"}), Action::Start,
         dir_ + "/settings.quib"},
        {"surplus argument ignored", Args({"settings.quib", "other.quib"}), Action::Start,
         dir_ + "/settings.quib"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StartupDecision d = ParseCommandLine(c.args);
        EXPECT_EQ(d.action, c.action);
        // The file column means nothing for a help case: after "settings.quib -h" no promise is
        // made about d.file.
        if (c.action != Action::ShowUsage) {
            EXPECT_EQ(d.file, c.file);
        }
        if (c.action == Action::ShowUsage) {
            EXPECT_NE(d.usage.Find("displays help on the command line parameters"), wxNOT_FOUND);
        }
    }
}

TEST_F(StartupTest, HomeDirectoryIsExpanded) {
    // No shell runs here, so the tilde reaches ParseCommandLine as typed and has to be replaced
    // there.
    const wxString home = wxGetHomeDir();
    ASSERT_TRUE(WriteFile(home + "/home-settings.quib", "x"));
    const StartupDecision d = ParseCommandLine(Args({"~/home-settings.quib"}));
    EXPECT_EQ(d.action, Action::Start);
    EXPECT_EQ(d.file, home + "/home-settings.quib");
}

TEST(FileNotFoundMessage, ShowsTheNameWithoutItsDirectory) {
    EXPECT_EQ(FileNotFoundMessage("/some/where/data.quib"), "File <data.quib> not found!");
    // With a slash at the end the last directory becomes the name, so the message does not show
    // empty brackets.
    EXPECT_EQ(FileNotFoundMessage("/some/where/"), "File <where> not found!");
}

// A start that stops before the main window leaves "Language" alone and shows
// the message box for a missing file.
TEST_F(StartupTest, StopsWithoutMainWindowAndWithoutStoringTheLanguage) {
    ResetConfig();
    // The 0 is a marker that the reads below must find unchanged after each start.
    AppConfig::WriteLanguage(0);
    {
        // The block destroys the controller before the language is read back, so a value stored by
        // its destructor would show as well.
        AppController app(*wxTheApp);
        EXPECT_FALSE(app.Start(Args({"-h"})));
        EXPECT_EQ(app.GetLanguageHelper(), nullptr);
    }
    EXPECT_EQ(AppConfig::ReadLanguage(), 0);

    // The answer has to be queued before Start, because the message box opens and closes inside
    // that call.
    testsupport::ModalAnswer answer;
    answer.code = wxID_OK;
    testsupport::ExpectModal(answer);
    {
        AppController app(*wxTheApp);
        EXPECT_FALSE(app.Start(Args({dir_ + "/nowhere/missing.quib"})));
    }
    // Zero answers left means the box really came up and used the queued one.
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    EXPECT_EQ(testsupport::LastModalMessage(), "File <missing.quib> not found!");
    EXPECT_EQ(testsupport::LastModalCaption(), "Error!");
    EXPECT_EQ(AppConfig::ReadLanguage(), 0);
    // The command-line file is static and outlives both controllers, so a refused file must not
    // stay behind in it.
    EXPECT_FALSE(AppController::GetCommandLineFile());
    EXPECT_EQ(wxTheApp->GetTopWindow(), nullptr);
}

// Started with a file: the main window opens it in a settings window at once,
// never lists devices, and closes itself afterwards; the language is stored
// at the end.
TEST_F(StartupTest, StartedWithAFileOpensItAndEnds) {
    ResetConfig();
    emu::Reset();
    emu::DeviceConfig device;
    // With a device plugged in, the zero ids checked below mean that the window passed over a
    // device it could have found.
    emu::Plug(device);
    struct Call {
        wxString path;
        DeviceEntry entry;
        bool frameShown;
    };
    std::vector<Call> calls;
    qdm_configureFrame::openSettingsWindow = [&](wxWindow* parent, const wxString& path,
                                                 DeviceEntry entry, wxWindowID) {
        // Visibility is noted during the call, because the frame no longer exists when the checks
        // run.
        calls.push_back({path, entry, parent->IsShown()});
        return static_cast<int>(wxID_OK);
    };

    {
        apptest::ActiveEventLoop loop;
        AppController app(*wxTheApp);
        ScopedCwd cwd(dir_);
        ASSERT_TRUE(app.Start(Args({"settings.quib"})));
        EXPECT_EQ(AppController::GetCommandLineFile(), std::optional<wxString>(dir_ + "/settings.quib"));
        // The weak reference turns null when the frame is destroyed, which is what the wait below
        // polls; a plain pointer would dangle.
        wxWeakRef<qdm_configureFrame> frame(dynamic_cast<qdm_configureFrame*>(wxTheApp->GetTopWindow()));
        ASSERT_TRUE(frame);
        // The move comes before events are pumped, since the frame closes itself while they run.
        frame->Move(40, 50);
        EXPECT_TRUE(testsupport::PumpUntil([&] { return !frame; }));
        // This has to be an ASSERT, as calls[0] does not exist when nothing was recorded.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].path, dir_ + "/settings.quib");
        EXPECT_EQ(calls[0].entry.productId, 0);
        EXPECT_EQ(calls[0].entry.vendorId, 0);
        EXPECT_FALSE(calls[0].frameShown);
        // The hidden window still stored its place when it closed.
        EXPECT_TRUE(AppConfig::ReadWindowGeometry(WindowPlace::MainFrame));
        app.Stop();
    }
    EXPECT_TRUE(AppConfig::ReadLanguage());
    // The file and the window hook are static, so both are put back for the tests that follow.
    AppController::SetCommandLineFile(std::nullopt);
    qdm_configureFrame::openSettingsWindow = &qdm_configureFrame::OpenSettingsWindowDefault;
    emu::Reset();
}

}  // namespace
