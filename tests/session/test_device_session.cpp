// The device session: access, password, the reading and writing windows'
// outcomes, and a link that goes away or comes back meanwhile.
#include "device_session_rig.h"

#include "listdialogs/ListEntryDialog.h"
#include "models/QuibModel.h"
#include "session/DeviceControlDialog.h"
#include "session/ReadSettingsDialog.h"
#include "session/WriteSettingsDialog.h"
#include "tree/ItemMarks.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <chrono>
#include <functional>
#include <set>
#include <thread>

namespace {

using settingsrig::Answer;
using settingsrig::Bytes;
using D = SettingsDialog;

constexpr int kNoWindow = 0;  // the session never reached its reading or writing window

// The user's answer to a password prompt: OK with a text, or Cancel; and
// the line the prompt shows above its question (none for the first).
struct Prompt {
    bool ok;
    const char* text;
    const char* firstLine = "";
};

// One read session against a device that behaves as scripted.
struct SessionCase {
    const char* name;
    std::string devicePassword;
    bool silent;                  // the device stops answering once the window is ready
    std::vector<Prompt> prompts;  // expected password prompts and the user's answers
    int windowResult;             // what the reading window ends with (kNoWindow: never shown)
    // Expected outcome.
    std::vector<int> accessRequestPolls;  // the window's poll count at each access request
    std::vector<std::string> passwordsSent;
    bool writeOn;
    bool saveOn;
    bool treeKept;    // the tree still holds what it showed before
    bool changeKept;  // the change made before the session is still pending
    bool passwordLost = false;  // the link loses every transmission of the password
};

using sessionrig::IsPasswordPrompt;
using sessionrig::PasswordPacket;

class ReadSessionTable : public settingsrig::SettingsWindowTest,
                         public ::testing::WithParamInterface<SessionCase> {};

TEST_P(ReadSessionTable, RunsToItsOutcome) {
    const SessionCase& c = GetParam();
    Plug(8, c.devicePassword);
    OpenReady(8);
    // Something shown earlier and one change not yet written.
    window->GetModel()->BuildSettingsTree();
    window->GetModel()->MarkSettingChanged(20, 0);
    if (c.silent) emu::SetSilent(device, true);
    if (c.passwordLost)
        probe->beforeSend = [this](const Bytes& p) {
            if (sessionrig::IsPasswordPacket(p)) emu::DropNextFrames(device, 3);
        };
    emu::ClearReceivedPackets(device);

    for (const Prompt& p : c.prompts)
        testsupport::ExpectModal(Answer(
            p.ok ? wxID_OK : wxID_CANCEL,
            [line = wxString::FromUTF8(p.firstLine)](wxDialog* d) { EXPECT_TRUE(IsPasswordPrompt(d, line)); },
            wxString(p.text)));
    if (c.windowResult != kNoWindow)
        testsupport::ExpectModal(Answer(c.windowResult, [this](wxDialog* d) {
            EXPECT_NE(dynamic_cast<ReadSettingsDialog*>(d), nullptr);
            // Access was granted: only now are the old values given up.
            EXPECT_FALSE(window->GetModel()->HasPendingSettings());
            EXPECT_EQ(window->GetTree()->GetCount(), 0u);
        }));

    Click(D::ID_BUTTON5);
    EXPECT_FALSE(Enabled(D::ID_BUTTON5));
    EXPECT_FALSE(Enabled(D::ID_BUTTON2));
    EXPECT_EQ(window->GetCurrentOperation(), D::kReading);
    ASSERT_TRUE(testsupport::PumpUntil([this] { return window->GetCurrentOperation() == D::kIdle; }));

    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    EXPECT_EQ(probe->accessRequestPolls, c.accessRequestPolls);
    std::vector<Bytes> passwords;
    for (const Bytes& p : Sent())
        if (p.size() >= 2 && p[0] == 0x2C && p[1] == 0x55) passwords.push_back(p);
    std::vector<Bytes> expectedPasswords;
    for (const std::string& pw : c.passwordsSent) expectedPasswords.push_back(PasswordPacket(pw));
    EXPECT_EQ(passwords, expectedPasswords);
    EXPECT_TRUE(Enabled(D::ID_BUTTON5));
    EXPECT_EQ(Enabled(D::ID_BUTTON2), c.writeOn);
    EXPECT_EQ(Enabled(D::ID_BUTTON4), c.saveOn);
    EXPECT_EQ(window->GetTree()->GetRootItem().IsOk(), c.treeKept || c.windowResult == wxID_OK);
    EXPECT_EQ(window->GetModel()->IsSettingPending(20, 0), c.changeKept);
    EXPECT_EQ(waitWindows, 1) << "the link stayed up: no wait window";
}

void PrintTo(const SessionCase& c, std::ostream* os) { *os << c.name; }

const std::vector<int> kOneRequest{0};
const std::vector<int> kSilentRequests{0, 20, 40, 60, 80, 100};

INSTANTIATE_TEST_SUITE_P(
    Devices, ReadSessionTable,
    ::testing::Values(
        SessionCase{"GrantedAtOnce", "", false, {}, wxID_OK, kOneRequest, {}, true, true, false, false},
        SessionCase{"RightPassword", "1234", false, {{true, "1234"}}, wxID_OK, {0, 0}, {"1234"}, true, true, false,
                    false},
        SessionCase{"WrongPasswordThenCancel", "1234", false,
                    {{true, "0000"}, {false, "", "The device refused the last password."}}, kNoWindow, {0, 0},
                    {"0000"}, false, false, true, true},
        // The device never heard the password: the next prompt says so.
        SessionCase{"UnheardPasswordThenCancel", "1234", false,
                    {{true, "1234"},
                     {false, "", "The device did not confirm the last password: it may not have received it."}},
                    kNoWindow, {0, 0}, {}, false, false, true, true, true},
        SessionCase{"SilentDevice", "", true, {}, kNoWindow, kSilentRequests, {}, false, false, true, true},
        SessionCase{"CancelledByUser", "", false, {}, wxID_ABORT, kOneRequest, {}, false, false, false, false}),
    [](const ::testing::TestParamInfo<SessionCase>& info) { return std::string(info.param.name); });

class DeviceSession : public sessionrig::DeviceSessionRig {};

TEST_F(DeviceSession, WriteOutcomesKeepWritingAvailable) {
    Plug(8);
    OpenReady(8);
    ReadOnce();
    struct Case {
        int windowResult;
        bool treeRebuilt;
    };
    // A qdm04's rebuilt tree paints what is still pending, so every outcome
    // rebuilds it: what reached the device turns back to the plain look.
    for (const Case& c : {Case{2, true}, Case{wxID_CANCEL, true}, Case{wxID_ABORT, true}, Case{wxID_OK, true}}) {
        SCOPED_TRACE(c.windowResult);
        window->GetTree()->DeleteAllItems();
        testsupport::ExpectModal(Answer(c.windowResult, [this](wxDialog* d) {
            EXPECT_NE(dynamic_cast<WriteSettingsDialog*>(d), nullptr);
            EXPECT_EQ(window->GetCurrentOperation(), D::kWriting);
        }));
        Click(D::ID_BUTTON2);
        ASSERT_TRUE(SessionEnded());
        EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
        EXPECT_TRUE(Enabled(D::ID_BUTTON5));
        EXPECT_TRUE(Enabled(D::ID_BUTTON2));
        EXPECT_EQ(window->GetTree()->GetRootItem().IsOk(), c.treeRebuilt);
    }
    EXPECT_EQ(waitWindows, 1);
}

// The first family's rebuilt tree paints nothing: a write cut short keeps the
// tree and paints its items afresh from the marks. Red are the items that
// show something still pending (a setting, a part of one, a list entry) and
// their ancestors; what was written, or never changed, takes the plain look.
TEST_F(DeviceSession, FirstFamilyRepaintsItsTreeAfterAWriteCutShort) {
    struct Change {
        int id;
        int entry;
        bool written;
    };
    const std::vector<Change> changes{{20, 0, false}, {21, 0, true},  {16, 0, true},
                                      {14, 0, false}, {24, 1, false}, {24, 0, true}};
    for (std::uint16_t productId : {4, 7}) {
        SCOPED_TRACE(productId);
        CloseWindow();
        emu::Reset();
        Plug(productId);
        OpenReady(productId);
        ReadOnce();
        auto& model = *static_cast<QuibModel*>(window->GetModel());
        wxTreeCtrl& tree = *window->GetTree();
        // The items that show a change: a list entry, or a setting's item with its parts.
        auto itemsOf = [&](const Change& c) {
            std::vector<wxTreeItemId> items;
            const wxTreeItemId item = model.settingItem[c.id];
            if (!item.IsOk()) return items;
            wxTreeItemIdValue cookie;
            for (wxTreeItemId child = tree.GetFirstChild(item, cookie); child.IsOk();
                 child = tree.GetNextChild(item, cookie)) {
                auto* dialog = dynamic_cast<ListEntryDialog*>(tree.GetItemData(child));
                if (!dialog || dialog->GetIndex() == c.entry) items.push_back(child);
            }
            if (model.ListEntryCount(c.id) == 0) items.push_back(item);
            return items;
        };
        for (int result : {2, static_cast<int>(wxID_CANCEL), static_cast<int>(wxID_ABORT)}) {
            SCOPED_TRACE(result);
            model.ClearPendingMarks();
            for (const Change& c : changes) model.MarkSettingChanged(c.id, c.entry);
            model.BuildSettingsTree();
            // As the editors leave it: every change red. Then the write took some.
            for (const Change& c : changes) {
                const std::vector<wxTreeItemId> items = itemsOf(c);
                ASSERT_FALSE(items.empty()) << c.id << "/" << c.entry;
                for (const wxTreeItemId& item : items) MarkItemModified(tree, item);
            }
            ASSERT_GT(itemsOf(changes[3]).size(), 1u) << "setting 14 shows its parts";
            const wxTreeItemId kept = tree.AppendItem(tree.GetRootItem(), wxS("kept"));
            MarkItemModified(tree, kept);
            std::set<void*> expected;
            for (const Change& c : changes) {
                if (c.written) model.MarkSettingReceived(c.id, c.entry);
                for (const wxTreeItemId& item : itemsOf(c))
                    for (wxTreeItemId at = item; !c.written && at.IsOk(); at = tree.GetItemParent(at))
                        expected.insert(at.GetID());
            }
            const std::size_t count = tree.GetCount();

            testsupport::ExpectModal(Answer(result));
            Click(D::ID_BUTTON2);
            ASSERT_TRUE(SessionEnded());
            ASSERT_EQ(tree.GetCount(), count) << "the tree was rebuilt";
            std::set<void*> red;
            std::function<void(const wxTreeItemId&)> walk = [&](const wxTreeItemId& item) {
                if (tree.GetItemTextColour(item) == ModifiedItemColour()) red.insert(item.GetID());
                wxTreeItemIdValue cookie;
                for (wxTreeItemId c = tree.GetFirstChild(item, cookie); c.IsOk(); c = tree.GetNextChild(item, cookie))
                    walk(c);
            };
            walk(tree.GetRootItem());
            EXPECT_EQ(red, expected);
            EXPECT_EQ(red.count(kept.GetID()), 0u) << "an item that shows nothing pending is plain";
        }
    }
}

// A click before the first information sequence has completed is not lost:
// the read starts once the sequence completes.
TEST_F(DeviceSession, ReadAskedForDuringTheFirstInformationSequenceStartsOnceItCompletes) {
    Plug(8);
    // The device keeps its answers back: the sequence waits for them.
    emu::HoldAnswers(device, true);
    SettingsDialog::timing.infoAnswerWaitMs = SettingsDialog::timing.infoAnswerQuietMs = testsupport::kPatienceMs;
    Open(8);
    ASSERT_TRUE(testsupport::PumpUntil([this] { return Enabled(D::ID_BUTTON5) && CountSent({0x2B}) == 1; }));
    EXPECT_EQ(window->GetCurrentOperation(), D::kAwaitingDeviceInfo);
    EXPECT_TRUE(window->GetInfoTimer().IsRunning());

    testsupport::ExpectModal(Answer(wxID_OK, [](wxDialog* d) {
        EXPECT_NE(dynamic_cast<ReadSettingsDialog*>(d), nullptr);
    }));
    Click(D::ID_BUTTON5);
    EXPECT_FALSE(Enabled(D::ID_BUTTON5));
    EXPECT_FALSE(Enabled(D::ID_BUTTON2));
    EXPECT_FALSE(window->GetTransferTimer().IsRunning()) << "nothing starts before the sequence completes";
    EXPECT_EQ(window->GetPendingOperation(), D::kReading);

    emu::HoldAnswers(device, false);
    ASSERT_TRUE(SessionEnded());
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    EXPECT_EQ(probe->accessRequestPolls.size(), 1u);
    EXPECT_EQ(CountSent({0x0D}), 1) << "every answer came: nothing was asked again";
    EXPECT_TRUE(Enabled(D::ID_BUTTON5));
    EXPECT_TRUE(Enabled(D::ID_BUTTON2)) << "the read completed";
}

// Where the device goes between the click on "Read from device" or "Write
// to device" and the reading or writing window.
enum class LostAt {
    AccessRequest,          // as the device takes the access request
    AccessAnswerHeldBack,   // while the device holds back its answer to it
    PasswordPromptOk,       // while the password prompt is open, then OK
    PasswordPromptCancel,   // the same, then Cancel
    InformationAskedAgain,  // while a read first asks again for the IMEI
};

struct LossBeforeWindowCase {
    std::string name;
    LostAt at;
    D::Operation operation;
    // The worker marks the link down before its "link lost" event arrives:
    // the session's next step may run before the window has handled it.
    bool stepFirst;
};
void PrintTo(const LossBeforeWindowCase& c, std::ostream* os) { *os << c.name; }

class LossBeforeTheWindow : public DeviceSession, public ::testing::WithParamInterface<LossBeforeWindowCase> {
protected:
    // The device goes, in the case's order: only the worker's mark (its
    // event waits in the queue), or handled by the window too.
    void LoseTheDevice() {
        if (GetParam().stepFirst) {
            awaitedLinkUps = linkUps + 1;
            const int lossesBefore = linkLosses;
            emu::Unplug(device);
            ASSERT_TRUE(LinkMarkedDown());
            EXPECT_EQ(linkLosses, lossesBefore) << "the window handled the lost link's event too early";
        } else {
            UnplugAndWait();
        }
        // The device comes back answering, every information query too.
        emu::HoldAnswers(device, false);
        settingsrig::AnswerEveryInformationQuery(device);
    }
};

// Wherever the loss falls, the wait window shows while the device is away
// with the device buttons off, and once the device is back one box says that
// the read or write did not start. Nothing starts again on its own, no
// password goes out, and nothing the window showed or held is lost.
TEST_P(LossBeforeTheWindow, IsSaidOnceTheDeviceIsBack) {
    const LossBeforeWindowCase& c = GetParam();
    const bool prompt = c.at == LostAt::PasswordPromptOk || c.at == LostAt::PasswordPromptCancel;
    Plug(8, prompt ? "1234" : "");
    if (c.at == LostAt::InformationAskedAgain) {
        emu::SetInfoAnswer(device, 0x0E, {});
        testsupport::ExpectModal(settingsrig::MissingInformationBox(wxS("IMEI")));
    }
    OpenReady(8);
    ReadyForASession(c.operation == D::kWriting, prompt);
    if (HasFatalFailure()) return;
    const bool writeOn = Enabled(D::ID_BUTTON2);
    const std::size_t accessRequests = probe->accessRequestPolls.size();
    emu::ClearReceivedPackets(device);

    const int waitsBefore = waitWindows;
    bool offWhileAway = false;
    onWaitWindow = [this, &offWhileAway](wxDialog* dialog) {
        onWaitWindow = nullptr;
        offWhileAway = !window->GetModel()->IsConnected() && !Enabled(D::ID_BUTTON5) && !Enabled(D::ID_BUTTON2) &&
                       !Enabled(D::ID_BUTTON7);
        dialog->CallAfter([this] { ReplugAndAnnounce(); });
    };
    bool saidWhileThere = false;
    testsupport::ModalAnswer box = settingsrig::NotStartedBox(c.operation == D::kWriting);
    box.inspect = [inspect = box.inspect, this, &saidWhileThere](wxDialog* dialog) {
        saidWhileThere = window->GetModel()->IsConnected();
        inspect(dialog);
    };
    if (prompt)
        testsupport::ExpectModal(Answer(
            c.at == LostAt::PasswordPromptOk ? wxID_OK : wxID_CANCEL,
            [this](wxDialog* dialog) {
                EXPECT_TRUE(IsPasswordPrompt(dialog));
                LoseTheDevice();
            },
            wxS("1234")));
    testsupport::ExpectModal(box);

    const long button = c.operation == D::kReading ? D::ID_BUTTON5 : D::ID_BUTTON2;
    switch (c.at) {
    case LostAt::AccessRequest:
        // Taken in a blocked request: the session's step always comes first.
        emu::UnplugAfterFrames(device, 1);
        awaitedLinkUps = linkUps + 1;
        Click(button);
        break;
    case LostAt::AccessAnswerHeldBack:
        emu::HoldAnswers(device, true);
        Click(button);
        ASSERT_TRUE(testsupport::PumpUntil([&] {
            return window->GetTransferStep() == D::kStepPoll && probe->accessRequestPolls.size() > accessRequests;
        }));
        // From here the session's steps run when the test says.
        window->GetTransferTimer().Stop();
        LoseTheDevice();
        // The window that hears of the loss between two steps ends the
        // session at once; otherwise the session's next step finds it.
        EXPECT_EQ(waitWindows, waitsBefore + (c.stepFirst ? 0 : 1));
        if (c.stepFirst) window->GetTransferTimer().Notify();
        break;
    case LostAt::PasswordPromptOk:
    case LostAt::PasswordPromptCancel:
        Click(button);
        break;
    case LostAt::InformationAskedAgain:
        Click(button);
        ASSERT_EQ(window->GetPendingOperation(), D::kReading);
        window->GetInfoTimer().Stop();
        LoseTheDevice();
        window->GetInfoTimer().Notify();
        break;
    }
    ASSERT_TRUE(SessionEnded());
    ASSERT_TRUE(WaitUntilIdle());
    ASSERT_TRUE(testsupport::PumpUntil([] { return testsupport::PendingModalAnswers() == 0; }))
        << "the read or write that did not start was not said";
    EXPECT_TRUE(saidWhileThere) << "said while the device was away";
    EXPECT_EQ(waitWindows, waitsBefore + 1);
    EXPECT_TRUE(offWhileAway) << "a device button was on while the device was away";
    EXPECT_EQ(probe->accessRequestPolls.size(), accessRequests + (c.at == LostAt::InformationAskedAgain ? 0 : 1))
        << "the session started again on its own";
    for (const Bytes& p : Sent()) EXPECT_FALSE(p.size() >= 2 && p[0] == 0x2C && p[1] == 0x55) << "a password was sent";
    EXPECT_TRUE(window->GetModel()->IsSettingPending(20, 0)) << "nothing was read or written, nothing is lost";
    EXPECT_TRUE(window->GetTree()->GetRootItem().IsOk()) << "the tree went";
    EXPECT_TRUE(Enabled(D::ID_BUTTON5));
    EXPECT_EQ(Enabled(D::ID_BUTTON2), writeOn);
    EXPECT_EQ(window->GetPendingOperation(), D::kIdle);
}

std::vector<LossBeforeWindowCase> LossBeforeWindowCases() {
    struct Stage {
        const char* name;
        LostAt at;
        bool readOnly;
        bool bothOrders;
    };
    const Stage stages[] = {
        {"AccessRequest", LostAt::AccessRequest, false, false},
        {"AccessAnswerHeldBack", LostAt::AccessAnswerHeldBack, false, true},
        {"PasswordPromptOk", LostAt::PasswordPromptOk, false, true},
        {"PasswordPromptCancel", LostAt::PasswordPromptCancel, false, true},
        {"InformationAskedAgain", LostAt::InformationAskedAgain, true, true},
    };
    std::vector<LossBeforeWindowCase> cases;
    for (const Stage& stage : stages)
        for (D::Operation operation : {D::kReading, D::kWriting})
            for (bool stepFirst : {true, false}) {
                if ((stage.readOnly && operation == D::kWriting) || (!stage.bothOrders && !stepFirst)) continue;
                cases.push_back({std::string(operation == D::kReading ? "Read" : "Write") + stage.name +
                                     (stepFirst ? "_StepFirst" : "_EventFirst"),
                                 stage.at, operation, stepFirst});
            }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Steps, LossBeforeTheWindow, ::testing::ValuesIn(LossBeforeWindowCases()),
                         [](const ::testing::TestParamInfo<LossBeforeWindowCase>& info) { return info.param.name; });

TEST_F(DeviceSession, LinkLostInTheReadingOrWritingWindowShowsTheWaitWindow) {
    Plug(8);
    OpenReady(8);
    ReadOnce();
    for (D::Operation operation : {D::kReading, D::kWriting}) {
        // A window that ended as cut short by the loss, or that had done all
        // its work when the device went.
        for (int result : {static_cast<int>(wxID_ABORT), static_cast<int>(wxID_OK)}) {
            SCOPED_TRACE(testing::Message() << operation << " ending with " << result);
            const int waitsBefore = waitWindows;
            testsupport::ExpectModal(EndsOnceUnplugged(result));
            // A read or write cut short says so once the device is back; a
            // write keeps what it did not write pending, in red.
            if (result == wxID_ABORT)
                testsupport::ExpectModal(operation == D::kReading ? settingsrig::ReadCutShortBox()
                                                                  : settingsrig::WriteCutShortBox());
            ReplugDuringNextWaitWindow();
            Click(operation == D::kReading ? D::ID_BUTTON5 : D::ID_BUTTON2);
            ASSERT_TRUE(SessionEnded());
            EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
            EXPECT_EQ(waitWindows, waitsBefore + 1);
            ASSERT_TRUE(WaitUntilIdle());
            EXPECT_TRUE(Enabled(D::ID_BUTTON5));
            // An aborted read leaves nothing to write; an aborted write may be tried again.
            EXPECT_EQ(Enabled(D::ID_BUTTON2), operation == D::kWriting || result == wxID_OK);
            if (!Enabled(D::ID_BUTTON2)) ReadOnce();
        }
    }
}

// A read cut short by the device's loss is said to be so once the device is
// back, also when the user gave up waiting for it meanwhile: not before, and
// only once.
TEST_F(DeviceSession, AReadCutShortIsSaidOnceTheDeviceIsBackEvenAfterTheWaitWasGivenUp) {
    Plug(8);
    OpenReady(8);
    testsupport::ExpectModal(EndsOnceUnplugged(wxID_ABORT));
    testsupport::ExpectModal(settingsrig::ReadCutShortBox());
    onWaitWindow = [this](wxDialog* dialog) {
        onWaitWindow = nullptr;
        dialog->CallAfter([dialog] {
            wxCommandEvent cancel;
            static_cast<WaitForPhoneDialog*>(dialog)->OnCancel(cancel);
        });
    };
    Click(D::ID_BUTTON5);
    ASSERT_TRUE(SessionEnded());
    testsupport::PumpFor(20);
    EXPECT_EQ(testsupport::PendingModalAnswers(), 1u) << "nothing is said while the device is away";
    EXPECT_FALSE(window->GetModel()->IsConnected());

    ReplugAndAnnounce();
    ASSERT_TRUE(WaitUntilIdle());
    ASSERT_TRUE(testsupport::PumpUntil([] { return testsupport::PendingModalAnswers() == 0; }))
        << "the read cut short was not reported once the device was back";
    // Said once: a later loss and return at rest says nothing of it.
    ReplugDuringNextWaitWindow();
    UnplugAndWait();
    ASSERT_TRUE(WaitUntilIdle());
    testsupport::PumpFor(20);
    EXPECT_TRUE(Enabled(D::ID_BUTTON5));
}

// A read that loses the device while it waits for its last pass's answers
// (a slow device on a lossy link needs three passes) ends as a read cut
// short: no box blames the device for what the loss took, the tree is not
// built from the partial read, nothing is offered for saving or writing, the
// wait window comes, and once the device is back the window says so.
TEST_F(DeviceSession, AReadThatLosesTheDeviceInItsLastWaitEndsCutShort) {
    ReadSettingsDialog::defaultTiming = {1, 1};
    answerDelayMs = 400;
    wxWeakRef<ReadSettingsDialog> reading;
    testsupport::AllowRealModal([&reading](wxDialog* dialog) {
        auto* window = dynamic_cast<ReadSettingsDialog*>(dialog);
        if (window) reading = window;
        return window != nullptr;
    });
    for (const std::uint32_t seed : {1u, 2u}) {
        SCOPED_TRACE(seed);
        CloseWindow();
        emu::Reset();
        emu::SetSeed(seed);
        Plug(8);
        OpenReady(8);
        emu::FaultRates faults;
        faults.corruptRate = 0.3;
        emu::SetFaultRates(device, faults);
        bool unplugged = false;
        wxTimer watcher;
        watcher.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (unplugged || !reading || reading->GetPass() != ReadSettingsDialog::kPasses ||
                !reading->IsWaitingForAnswers())
                return;
            unplugged = true;
            emu::SetFaultRates(device, emu::FaultRates());  // the device comes back on a sound link
            awaitedLinkUps = linkUps + 1;
            emu::Unplug(device);
        });
        watcher.Start(1);
        const int waitsBefore = waitWindows;
        testsupport::ExpectModal(settingsrig::ReadCutShortBox());
        ReplugDuringNextWaitWindow();
        Click(D::ID_BUTTON5);
        ASSERT_TRUE(SessionEnded());
        watcher.Stop();
        ASSERT_TRUE(unplugged) << "the read never waited after its last pass";
        ASSERT_TRUE(WaitUntilIdle());
        EXPECT_EQ(testsupport::PendingModalAnswers(), 0u) << "the read cut short was not said";
        EXPECT_EQ(waitWindows, waitsBefore + 1);
        EXPECT_FALSE(window->GetTree()->GetRootItem().IsOk()) << "a tree built from a partial read";
        EXPECT_FALSE(Enabled(D::ID_BUTTON4)) << "\"Save to file\" offered after a partial read";
        EXPECT_FALSE(Enabled(D::ID_BUTTON2)) << "\"Write to device\" offered after a partial read";
        EXPECT_TRUE(Enabled(D::ID_BUTTON5));
    }
    ReadSettingsDialog::defaultTiming = ReadSettingsDialog::Timing();
}

