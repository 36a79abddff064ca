// The settings window: how it opens for a device or a file, its link events,
// the wait window, USB arrivals, the tree, closing and destruction.
#include "settings_window_rig.h"

#include "session/ReadSettingsDialog.h"

#include <wx/ffile.h>
#include <wx/filename.h>

namespace {

using settingsrig::Answer;
using settingsrig::Bytes;

// These tests drive a real SettingsDialog against an emulated device and check its buttons,
// labels, modal boxes and the packets the device received. A test plugs the device in first, opens
// the window, then pumps the event loop, because link changes and answers reach the window as
// events. Answers to modal boxes are queued before the step that opens the box. The count of wait
// windows runs through a whole test and already stands at one once a device window has finished
// opening, so later checks count from there.
class SettingsWindowBasics : public settingsrig::SettingsWindowTest {};

TEST_F(SettingsWindowBasics, DeviceWindowOpensLockedThenTheLinkUpEnablesTheDeviceButtons) {
    Plug(8);
    Open(8);
    using D = SettingsDialog;
    // As built: only the file and edit buttons (and "Exit") work.
    EXPECT_FALSE(Enabled(D::ID_BUTTON5));
    EXPECT_FALSE(Enabled(D::ID_BUTTON2));
    EXPECT_FALSE(Enabled(D::ID_BUTTON7));
    EXPECT_FALSE(Enabled(D::ID_BUTTON4));
    EXPECT_TRUE(Enabled(D::ID_BUTTON6));
    EXPECT_TRUE(Enabled(D::ID_BUTTON1));
    EXPECT_TRUE(Enabled(D::ID_BUTTON3));
    EXPECT_EQ(window->GetTitle(), wxS("QDM04@00012345, QUIB Configurator, version 3.34"));
    EXPECT_EQ(window->GetCurrentOperation(), D::kAwaitingDeviceInfo);
    EXPECT_TRUE(window->IsRegisteredForUsbNotices());
    EXPECT_TRUE(window->IsImportEnabled());
    EXPECT_EQ(window->GetDefaultFileName(), wxS("QDM04"));

    // The worker reports the link down as it starts: the wait window shows
    // until the device is open, then the information sequence runs.
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(waitWindows, 1);
    EXPECT_TRUE(Enabled(D::ID_BUTTON5));
    EXPECT_TRUE(Enabled(D::ID_BUTTON7));
    EXPECT_FALSE(Enabled(D::ID_BUTTON2)) << "nothing read yet, nothing to write";
    EXPECT_FALSE(Enabled(D::ID_BUTTON4));

    std::vector<Bytes> queries;
    // Requests for settings are two bytes long, 0x03 and the setting's number, so keeping the
    // one-byte packets leaves just the information queries. The comparison then holds their order
    // and that none is sent twice.
    for (const Bytes& p : Sent())
        if (p.size() == 1) queries.push_back(p);
    EXPECT_EQ(queries, (std::vector<Bytes>{{0x0D}, {0x0E}, {0x13}, {0x0F}, {0x10}, {0x2B}}));
    // The answer may still be on its way when the window turns idle, so the label is polled, not
    // read once.
    EXPECT_TRUE(testsupport::PumpUntil([this] {
        return window->GetInfoLabel(InfoLabel::Imei)->GetLabel() == wxS("356938035643809");
    }));
    EXPECT_EQ(window->GetInfoLabel(InfoLabel::DeviceFirmware)->GetLabel(), wxS("KR4B.01.045.0000"));
    // The hardware code names no positioning part.
    EXPECT_EQ(window->GetInfoLabel(InfoLabel::GpsFirmware)->GetLabel(), wxS("-"));
}

TEST_F(SettingsWindowBasics, EachProductIdGetsItsModelImportChoiceAndFileName) {
    struct Case {
        std::uint16_t productId;
        bool import;
        bool nameAsFileName;
    };
    // For example, 7 offers no import but takes the device's name "Phone" as its file name, while
    // 4 offers neither, so its default file name is empty.
    const Case cases[] = {{7, false, true}, {4, false, false}, {9, true, true}, {10, true, true}, {11, true, true}};
    useProbe = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.productId);
        emu::Reset();
        Plug(c.productId, std::string(), u"Phone");
        OpenReady(c.productId);
        ASSERT_NE(window->GetModel(), nullptr);
        EXPECT_EQ(window->IsImportEnabled(), c.import);
        EXPECT_EQ(window->GetDefaultFileName(), c.nameAsFileName ? wxS("Phone") : wxString());
        // The oldest model is asked for its name as soon as the device is open.
        EXPECT_EQ(CountSent({0x03, 0x03}), c.productId == 4 ? 1 : 0);
        // The window has to go before the next round resets the emulator and plugs in another
        // product.
        CloseWindow();
    }
}

