// The main window: device list, buttons, USB notices, settings-window hand-over,
// the file chooser, geometry, the language menu and "Compare files...".
#include "AppTestHelpers.h"
#include "Emulator.h"
#include "app/AppController.h"
#include "app/qdm_configureFrame.h"
#include "link/UsbNotices.h"
#include "quib_config.h"
#include "NoticeAnswer.h"
#include "session/DifferencesDialog.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/choicdlg.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/weakref.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using apptest::ResetConfig;

namespace {

// Drives the main window against emulated phones and records each settings-window request in place
// of opening a real window. The fixture swaps the static openSettingsWindow hook for a recorder,
// so a click, an activated row or a chosen file ends as an OpenCall that the test reads back.
// Events are sent straight to the widgets, while list refills, USB notices and window deletion
// finish later and have to be pumped for. Answers to modal dialogs are queued before the action
// that shows them, because that action returns only once the dialog is answered. The last tests
// extend the fixture to compare two settings files.
struct OpenCall {
    // Empty when a listed device is opened; otherwise the chosen file, in which case
    // entry.productId is 0.
    wxString path;
    DeviceEntry entry;
    // This flag and the next are sampled inside the hook, because the main window is shown and
    // registered again by the time the click returns.
    bool frameShown;
    bool registered;
};

emu::DeviceConfig Device(std::uint16_t productId, const std::u16string& serial,
                         bool openable = true, const std::u16string& name = u"QUIB phone") {
    emu::DeviceConfig config;
    config.productId = productId;
    config.serial = serial;
    config.productName = name;
    config.openable = openable;
    return config;
}

// The frame deletes itself through wxWidgets, so the fixture holds it weakly and creates it per
// test. Tests that look at the state before the first refill build the frame themselves instead of
// calling MakeFrame.
class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetConfig();
        emu::Reset();
        // The recorder captures this, so the default has to be put back before the fixture goes
        // away. It returns wxID_OK at once, which the frame sees as a settings window that has
        // already closed.
        qdm_configureFrame::openSettingsWindow = [this](wxWindow* parent, const wxString& path,
                                                        DeviceEntry entry, wxWindowID id) {
            EXPECT_EQ(id, qdm_configureFrame::settingsWindowId);
            calls_.push_back({path, entry, parent->IsShown(), frame_->IsRegisteredForUsbNotices()});
            // Runs while the main window is still hidden, which lets a test act in the middle of a
            // settings session; an empty function is skipped.
            if (duringSettings_) duringSettings_();
            return static_cast<int>(wxID_OK);
        };
    }

    // Destroy only schedules the deletion of a top-level window, so events are pumped until the
    // weak reference turns null. Only then are the hook, the emulated devices and the queued
    // answers reset, so that a live window does not outlast the state it was tested with.
    void TearDown() override {
        if (frame_) frame_->Destroy();
        testsupport::PumpUntil([this] { return !frame_; });
        qdm_configureFrame::openSettingsWindow = &qdm_configureFrame::OpenSettingsWindowDefault;
        emu::Reset();
        testsupport::ClearModalAnswers();
    }

    // A new main window, its first list refill done.
    qdm_configureFrame* MakeFrame() {
        frame_ = new qdm_configureFrame(nullptr);
        frame_->Show();
        EXPECT_TRUE(WaitForRefill());
        return frame_.get();
    }

    // A refill counts as done when the delay timer has stopped and ID_BUTTON3, disabled while a
    // refill is under way, is enabled again. A queued USB notice has to be processed before this
    // is called, or both conditions may still hold from the previous refill.
    bool WaitForRefill() {
        return testsupport::PumpUntil(
            [this] { return !frame_->GetListTimer().IsRunning() && Button("ID_BUTTON3")->IsEnabled(); });
    }

    wxButton* Button(const char* name) const {
        // The search is limited to the current frame: during a language change the old frame can
        // still exist with buttons of the same names. The result is null if the name is missing or
        // is not a button.
        return dynamic_cast<wxButton*>(wxWindow::FindWindowByName(name, frame_.get()));
    }
    wxListCtrl* List() const { return frame_->GetDeviceList(); }

    void Click(const char* name) {
        wxButton* button = Button(name);
        // An event sent by hand reaches its handler even if the button is disabled, so the enabled
        // state is checked here. A failed ASSERT leaves only this helper, not the calling test.
        ASSERT_TRUE(button->IsEnabled()) << name;
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        // The handler runs synchronously, so whatever it does directly, including a modal dialog,
        // is over when Click returns.
        button->ProcessWindowEvent(click);
    }

    // Sends only the notification and leaves the list's own highlighting alone. The row is not
    // checked, which lets tests report rows that do not exist.
    void ListEvent(wxEventType type, long row) {
        wxListEvent event(type, List()->GetId());
        event.SetEventObject(List());
        event.m_itemIndex = row;
        List()->ProcessWindowEvent(event);
    }

    std::vector<std::vector<wxString>> Rows() const {
        std::vector<std::vector<wxString>> rows;
        for (int r = 0; r < List()->GetItemCount(); ++r) {
            std::vector<wxString> row;
            for (int c = 0; c < List()->GetColumnCount(); ++c) row.push_back(List()->GetItemText(r, c));
            rows.push_back(row);
        }
        return rows;
    }

    bool IsRowSelected(int row) const {
        // The mask limits the answer to the selected bit, so a row that merely has the focus does
        // not count.
        return List()->GetItemState(row, wxLIST_STATE_SELECTED) != 0;
    }

    // As the first member it is constructed before the others and destroyed after them.
    apptest::ActiveEventLoop loop_;
    // Turns null when the frame is deleted; the close tests and TearDown wait for exactly that.
    wxWeakRef<qdm_configureFrame> frame_;
    std::vector<OpenCall> calls_;
    std::function<void()> duringSettings_;
};