// A write of 40 settings that the device's loss cuts short, early, midway or
// late: the wait window comes, and once the device is back the window says
// that the write was cut short. What the device did not take stays pending
// (red in the tree), ready for "Write to device".
TEST_F(DeviceSession, AWriteCutShortByTheDevicesLossIsSaidOnceTheDeviceIsBack) {
    Plug(8);
    OpenReady(8);
    ReadOnce();
    WriteSettingsDialog::defaultTiming = {1, 1};
    auto& model = static_cast<QuibModel&>(*window->GetModel());
    std::vector<int> ids;  // 40 settings the codec can write as they are
    for (int id = 4; id <= 198 && ids.size() < 40; ++id)
        if (model.ListEntryCount(id) == 0 && !model.Codec().EncodeScalar(id).empty()) ids.push_back(id);
    ASSERT_EQ(ids.size(), 40u);
    testsupport::AllowRealModal([](wxDialog* dialog) { return dynamic_cast<WriteSettingsDialog*>(dialog) != nullptr; });
    for (const int frames : {5, 10, 25}) {
        SCOPED_TRACE(testing::Message() << "lost at frame " << frames);
        for (int id : ids) model.MarkSettingChanged(id, 0);
        model.BuildSettingsTree();
        emu::ClearReceivedPackets(device);
        // The access request is the first frame; the device handles the
        // last frame but is pulled before it confirms it.
        emu::UnplugAfterFrames(device, frames);
        awaitedLinkUps = linkUps + 1;
        const int waitsBefore = waitWindows;
        testsupport::ExpectModal(settingsrig::WriteCutShortBox());
        ReplugDuringNextWaitWindow();
        Click(D::ID_BUTTON2);
        ASSERT_TRUE(SessionEnded());
        ASSERT_TRUE(WaitUntilIdle());
        EXPECT_EQ(testsupport::PendingModalAnswers(), 0u) << "the write cut short was not said";
        EXPECT_EQ(waitWindows, waitsBefore + 1);
        std::set<int> handled;
        for (const Bytes& p : Sent())
            if (p.size() >= 2 && p[0] == 0x01) handled.insert(p[1]);
        EXPECT_EQ(handled.size(), static_cast<std::size_t>(frames - 1));
        int pending = 0;
        for (int id : ids) {
            pending += model.IsSettingPending(id, 0);
            if (!handled.count(id)) {
                EXPECT_TRUE(model.IsSettingPending(id, 0)) << id << " not written, not pending";
            }
        }
        EXPECT_EQ(pending, 40 - (frames - 2)) << "all but the unconfirmed last write were taken";
        EXPECT_TRUE(Enabled(D::ID_BUTTON2));
    }
    WriteSettingsDialog::defaultTiming = WriteSettingsDialog::Timing();
}