TEST_F(SettingsWindowBasics, WindowWithoutAModelClosesItselfSilently) {
    Plug(8);
    DeviceEntry entry = EntryOf(8);
    // The rest of the entry describes the plugged device, so the product id alone leaves the
    // window without a model.
    entry.productId = 5;  // none of the family's models
    window = new SettingsDialog(nullptr, wxString(), entry);
    EXPECT_EQ(window->GetModel(), nullptr);
    window->Show();
    // The constructor returns a window that is still open; the close comes through the event loop,
    // hence the pumping after Show.
    EXPECT_TRUE(testsupport::PumpUntil([this] { return window->IsClosing(); }));
    EXPECT_EQ(window->GetReturnCode(), wxID_OK);
}

TEST_F(SettingsWindowBasics, UnknownFileIsReportedAndTheWindowCloses) {
    const wxString path = wxString::FromUTF8(testsupport::TempDir()) + wxS("/notes.txt");
    // The temporary wxFFile closes at the end of this statement, so the text is on disk before the
    // window opens the file.
    wxFFile(path, "w").Write(wxS("no settings here"));
    // The box appears inside the constructor, so its answer must be queued before it. The check
    // for no pending answers ahead of Show proves that timing.
    testsupport::ExpectModal(testsupport::ErrorNotice(wxS("Unknown file type or device!"), wxS("Error with file!")));
    window = new SettingsDialog(nullptr, path, NoDeviceEntry());
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    EXPECT_FALSE(window->IsRegisteredForUsbNotices());
    EXPECT_EQ(window->GetTitle(), wxS("FILE: ") + path + wxS(", QUIB Configurator, version 3.34"));
    window->Show();
    EXPECT_TRUE(testsupport::PumpUntil([this] { return window->IsClosing(); }));
    EXPECT_EQ(window->GetReturnCode(), wxID_OK);
}

TEST_F(SettingsWindowBasics, LostLinkWaitsAndOnlyAnArrivalOfItsOwnProductReopens) {
    Plug(8);
    OpenReady(8);
    // The user gives up waiting: the device buttons stay off.
    realWaitWindows = false;
    // The answer is queued before the unplug because the lost link opens the wait window from an
    // event, at a moment the test does not control.
    testsupport::ExpectModal(Answer(wxID_CANCEL, [](wxDialog* d) {
        EXPECT_NE(dynamic_cast<WaitForPhoneDialog*>(d), nullptr);
    }));
    UnplugAndWait();
    ASSERT_TRUE(testsupport::PumpUntil([] { return testsupport::PendingModalAnswers() == 0; }));
    using D = SettingsDialog;
    EXPECT_FALSE(Enabled(D::ID_BUTTON5));
    EXPECT_FALSE(Enabled(D::ID_BUTTON2));
    EXPECT_FALSE(Enabled(D::ID_BUTTON7));

    // Back on the bus: a removal, another product's or another vendor's
    // arrival does not make the worker look for it.
    emu::Replug(device);
    const UsbNotice removal = MakeUsbNotice(false, kFamilyVendorId, 8);
    const UsbNotice otherProduct = MakeUsbNotice(true, kFamilyVendorId, 9);
    // XOR with a nonzero value cannot give the same number back, so this vendor id differs
    // whatever the family's id is.
    const UsbNotice otherVendor = MakeUsbNotice(true, kFamilyVendorId ^ 0x1111, 8);
    EXPECT_TRUE(window->OnDeviceChange(&removal));
    EXPECT_FALSE(window->OnDeviceChange(&otherProduct));
    EXPECT_FALSE(window->OnDeviceChange(&otherVendor));
    AnnounceUsbNotice(otherProduct);
    // That nothing happens can only be shown by giving the worker time to act; without this pause
    // the next check would pass too early to mean anything.
    testsupport::PumpFor(150);
    EXPECT_FALSE(window->GetModel()->IsConnected());

    AnnounceUsbNotice(MakeUsbNotice(true, kFamilyVendorId, 8));
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_TRUE(Enabled(D::ID_BUTTON5));
    EXPECT_TRUE(Enabled(D::ID_BUTTON7));
    // One 0x0D comes from the first opening and one from the reopening.
    EXPECT_EQ(CountSent({0x0D}), 2) << "the information sequence runs again";
}