// Product 4 is plugged in first yet listed second, so the order does not come from plugging. Its
// row also shows "GUARDSMAN" instead of the reported name "ignored", and its serial "123" is
// padded to eight digits, "00000123".
TEST_F(MainFrameTest, StartsEmptyThenListsDevicesInProductOrder) {
    emu::Plug(Device(4, u"123", true, u"ignored"));
    emu::Plug(Device(7, u"00004711", true, u"QUIB 90"));
    frame_ = new qdm_configureFrame(nullptr);
    frame_->Show();

    EXPECT_TRUE(frame_->GetTitle().EndsWith(" 3.34")) << frame_->GetTitle();
    // Both phones are already plugged in, but the list stays empty until the first timer delay has
    // run out.
    EXPECT_EQ(List()->GetItemCount(), 0);
    EXPECT_FALSE(Button("ID_BUTTON1")->IsEnabled());
    EXPECT_FALSE(Button("ID_BUTTON3")->IsEnabled());
    EXPECT_TRUE(Button("ID_BUTTON4")->IsEnabled());
    EXPECT_TRUE(Button("ID_BUTTON2")->IsEnabled());
    EXPECT_EQ(frame_->GetListTimer().GetInterval(), qdm_configureFrame::kFirstListDelayMs);
    EXPECT_TRUE(frame_->IsRegisteredForUsbNotices());
    wxListItem column;
    // GetColumn fills in only the fields named in the mask; without it the caption would stay
    // empty.
    column.SetMask(wxLIST_MASK_TEXT);
    ASSERT_EQ(List()->GetColumnCount(), 4);
    const char* captions[] = {"Name", "Serial number", "Device", "Available"};
    for (int c = 0; c < 4; ++c) {
        List()->GetColumn(c, column);
        EXPECT_EQ(column.GetText(), captions[c]);
    }

    ASSERT_TRUE(WaitForRefill());
    using Row = std::vector<wxString>;
    EXPECT_EQ(Rows(), (std::vector<Row>{{"QUIB 90", "00004711", "KXV90EU", "Yes"},
                                        {"GUARDSMAN", "00000123", "KXW90EU", "Yes"}}));
    // The first available row is selected without a click, which is also what enables ID_BUTTON1.
    EXPECT_TRUE(IsRowSelected(0));
    EXPECT_EQ(frame_->GetSelectedRow(), 0);
    EXPECT_TRUE(Button("ID_BUTTON1")->IsEnabled());
    EXPECT_TRUE(Button("ID_BUTTON4")->IsEnabled());
}