// A write that had written everything when the device went, right after
// the last acknowledgement and before the writing window's next tick, was
// not cut short: it ends as the write it was (its message, then the wait
// window), also when a setting failed on the way, and no box says otherwise.
TEST_F(DeviceSession, AWriteThatHadWrittenEverythingWhenTheDeviceWentEndsAsItWas) {
    Plug(8);
    OpenReady(8);
    ReadOnce();
    WriteSettingsDialog::defaultTiming = {1, 1};
    auto& model = static_cast<QuibModel&>(*window->GetModel());
    std::vector<int> ids;  // settings the codec can write as they are
    for (int id = 4; id <= 198 && ids.size() < 8; ++id)
        if (model.ListEntryCount(id) == 0 && !model.Codec().EncodeScalar(id).empty()) ids.push_back(id);
    ASSERT_EQ(ids.size(), 8u);
    const int failing = ids[3];
    testsupport::AllowRealModal([](wxDialog* dialog) { return dynamic_cast<WriteSettingsDialog*>(dialog) != nullptr; });
    for (const bool oneFails : {false, true}) {
        SCOPED_TRACE(oneFails ? "one setting failed on the way" : "every setting written");
        for (int id : ids) model.MarkSettingChanged(id, 0);
        model.BuildSettingsTree();
        // The device takes a frame without confirming it: a failure, no loss.
        probe->beforeSend = [this, oneFails, failing](const Bytes& p) {
            if (oneFails && p.size() >= 2 && p[0] == 0x01 && p[1] == failing) emu::SwallowNextAcks(device, 3);
        };
        // Pulled once the last setting is confirmed: the worker has marked the
        // link down before the writing window looks again.
        probe->afterSend = [this, last = ids.back()](const Bytes& p, int result) {
            if (p.size() < 2 || p[0] != 0x01 || p[1] != last || result != 0) return;
            probe->afterSend = nullptr;
            awaitedLinkUps = linkUps + 1;
            emu::Unplug(device);
            EXPECT_TRUE(LinkMarkedDown());
        };
        const int waitsBefore = waitWindows;
        testsupport::ExpectModal(
            oneFails ? settingsrig::MessageBoxSaying(wxString::Format("Write errors occur at index %d", failing),
                                                     wxS("Error!"))
                     : settingsrig::MessageBoxSaying(wxS("Writing successful!"), wxS("Ok!")));
        ReplugDuringNextWaitWindow();
        Click(D::ID_BUTTON2);
        ASSERT_TRUE(SessionEnded());
        ASSERT_TRUE(WaitUntilIdle());
        testsupport::PumpFor(20);
        EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
        EXPECT_EQ(waitWindows, waitsBefore + 1);
        for (int id : ids) EXPECT_EQ(model.IsSettingPending(id, 0), oneFails && id == failing) << id;
        EXPECT_TRUE(Enabled(D::ID_BUTTON2));
        EXPECT_TRUE(Enabled(D::ID_BUTTON5));
    }
    probe->beforeSend = nullptr;
    WriteSettingsDialog::defaultTiming = WriteSettingsDialog::Timing();
}