TEST_F(SettingsWindowBasics, WaitWindowEndsWhenTheDeviceComesBack) {
    Plug(8);
    OpenReady(8);
    // This is arranged before the unplug, since the wait window it acts on opens while the loss is
    // being handled.
    ReplugDuringNextWaitWindow();
    UnplugAndWait();
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(waitWindows, 2);
    EXPECT_EQ(WaitForPhoneDialog::OpenCount(), 0);
}

TEST_F(SettingsWindowBasics, OnlyBoldItemsAreEdited) {
    Plug(8);
    OpenReady(8);
    wxTreeCtrl* tree = window->GetTree();
    window->GetModel()->BuildSettingsTree();
    const wxTreeItemId root = tree->GetRootItem();
    ASSERT_TRUE(tree->IsBold(root));
    // A newly appended item is not bold, which is what makes it read-only here.
    const wxTreeItemId plain = tree->AppendItem(root, wxS("read only"));

    for (const wxTreeItemId& item : {plain, root}) {
        wxTreeEvent activated(wxEVT_TREE_ITEM_ACTIVATED, tree, item);
        tree->GetEventHandler()->ProcessEvent(activated);
    }
    tree->SelectItem(plain);
    Click(SettingsDialog::ID_BUTTON1);
    tree->SelectItem(root);
    Click(SettingsDialog::ID_BUTTON1);
    tree->Unselect();
    Click(SettingsDialog::ID_BUTTON1);
    // Five attempts give two edits: the root's activation and the button with the root selected.
    // The plain item is refused both ways, and the button does nothing without a selection.
    EXPECT_EQ(probe->edited, (std::vector<wxTreeItemId>{root, root}));
}

TEST_F(SettingsWindowBasics, ClosingWithPendingChangesAsksAndThenStaysQuiet) {
    Plug(8);
    OpenReady(8);
    window->GetModel()->MarkSettingChanged(20, 0);
    auto question = [](wxDialog* d) {
        auto* box = dynamic_cast<wxMessageDialog*>(d);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetMessage(), wxS("There are some changes in current data, quit anyway?"));
        EXPECT_EQ(box->GetTitle(), wxS("Notice!"));
    };
    testsupport::ExpectModal(Answer(wxID_NO, question));
    Click(SettingsDialog::ID_BUTTON3);
    EXPECT_FALSE(window->IsClosing());
    // A refused close must not store the geometry; it is stored once the user answers yes.
    EXPECT_FALSE(AppConfig::ReadWindowGeometry(WindowPlace::SettingsDialog));

    testsupport::ExpectModal(Answer(wxID_YES, question));
    Click(SettingsDialog::ID_BUTTON3);
    EXPECT_TRUE(window->IsClosing());
    EXPECT_EQ(window->GetReturnCode(), wxID_OK);
    EXPECT_TRUE(AppConfig::ReadWindowGeometry(WindowPlace::SettingsDialog));

    // Once the close is accepted a lost link opens no wait window.
    UnplugAndWait();
    testsupport::PumpFor(50);
    EXPECT_EQ(waitWindows, 1);
}

TEST_F(SettingsWindowBasics, DestructionEndsTheDeviceSessionAndReleasesTheDevice) {
    Plug(8);
    OpenReady(8);
    EXPECT_EQ(emu::OpenHandleCount(device), 1);
    CloseWindow();
    // The pointer turns null by itself when the window is destroyed, so the checks below use the
    // emulator's records, not the window.
    ASSERT_FALSE(window);
    EXPECT_EQ(CountSent({0x2C, 0xDD}), 1);
    EXPECT_EQ(emu::OpenHandleCount(device), 0);
}