TEST_F(MainFrameTest, BusyDevicesAreListedButNeverOpened) {
    emu::Plug(Device(7, u"1", false));
    emu::Plug(Device(8, u"2", false));
    MakeFrame();
    ASSERT_EQ(List()->GetItemCount(), 2);
    EXPECT_EQ(List()->GetItemText(0, 3), "No");
    EXPECT_FALSE(IsRowSelected(0));
    EXPECT_FALSE(IsRowSelected(1));
    EXPECT_FALSE(Button("ID_BUTTON1")->IsEnabled());

    // Selecting a busy row does move the selected row to 1; only the button stays off, since it
    // depends on availability as well.
    ListEvent(wxEVT_LIST_ITEM_SELECTED, 1);
    EXPECT_EQ(frame_->GetSelectedRow(), 1);
    EXPECT_FALSE(Button("ID_BUTTON1")->IsEnabled());
    ListEvent(wxEVT_LIST_ITEM_ACTIVATED, 1);
    frame_->OpenSelectedDevice(0);
    // Rows that are not listed open nothing either.
    frame_->OpenSelectedDevice(2);
    frame_->OpenSelectedDevice(-1);
    // Row 5 does not exist in a list of two, and the button must stay off for it too.
    ListEvent(wxEVT_LIST_ITEM_SELECTED, 5);
    EXPECT_TRUE(calls_.empty());
    EXPECT_FALSE(Button("ID_BUTTON1")->IsEnabled());
}

// Row 0 is busy, so the automatic selection passes over it and lands on row 1.
TEST_F(MainFrameTest, SelectionFollowsAvailability) {
    emu::Plug(Device(7, u"1", false));
    emu::Plug(Device(8, u"2", true));
    MakeFrame();
    EXPECT_TRUE(IsRowSelected(1));
    EXPECT_EQ(frame_->GetSelectedRow(), 1);
    EXPECT_TRUE(Button("ID_BUTTON1")->IsEnabled());
    ListEvent(wxEVT_LIST_ITEM_SELECTED, 0);
    EXPECT_FALSE(Button("ID_BUTTON1")->IsEnabled());
    ListEvent(wxEVT_LIST_ITEM_SELECTED, 1);
    EXPECT_TRUE(Button("ID_BUTTON1")->IsEnabled());
}

// The settings window runs while the main window is hidden and deaf to USB
// notices; afterwards the window shows again and refreshes 700 ms later.
TEST_F(MainFrameTest, ConfigureAndActivationOpenTheDevice) {
    emu::Plug(Device(7, u"00000042"));
    emu::Plug(Device(9, u"77"));
    MakeFrame();
    // Announces an arrival of the family in the middle of the session. Processing the pending
    // events at once would deliver it here if the hidden window were still registered.
    duringSettings_ = [] {
        AnnounceUsbNotice(MakeUsbNotice(true, kFamilyVendorId, 9));
        wxTheApp->ProcessPendingEvents();
    };
    Click("ID_BUTTON1");
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_TRUE(calls_[0].path.empty());
    EXPECT_EQ(calls_[0].entry.productId, 7);
    // The entry holds the serial as a number, so the text "00000042" arrives as 42.
    EXPECT_EQ(calls_[0].entry.serialNumber, 42);
    EXPECT_EQ(calls_[0].entry.vendorId, kFamilyVendorId);
    EXPECT_FALSE(calls_[0].frameShown);
    EXPECT_FALSE(calls_[0].registered);
    EXPECT_TRUE(frame_->IsShown());
    EXPECT_TRUE(frame_->IsRegisteredForUsbNotices());
    // Runs anything still queued before the timer is read. A notice that had got through would
    // have set kRefreshDelayMs, so finding kAfterSettingsDelayMs shows that the one sent during
    // the session was not acted on.
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(frame_->GetListTimer().GetInterval(), qdm_configureFrame::kAfterSettingsDelayMs);
    ASSERT_TRUE(WaitForRefill());

    // The second session only checks which device is passed on, so it runs without a notice.
    duringSettings_ = nullptr;
    ListEvent(wxEVT_LIST_ITEM_ACTIVATED, 1);
    ASSERT_EQ(calls_.size(), 2u);
    EXPECT_EQ(calls_[1].entry.productId, 9);
    EXPECT_EQ(calls_[1].entry.serialNumber, 77);
}