// A device-control command that the device's loss cuts short is said once
// the device is back: here the new name written by "OK".
TEST_F(DeviceSession, ADeviceControlCommandCutShortIsSaidOnceTheDeviceIsBack) {
    Plug(8);
    OpenReady(8);
    testsupport::ExpectModal(Answer(wxID_OK, [this](wxDialog* dialog) {
        auto* control = dynamic_cast<DeviceControlDialog*>(dialog);
        ASSERT_NE(control, nullptr);
        control->GetNameField()->ChangeValue(wxS("Renamed"));
        emu::UnplugAfterFrames(device, 1);
        wxCommandEvent ok(wxEVT_BUTTON, DeviceControlDialog::ID_BUTTON3);
        control->GetEventHandler()->ProcessEvent(ok);
    }));
    testsupport::ExpectModal(settingsrig::CutShortBox(
        wxS("The device was lost while the new device name was written: the device may not have it.\n"
            "\"Device control\" sets it again.")));
    awaitedLinkUps = linkUps + 1;
    const int waitsBefore = waitWindows;
    ReplugDuringNextWaitWindow();
    Click(D::ID_BUTTON7);
    ASSERT_TRUE(WaitUntilIdle());
    ASSERT_TRUE(testsupport::PumpUntil([] { return testsupport::PendingModalAnswers() == 0; }))
        << "the name cut short was not said once the device was back";
    EXPECT_EQ(waitWindows, waitsBefore + 1);
}