// Destroying the window at each step of its life: it goes once what it runs
// has returned, and no handler of it runs after that.
class DestroyedAtEachStep : public settingsrig::SettingsWindowTest {
protected:
    // Call this after Destroy has been called or arranged. It waits for the window pointer to turn
    // null, and its last pumping gives leftover events a chance to run, so that a handler still
    // reaching for the destroyed window would show up here.
    void ExpectGoneQuietly() {
        ASSERT_TRUE(testsupport::PumpUntil([this] { return !window; }));
        EXPECT_EQ(WaitForPhoneDialog::OpenCount(), 0);
        EXPECT_EQ(emu::OpenHandleCount(device), 0) << "the worker let the device go";
        testsupport::PumpFor(20);
    }
};

TEST_F(DestroyedAtEachStep, RightAfterOpeningWithTheFirstLinkEventsPending) {
    useProbe = false;
    for (std::uint16_t productId : {4, 8}) {
        SCOPED_TRACE(productId);
        emu::Reset();
        Plug(productId);
        Open(productId);
        // No events are pumped between Open and Destroy, so the first link-down report is still
        // queued and the wait window count stays at zero.
        window->Destroy();
        ExpectGoneQuietly();
        EXPECT_EQ(waitWindows, 0);
    }
}

TEST_F(DestroyedAtEachStep, WithALostLinkPending) {
    Plug(8);
    OpenReady(8);
    // Both events wait in the queue, which takes ownership of them, and Destroy follows before
    // either is handled. Handling the first as usual would raise the count to two.
    window->GetEventHandler()->QueueEvent(new LinkEvent(EVT_COMM_DISCONNECTED));
    window->GetEventHandler()->QueueEvent(new LinkEvent(EVT_COMM_CONNECTED));
    window->Destroy();
    ExpectGoneQuietly();
    EXPECT_EQ(waitWindows, 1) << "only the wait window of the start";
}

TEST_F(DestroyedAtEachStep, WhileTheWaitWindowShows) {
    Plug(8);
    emu::SetOpenable(device, false);  // the wait window stays until the window goes
    onWaitWindow = [this](wxDialog* dialog) {
        onWaitWindow = nullptr;
        // Deferring the call lets the wait window enter its modal loop first, so the parent is
        // destroyed from inside that loop.
        dialog->CallAfter([this] { window->Destroy(); });
    };
    Open(8);
    ExpectGoneQuietly();
    EXPECT_EQ(waitWindows, 1);
}

TEST_F(DestroyedAtEachStep, DuringARead) {
    Plug(8);
    OpenReady(8);
    bool readRan = false;
    // The read window runs its real modal loop here, and the destruction is queued to happen
    // within it. The flag records that the dialog really was the read window, since another box
    // would also take this answer.
    testsupport::ExpectModal(Answer(testsupport::kRunModalForReal, [this, &readRan](wxDialog* dialog) {
        readRan = dynamic_cast<ReadSettingsDialog*>(dialog) != nullptr;
        dialog->CallAfter([this] { window->Destroy(); });
    }));
    Click(SettingsDialog::ID_BUTTON5);
    ExpectGoneQuietly();
    EXPECT_TRUE(readRan);
    EXPECT_EQ(waitWindows, 1);
    EXPECT_EQ(CountSent({0x2C, 0xDD}), 1) << "the device's session still ended";
}

TEST_F(SettingsWindowBasics, StoredGeometryIsRestored) {
    // Stored as x, y, width and height, and written before Open so the window finds it: 40, 50
    // becomes the position and 700 by 600 the size.
    AppConfig::WriteWindowGeometry(WindowPlace::SettingsDialog, {40, 50, 700, 600});
    Plug(8);
    Open(8);
    EXPECT_EQ(window->GetPosition(), wxPoint(40, 50));
    EXPECT_EQ(window->GetSize(), wxSize(700, 600));
}

}  // namespace