TEST_F(MainFrameTest, UsbNoticesOfTheFamilyRefreshTheList) {
    emu::Plug(Device(7, u"1"));
    MakeFrame();
    const int later = emu::Plug(Device(8, u"2"));
    // Plugging in alone does not reach the window; the list still has one row because no notice
    // has been announced.
    EXPECT_EQ(List()->GetItemCount(), 1);

    // Other vendors' devices change nothing.
    AnnounceUsbNotice(MakeUsbNotice(true, kFamilyVendorId ^ 0x1111, 8));
    // Notices reach the frame as queued events, so the queue is emptied before checking that
    // nothing happened. The vendor id above differs from the family's whatever its value, because
    // an XOR with a non-zero number changes at least one bit.
    wxTheApp->ProcessPendingEvents();
    EXPECT_FALSE(frame_->GetListTimer().IsRunning());
    EXPECT_TRUE(Button("ID_BUTTON1")->IsEnabled());

    // An arrival of the family: "Configure" off until the refill 50 ms later.
    AnnounceUsbNotice(MakeUsbNotice(true, kFamilyVendorId, 8, u"2"));
    wxTheApp->ProcessPendingEvents();
    EXPECT_FALSE(Button("ID_BUTTON1")->IsEnabled());
    EXPECT_TRUE(frame_->GetListTimer().IsRunning());
    EXPECT_EQ(frame_->GetListTimer().GetInterval(), qdm_configureFrame::kRefreshDelayMs);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return List()->GetItemCount() == 2; }));
    ASSERT_TRUE(WaitForRefill());
    EXPECT_TRUE(Button("ID_BUTTON1")->IsEnabled());

    // A removal of the family refreshes too.
    emu::Unplug(later);
    AnnounceUsbNotice(MakeUsbNotice(false, kFamilyVendorId, 8, u"2"));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return List()->GetItemCount() == 1; }));
}

TEST_F(MainFrameTest, RefreshButtonRefillsTheList) {
    MakeFrame();
    EXPECT_EQ(List()->GetItemCount(), 0);
    EXPECT_FALSE(Button("ID_BUTTON1")->IsEnabled());
    // No notice is announced for this phone, so only the click can bring it into the list.
    emu::Plug(Device(10, u"5"));
    Click("ID_BUTTON3");
    EXPECT_FALSE(Button("ID_BUTTON3")->IsEnabled());
    EXPECT_FALSE(Button("ID_BUTTON4")->IsEnabled());
    EXPECT_FALSE(Button("ID_BUTTON1")->IsEnabled());
    ASSERT_TRUE(WaitForRefill());
    EXPECT_EQ(List()->GetItemText(0, 2), "KXV93EU");
    EXPECT_TRUE(Button("ID_BUTTON4")->IsEnabled());
    EXPECT_TRUE(Button("ID_BUTTON1")->IsEnabled());
}