TEST_F(DeviceSession, ReconnectDuringAReadKeepsTheReadRunning) {
    Plug(8);
    OpenReady(8);
    testsupport::ExpectModal(Answer(wxID_OK, [this](wxDialog*) {
        UnplugAndWait();
        ReplugAndAnnounce();
        // The link comes back and its information sequence completes while
        // the reading window is open.
        ASSERT_TRUE(testsupport::PumpUntil([this] {
            return CountSent({0x2B}) == 2 && !window->GetInfoTimer().IsRunning();
        }));
        EXPECT_EQ(window->GetCurrentOperation(), D::kReading);
        EXPECT_FALSE(Enabled(D::ID_BUTTON5));
        EXPECT_FALSE(Enabled(D::ID_BUTTON2));
    }));
    Click(D::ID_BUTTON5);
    ASSERT_TRUE(SessionEnded());
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    EXPECT_TRUE(Enabled(D::ID_BUTTON5));
    EXPECT_TRUE(Enabled(D::ID_BUTTON2)) << "the read completed";
    EXPECT_TRUE(window->IsWriteEnabled());
}

TEST_F(DeviceSession, VariantNLockHoldsAcrossAReconnect) {
    Plug(8);
    emu::SetInfoAnswer(device, 0x0D, settingsrig::IdentityAnswer("KR4N.01.045.0000"));
    OpenReady(8);
    const long work[] = {D::ID_BUTTON5, D::ID_BUTTON7, D::ID_BUTTON4, D::ID_BUTTON1, D::ID_BUTTON6, D::ID_BUTTON2};
    auto allLocked = [&] {
        for (long id : work)
            if (Enabled(id)) return false;
        return Enabled(D::ID_BUTTON3);
    };
    // Locked once the identity is known, also when it comes after the
    // information sequence has completed.
    ASSERT_TRUE(testsupport::PumpUntil([this] { return window->IsVariantLocked(); }));
    EXPECT_TRUE(allLocked());

    // Nothing unlocks while the device goes away, comes back and is asked again.
    bool everUnlocked = false;
    ReplugDuringNextWaitWindow();
    UnplugAndWait();
    ASSERT_TRUE(testsupport::PumpUntil([&] {
        everUnlocked |= !allLocked();
        return window->GetModel()->IsConnected() && CountSent({0x2B}) == 2 && !window->GetInfoTimer().IsRunning();
    }));
    EXPECT_FALSE(everUnlocked);
    EXPECT_TRUE(allLocked());
}