TEST_F(MainFrameTest, OpenFileUsesAnOpenChooserForSettingsFiles) {
    MakeFrame();
    const wxString dir = apptest::MakeTempSubdir("openfile");
    const wxString path = dir + "/chosen.quib";
    ASSERT_TRUE(apptest::WriteFile(path, "<QDM03/>"));

    // Serves both the cancelled and the confirmed run. The path is set in both, so the cancelled
    // run shows that the dialog's result decides, not the presence of a path.
    auto inspectChooser = [&](wxDialog* dialog) {
        auto* chooser = dynamic_cast<wxFileDialog*>(dialog);
        ASSERT_NE(chooser, nullptr);
        EXPECT_TRUE(chooser->HasFlag(wxFD_OPEN));
        EXPECT_TRUE(chooser->HasFlag(wxFD_FILE_MUST_EXIST));
        EXPECT_FALSE(chooser->HasFlag(wxFD_SAVE));
        EXPECT_EQ(chooser->GetWildcard(), "*.quib");
        EXPECT_EQ(chooser->GetMessage(), "Select file");
        chooser->SetPath(path);
        // The native chooser takes the file once it has read the folder.
        EXPECT_TRUE(testsupport::PumpUntil([&] { return chooser->GetPath() == path; }));
    };
    testsupport::ModalAnswer cancel;
    cancel.code = wxID_CANCEL;
    cancel.inspect = inspectChooser;
    testsupport::ExpectModal(cancel);
    Click("ID_BUTTON4");
    EXPECT_TRUE(calls_.empty());

    testsupport::ModalAnswer ok;
    ok.code = wxID_OK;
    ok.inspect = inspectChooser;
    testsupport::ExpectModal(ok);
    Click("ID_BUTTON4");
    // Zero pending answers means both choosers really appeared; an answer left over would mean
    // that a dialog was never shown.
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(calls_[0].path, path);
    EXPECT_EQ(calls_[0].entry.productId, 0);
    EXPECT_FALSE(calls_[0].frameShown);
    EXPECT_FALSE(calls_[0].registered);
    EXPECT_TRUE(frame_->IsShown());
    EXPECT_EQ(frame_->GetListTimer().GetInterval(), qdm_configureFrame::kAfterSettingsDelayMs);
}

TEST_F(MainFrameTest, AboutShowsTheToolkitBuild) {
    MakeFrame();
    testsupport::ModalAnswer ok;
    ok.code = wxID_OK;
    testsupport::ExpectModal(ok);
    wxCommandEvent about(wxEVT_MENU, qdm_configureFrame::idMenuAbout);
    frame_->ProcessWindowEvent(about);
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    // Only the two ends of the message are compared, because the text between them depends on the
    // toolkit build.
    EXPECT_TRUE(testsupport::LastModalMessage().StartsWith("wxWidgets 3."));
    EXPECT_TRUE(testsupport::LastModalMessage().EndsWith("-Unicode build"));
    EXPECT_EQ(testsupport::LastModalCaption(), "Welcome to...");
}

TEST_F(MainFrameTest, GeometryIsRestoredAndStoredOnClose) {
    AppConfig::WriteWindowGeometry(WindowPlace::MainFrame, {100, 120, 600, 400});
    MakeFrame();
    EXPECT_EQ(frame_->GetPosition(), wxPoint(100, 120));
    EXPECT_EQ(frame_->GetSize(), wxSize(600, 400));

    frame_->SetSize(wxRect(150, 160, 620, 410));
    // Gives the window system time to report the new position and size before the close reads
    // them.
    testsupport::PumpFor(30);
    Click("ID_BUTTON2");
    // The close deletes the frame later, so the stored geometry is read only after the weak
    // reference is null.
    ASSERT_TRUE(testsupport::PumpUntil([this] { return !frame_; }));
    auto stored = AppConfig::ReadWindowGeometry(WindowPlace::MainFrame);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->x, 150);
    EXPECT_EQ(stored->y, 160);
    EXPECT_EQ(stored->w, 620);
    EXPECT_EQ(stored->h, 410);

    // A window at x = 0 stores nothing when it closes ("Quit" from the menu).
    MakeFrame();
    frame_->Move(0, 40);
    testsupport::PumpFor(30);
    wxCommandEvent quit(wxEVT_MENU, qdm_configureFrame::idMenuQuit);
    frame_->ProcessWindowEvent(quit);
    ASSERT_TRUE(testsupport::PumpUntil([this] { return !frame_; }));
    // Still 150 from the first window: closing at x = 0 left the earlier record in place instead
    // of overwriting or removing it.
    EXPECT_EQ(AppConfig::ReadWindowGeometry(WindowPlace::MainFrame)->x, 150);
}

TEST_F(MainFrameTest, StoredGeometryOffTheScreenLeavesTheWindowUsable) {
    AppConfig::WriteWindowGeometry(WindowPlace::MainFrame, {-40000, 25000, 3, 2});
    MakeFrame();
    const wxRect rect = frame_->GetScreenRect();
    // Some part of the window has to lie on the 1280 by 1024 screen. The stored 3 by 2 size must
    // also have grown, to at least 160 by 100, as checked next.
    EXPECT_TRUE(wxRect(0, 0, 1280, 1024).Intersects(rect)) << rect.x << "," << rect.y;
    EXPECT_GE(rect.width, 160);
    EXPECT_GE(rect.height, 100);
}

// "Language" replaces the main window by one built in the chosen language;
// the old one goes without storing its geometry. English, offered beside the
// catalogues, undoes a choice of German; the last choice is stored.
TEST_F(MainFrameTest, LanguageMenuRebuildsTheWindowInTheChosenLanguage) {
    const wxString dir = apptest::MakeTempSubdir("menu-language");
    ASSERT_TRUE(apptest::WriteFile(dir + "/de/quib_configure.mo",
                                   apptest::CompiledCatalogue(apptest::GermanTexts())));
    // Languages are offered from the working directory, so German appears in the menu only while
    // this scope lasts.
    apptest::ScopedCwd cwd(dir);
    // A stored 0 starts the program without an installed language, so the first window has English
    // texts.
    AppConfig::WriteLanguage(0);
    {
        AppController app(*wxTheApp);
        ASSERT_TRUE(app.Start(wxArrayString(1, "quib_configure")));
        // The controller created this frame, so the fixture adopts it from the application; the
        // helpers and TearDown then work on it as usual.
        frame_ = dynamic_cast<qdm_configureFrame*>(wxTheApp->GetTopWindow());
        ASSERT_TRUE(frame_);
        ASSERT_TRUE(WaitForRefill());
        // Moves the window away from x = 0, where a close would store nothing anyway. Only then
        // does the missing geometry checked in the loop show that replacing the window does not
        // store it.
        frame_->Move(30, 40);
        testsupport::PumpFor(30);

        testsupport::ModalAnswer cancel;
        cancel.code = wxID_CANCEL;
        testsupport::ExpectModal(cancel);
        wxCommandEvent language(wxEVT_MENU, qdm_configureFrame::idMenuLanguage);
        frame_->ProcessWindowEvent(language);
        // A cancelled choice keeps the very same window object, not merely one that looks alike.
        EXPECT_EQ(wxTheApp->GetTopWindow(), frame_.get());

        // German, then back to English, each chosen by its name.
        struct Step {
            const char* name;
            const char* title;
            const char* configure;
        };
        // The order matters: German has to be installed first so that English has something to
        // undo.
        for (const Step& step : {Step{"German", "QUIB Konfigurator, Version", "Konfigurieren"},
                                 Step{"English", "QUIB Configurator, version", "Configure"}}) {
            SCOPED_TRACE(step.name);
            testsupport::ExpectModal(testsupport::Answer(wxID_OK, [&step](wxDialog* dialog) {
                auto* choice = dynamic_cast<wxSingleChoiceDialog*>(dialog);
                ASSERT_NE(choice, nullptr);
                wxListBox* list = nullptr;
                // wxSingleChoiceDialog gives no access to its list box, so the box is looked up
                // among the children. Choosing by name keeps the test independent of the order in
                // which languages are offered.
                for (wxWindow* child : choice->GetChildren())
                    if (!list) list = dynamic_cast<wxListBox*>(child);
                ASSERT_NE(list, nullptr);
                const int index = list->FindString(step.name, true);
                ASSERT_NE(index, wxNOT_FOUND) << "not offered";
                choice->SetSelection(index);
            }));
            frame_->ProcessWindowEvent(language);
            EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
            // The old window is remembered before frame_ moves on to the new one. Both can exist
            // for a moment, so the test compares them first and then pumps until the old one is
            // deleted.
            wxWeakRef<qdm_configureFrame> old = frame_;
            frame_ = dynamic_cast<qdm_configureFrame*>(wxTheApp->GetTopWindow());
            ASSERT_TRUE(frame_);
            EXPECT_NE(frame_.get(), old.get());
            EXPECT_TRUE(testsupport::PumpUntil([&] { return !old; }));
            // Only the start is compared, since the version number follows it.
            EXPECT_TRUE(frame_->GetTitle().StartsWith(step.title)) << frame_->GetTitle();
            EXPECT_EQ(Button("ID_BUTTON1")->GetLabel(), step.configure);
            EXPECT_FALSE(AppConfig::ReadWindowGeometry(WindowPlace::MainFrame));
        }
        frame_->Destroy();
        // The frame has to be gone before the controller that created it leaves its scope.
        testsupport::PumpUntil([this] { return !frame_; });
    }
    // Read after the controller has been destroyed, so this is what the next start would find.
    EXPECT_EQ(AppConfig::ReadLanguage(), wxLANGUAGE_ENGLISH);
}