// A device of variant "N" is locked whenever its identity comes: as the
// answer to a later query of the information sequence, or on its own once the
// sequence has completed. Its own query goes unanswered.
struct LateIdentityCase {
    const char* name;
    std::uint8_t carrierQuery;  // the query whose answer is the identity; 0: none, it comes after the sequence
};
void PrintTo(const LateIdentityCase& c, std::ostream* os) { *os << c.name; }

class LateIdentity : public settingsrig::SettingsWindowTest,
                     public ::testing::WithParamInterface<LateIdentityCase> {};

TEST_P(LateIdentity, StillLocksAVariantN) {
    const LateIdentityCase& c = GetParam();
    Plug(8);
    emu::SetInfoAnswer(device, 0x0D, {});  // no answer to the identity query
    if (c.carrierQuery != 0)
        emu::SetInfoAnswer(device, c.carrierQuery, settingsrig::IdentityAnswer("KR4N.01.045.0000"));
    // What the device never answers is named; the identity only when it did
    // not come in the sequence's time.
    testsupport::ExpectModal(c.carrierQuery != 0 ? settingsrig::MissingInformationBox(wxS("GSM FW"))
                                                 : settingsrig::MissingInformationBox(wxS("Device FW")));
    Open(8);
    // The device can only send once the window has it open.
    ASSERT_TRUE(WaitUntilIdle()) << "the window never completed its information sequence";
    if (c.carrierQuery == 0) {
        EXPECT_FALSE(window->IsVariantLocked());
        EXPECT_TRUE(Enabled(D::ID_BUTTON5));
        emu::SendFromDevice(device, settingsrig::IdentityAnswer("KR4N.01.045.0000"));
        ASSERT_TRUE(testsupport::PumpUntil([this] { return emu::PendingReports(device) == 0; }))
            << "the worker never read the identity";
    }
    ASSERT_TRUE(testsupport::PumpUntil([this] { return window->IsVariantLocked(); }))
        << "the identity was read but did not lock the window";
    for (long id : {D::ID_BUTTON5, D::ID_BUTTON7, D::ID_BUTTON4, D::ID_BUTTON1, D::ID_BUTTON6, D::ID_BUTTON2})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Enabled(D::ID_BUTTON3));
}

INSTANTIATE_TEST_SUITE_P(Arrivals, LateIdentity,
                         ::testing::Values(LateIdentityCase{"AnswerToALaterQuery", 0x0F},
                                           LateIdentityCase{"OnItsOwnAfterTheSequence", 0}),
                         [](const ::testing::TestParamInfo<LateIdentityCase>& info) { return info.param.name; });

}  // namespace