// "Compare files..." in the "File" menu: two chooser windows, then a
// "Differences" window the main window owns, without "Take from file"; files
// of two models are refused in a box that names both files and their models.
class CompareFilesTest : public MainFrameTest {
protected:
    // The chooser titled `title` answers `path`.
    static testsupport::ModalAnswer Chooses(const wxString& title, const wxString& path) {
        // Title and path are captured by value because the answer runs long after this function
        // has returned.
        return testsupport::Answer(wxID_OK, [title, path](wxDialog* dialog) {
            auto* chooser = dynamic_cast<wxFileDialog*>(dialog);
            ASSERT_NE(chooser, nullptr);
            EXPECT_EQ(chooser->GetMessage(), title);
            EXPECT_TRUE(chooser->HasFlag(wxFD_OPEN));
            EXPECT_EQ(chooser->GetWildcard(), "*.quib");
            chooser->SetPath(path);
            // The native chooser takes the file once it has read the folder.
            EXPECT_TRUE(testsupport::PumpUntil([&] { return chooser->GetPath() == path; }));
        });
    }

    // "Compare files..." choosing `first`, then `second`; the boxes it shows
    // then are answered by `after`.
    void CompareFiles(const wxString& first, const wxString& second,
                      const std::vector<testsupport::ModalAnswer>& after = {}) {
        // The item is looked up by its menu and label, so its id need not be known here. If it is
        // missing, the ASSERT returns before any answer is queued.
        const int id = frame_->GetMenuBar()->FindMenuItem(wxS("File"), wxS("Compare files..."));
        ASSERT_NE(id, wxNOT_FOUND);
        testsupport::ExpectModal(Chooses(wxS("First file to compare"), first));
        // Answers are used in the order they are queued: first chooser, second chooser, then the
        // boxes in after.
        testsupport::ExpectModal(Chooses(wxS("Second file to compare"), second));
        for (const testsupport::ModalAnswer& answer : after) testsupport::ExpectModal(answer);
        wxCommandEvent pick(wxEVT_MENU, id);
        frame_->ProcessWindowEvent(pick);
    }

    // Only direct children of the main window are searched, so finding a window here also proves
    // who owns it.
    std::vector<DifferencesDialog*> DifferencesWindows() const {
        std::vector<DifferencesDialog*> found;
        for (wxWindow* child : frame_->GetChildren())
            if (auto* window = dynamic_cast<DifferencesDialog*>(child)) found.push_back(window);
        return found;
    }

    static wxString Data(const char* name) {
        return wxString::FromUTF8(std::string(QUIB_TEST_DATA_DIR) + "/files/" + name);
    }
};

TEST_F(CompareFilesTest, TwoFilesOfOneModelShowTheirDifferences) {
    MakeFrame();
    const wxString dir = apptest::MakeTempSubdir("comparefiles");
    const wxString changed = dir + "/changed.quib";
    std::ifstream in(Data("qdm04_read.quib").utf8_string(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string from = "<automatic_answer value=\"2\"";
    // Checked first because replace throws std::out_of_range when it is given npos as its
    // position.
    ASSERT_NE(text.find(from), std::string::npos);
    // Changes one value from 2 to 1. That gives the single expected row: "Block all incoming
    // calls" for the unchanged file and "Enabled" for the changed copy.
    text.replace(text.find(from), from.size(), "<automatic_answer value=\"1\"");
    ASSERT_TRUE(apptest::WriteFile(changed, text));

    CompareFiles(Data("qdm04_read.quib"), changed);
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    const std::vector<DifferencesDialog*> windows = DifferencesWindows();
    ASSERT_EQ(windows.size(), 1u);
    DifferencesDialog& differences = *windows[0];
    EXPECT_TRUE(differences.IsShown());
    // Being modeless, the window is still open although the menu handler has returned.
    EXPECT_FALSE(differences.IsModal());
    EXPECT_EQ(differences.GetTitle(), "Differences");
    EXPECT_EQ(compare::RowsAsText(differences.Rows()),
              "differs\tGeneral Settings\tAutomatic answer\tBlock all incoming calls\tEnabled\n");
    EXPECT_EQ(differences.Summary(), "1 setting differs, 0 are not in the file, 0 were not read");
    // The two files head the value columns.
    auto* list = testsupport::FirstChildOf<wxListCtrl>(differences);
    ASSERT_NE(list, nullptr);
    wxListItem column;
    column.SetMask(wxLIST_MASK_TEXT);
    ASSERT_TRUE(list->GetColumn(2, column));
    EXPECT_EQ(column.GetText(), "qdm04_read.quib");
    ASSERT_TRUE(list->GetColumn(3, column));
    EXPECT_EQ(column.GetText(), "changed.quib");
    // Two files take nothing from each other.
    std::vector<wxString> labels;
    // A std::function, since the lambda has to call itself by name to reach buttons in nested
    // panels.
    std::function<void(wxWindow&)> collect = [&](wxWindow& at) {
        for (wxWindow* child : at.GetChildren()) {
            if (auto* button = dynamic_cast<wxButton*>(child)) labels.push_back(button->GetLabel());
            collect(*child);
        }
    };
    collect(differences);
    EXPECT_EQ(labels, (std::vector<wxString>{"Select all", "Select none", "Copy", "Close"}));

    // The window closes itself; the main window stays.
    differences.Close();
    // Close deletes the window with a delay, so the differences reference must not be used from
    // here on.
    EXPECT_TRUE(testsupport::PumpUntil([this] { return DifferencesWindows().empty(); }));
    EXPECT_TRUE(frame_->IsShown());
}

TEST_F(CompareFilesTest, FilesOfTwoModelsAreRefusedInABoxThatNamesBoth) {
    MakeFrame();
    // Queued behind the two choosers, so it answers the third dialog. If something other than a
    // message box appears, the failure prints that dialog's title.
    const testsupport::ModalAnswer refused = testsupport::Answer(wxID_OK, [](wxDialog* dialog) {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        ASSERT_NE(box, nullptr) << dialog->GetTitle().utf8_string();
        EXPECT_EQ(box->GetMessage(), "These files are of two models and cannot be compared:\n"
                                     "qdm03_read.quib: qdm03\nqdm04_read.quib: qdm04");
        EXPECT_EQ(box->GetTitle(), "Error!");
    });
    CompareFiles(Data("qdm03_read.quib"), Data("qdm04_read.quib"), {refused});
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    EXPECT_TRUE(DifferencesWindows().empty());
}

}  // namespace
