// A device pulled and plugged back in quick succession, before the program
// made another call to it (unplug and plug written together): the handle
// opened before fails from then on, as on a real device, and the program
// must see the loss (the worker counts it, the window gets its lost-link
// event) and say it as for any lost device, in every phase: at rest, during
// the device-information sequence, before a read or write begins, during a
// read, during a write, in the device-control window.
#include "settings_window_rig.h"

#include "session/DeviceControlDialog.h"
#include "session/PassWordChangeDialog.h"
#include "session/ReadSettingsDialog.h"
#include "session/WriteSettingsDialog.h"
#include "models/QuibModel.h"

#include <wx/app.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

using settingsrig::Answer;
using settingsrig::Bytes;
using D = SettingsDialog;

// Where the device goes.
enum class Phase {
    AtRest,                     // nothing runs
    InformationSequence,        // as it takes the fourth information query after the link-up
    ReadWaitingForInformation,  // a read asked for while the information sequence waits for its answers
    AccessRequest,              // as it takes the access request of "Read from device" or "Write to device"
    Read,                       // as it takes a request of the reading window
    Write,                      // as it takes a write midway
    LastWrite,                  // as it takes the last write
    DeviceControlName,          // as it takes the name written by "OK" in "Device control"
    DeviceControlPassword,      // as it takes a password change of "Device control"
};

// When the device is back.
enum class Back {
    // Pulled and plugged back as it takes the command's frame, before it
    // acknowledges it: the worker finds the old handle failing at its next call.
    AsItTakesTheFrame,
    // Pulled and plugged back just before the command goes out, and the
    // worker has lost the device and opened it anew by then: the command goes
    // to the device on its new link.
    BeforeTheCommand,
    // Pulled and plugged back once it has acknowledged the command, and the
    // worker has lost the device and opened it anew before the window looks
    // at the command's result.
    AfterItsAcknowledgement,
};

// What the settings window says once the device is back.
enum class Said { Nothing, NotStarted, ReadCutShort, WriteCutShort, WriteSucceeded, NameCutShort, PasswordCutShort };

struct QuickReplugCase {
    std::string name;
    Phase phase;
    Back back;
    D::Operation operation;  // what the phase runs: a read or a write (kIdle: neither)
    Said said;
    // The wait window comes once: where it is what says the loss (nothing
    // runs, or the window's lost-link event finds no read or write running).
    // A read or write says the loss by its box; whether a wait window also
    // shows depends on whether the device is back before the session looks
    // and, with the boxes scripted here (they run no loop of their own), on
    // when the lost-link event is handled.
    bool oneWaitWindow;
};
void PrintTo(const QuickReplugCase& c, std::ostream* os) { *os << c.name; }

constexpr std::uint8_t kNameId = DeviceControlDialog::kDeviceNameId;
constexpr std::uint8_t kReadPulledAt = 30;  // the setting whose request the reading window sends as the device goes

bool StartsWith(const Bytes& payload, const Bytes& prefix) {
    return payload.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), payload.begin());
}

class QuickReplug : public settingsrig::SettingsWindowTest, public ::testing::WithParamInterface<QuickReplugCase> {
protected:
    void SetUp() override {
        settingsrig::SettingsWindowTest::SetUp();
        ReadSettingsDialog::defaultTiming = {1, 1};
        WriteSettingsDialog::defaultTiming = {1, 1};
        // The device's verdict on a password change is lost with it: the
        // window waits only a short while for it.
        DeviceControlDialog::defaultTiming.passwordAnswerWaitMs = 300;
        // The reading and writing windows run for real once the test says so.
        testsupport::AllowRealModal([this](wxDialog* dialog) {
            return realTransferWindows &&
                   (dynamic_cast<ReadSettingsDialog*>(dialog) || dynamic_cast<WriteSettingsDialog*>(dialog));
        });
        // A device pulled out is plugged back at once, before the worker can
        // make another call to it; the system's hot-plug monitor announces
        // its arrival later, as udev does.
        emu::SetHotPlugSink([this](const emu::HotPlugNotice& notice) {
            if (!notice.arrival) {
                emu::Replug(device);
                return;
            }
            wxTheApp->CallAfter([] { AnnounceUsbNotice(MakeUsbNotice(true, kFamilyVendorId, 8)); });
        });
    }
    void TearDown() override {
        settingsrig::SettingsWindowTest::TearDown();
        ReadSettingsDialog::defaultTiming = ReadSettingsDialog::Timing();
        WriteSettingsDialog::defaultTiming = WriteSettingsDialog::Timing();
        DeviceControlDialog::defaultTiming = DeviceControlDialog::Timing();
    }

    // Notes what the window has seen so far, then pulls the device out (it is
    // back at once): now, or as it takes the tool's next frame.
    void Pull(bool atNextFrame = false) {
        pulled = true;
        lossesAtPull = window->GetModel()->LinkLosses();
        lostEventsAtPull = linkLosses;
        waitWindowsAtPull = waitWindows;
        awaitedLinkUps = linkUps + 1;
        if (atNextFrame)
            emu::UnplugAfterFrames(device, 1);
        else
            emu::UnplugAndReplug(device);  // no call of the worker finds it away
    }

    // Waits, without handling any event, until the worker has lost the
    // device and opened it again.
    bool WorkerOpenedItAgain() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(testsupport::kPatienceMs);
        while (window->GetModel()->LinkLosses() == lossesAtPull || !window->GetModel()->IsConnected()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Pulls the device, as the case says, when the command that starts with
    // `prefix` goes out (once).
    std::function<void(const Bytes&)> PullAt(Bytes prefix) {
        return [this, prefix](const Bytes& payload) {
            if (pulled || !StartsWith(payload, prefix)) return;
            if (GetParam().back == Back::AsItTakesTheFrame) {
                Pull(true);
                return;
            }
            Pull();
            EXPECT_TRUE(WorkerOpenedItAgain()) << "the worker never opened the device again";
        };
    }
    // The same once the device has acknowledged that command.
    std::function<void(const Bytes&, int)> PullAfterTheAcknowledgementOf(Bytes prefix) {
        return [this, prefix](const Bytes& payload, int result) {
            if (pulled || result != 0 || !StartsWith(payload, prefix)) return;
            Pull();
            EXPECT_TRUE(WorkerOpenedItAgain()) << "the worker never opened the device again";
        };
    }
    // Where the case pulls the device at the command that starts with `prefix`.
    void PullWhere(Bytes prefix) {
        if (GetParam().back == Back::AfterItsAcknowledgement)
            probe->afterSend = PullAfterTheAcknowledgementOf(prefix);
        else
            probe->beforeSend = PullAt(prefix);
    }

    // A completed read (scripted reading window), so that writing is offered.
    void ReadOnce() {
        testsupport::ExpectModal(Answer(wxID_OK));
        Click(D::ID_BUTTON5);
        ASSERT_TRUE(testsupport::PumpUntil([this] { return window->GetCurrentOperation() == D::kIdle; }));
        ASSERT_TRUE(Enabled(D::ID_BUTTON2));
    }

    // Eight settings the codec can write as they are, marked changed.
    std::vector<int> ChangeEightSettings() {
        auto& model = static_cast<QuibModel&>(*window->GetModel());
        std::vector<int> ids;
        for (int id = 4; id <= 198 && ids.size() < 8; ++id)
            if (model.ListEntryCount(id) == 0 && !model.Codec().EncodeScalar(id).empty()) ids.push_back(id);
        for (int id : ids) model.MarkSettingChanged(id, 0);
        model.BuildSettingsTree();
        return ids;
    }

    // The device-control window, scripted: `act` works it and ends it.
    void ExpectDeviceControl(std::function<void(DeviceControlDialog&)> act) {
        testsupport::ExpectModal(Answer(wxID_OK, [act](wxDialog* dialog) {
            auto* control = dynamic_cast<DeviceControlDialog*>(dialog);
            ASSERT_NE(control, nullptr) << dialog->GetTitle().utf8_string();
            act(*control);
        }));
    }

    static void Press(wxWindow& window, long id) {
        wxCommandEvent click(wxEVT_BUTTON, id);
        window.GetEventHandler()->ProcessEvent(click);
    }

    testsupport::ModalAnswer Box(Said said, D::Operation operation) const {
        switch (said) {
        case Said::NotStarted: return settingsrig::NotStartedBox(operation == D::kWriting);
        case Said::ReadCutShort: return settingsrig::ReadCutShortBox();
        case Said::WriteCutShort: return settingsrig::WriteCutShortBox();
        case Said::WriteSucceeded: return settingsrig::MessageBoxSaying(wxS("Writing successful!"), wxS("Ok!"));
        case Said::NameCutShort:
            return settingsrig::CutShortBox(
                wxS("The device was lost while the new device name was written: the device may not have it.\n"
                    "\"Device control\" sets it again."));
        case Said::PasswordCutShort:
            return settingsrig::CutShortBox(
                wxS("The device was lost during the password change: it may have kept its old password or taken "
                    "the new one.\nThe password that \"Read from device\" takes is the one the device has; \"Set "
                    "password\" in \"Device control\" changes it again."));
        case Said::Nothing: break;
        }
        return {};
    }

    // The commands the device took, as their first bytes, for a failure's message.
    std::string SentCommands() const {
        std::string out;
        char buf[8];
        for (const Bytes& p : Sent()) {
            std::snprintf(buf, sizeof buf, " %02X", p.empty() ? 0 : p[0]);
            out += buf;
        }
        return out;
    }

    bool realTransferWindows = false;
    testsupport::ModalAnswer saidBox;  // what the window says once the device is back
    bool pulled = false;
    std::uint32_t lossesAtPull = 0;
    int lostEventsAtPull = 0;
    int waitWindowsAtPull = 0;
};

TEST_P(QuickReplug, TheLossIsSaid) {
    const QuickReplugCase& c = GetParam();
    Plug(8, c.phase == Phase::DeviceControlPassword ? "secret" : "");

    // The box, once the device is back.
    bool saidWhileThere = true;
    if (c.said != Said::Nothing) {
        saidBox = Box(c.said, c.operation);
        saidBox.inspect = [inspect = saidBox.inspect, this, &saidWhileThere](wxDialog* dialog) {
            saidWhileThere = window->GetModel()->IsConnected();
            inspect(dialog);
        };
    }

    std::vector<int> written;  // the settings a write sends, in their order
    long button = 0;           // the button that starts the phase (0: none)
    switch (c.phase) {
    case Phase::AtRest:
        OpenReady(8);
        emu::ClearReceivedPackets(device);
        Pull();
        break;
    case Phase::InformationSequence:
        probeBeforeSend = PullAt({0x0F});
        Open(8);
        break;
    case Phase::ReadWaitingForInformation:
        // The device keeps its answers back: the sequence waits for them.
        emu::HoldAnswers(device, true);
        SettingsDialog::timing.infoAnswerWaitMs = SettingsDialog::timing.infoAnswerQuietMs = testsupport::kPatienceMs;
        Open(8);
        ASSERT_TRUE(testsupport::PumpUntil([this] { return Enabled(D::ID_BUTTON5) && CountSent({0x2B}) == 1; }));
        Click(D::ID_BUTTON5);
        ASSERT_EQ(window->GetPendingOperation(), D::kReading);
        Pull();
        emu::HoldAnswers(device, false);
        break;
    case Phase::AccessRequest:
        OpenReady(8);
        if (c.operation == D::kWriting) ReadOnce();
        written = ChangeEightSettings();
        emu::ClearReceivedPackets(device);
        probe->beforeSend = PullAt({0x2C, 0xAA});
        button = c.operation == D::kWriting ? D::ID_BUTTON2 : D::ID_BUTTON5;
        break;
    case Phase::Read:
        OpenReady(8);
        emu::ClearReceivedPackets(device);
        realTransferWindows = true;
        probe->beforeSend = PullAt({0x03, kReadPulledAt});
        button = D::ID_BUTTON5;
        break;
    case Phase::Write:
    case Phase::LastWrite:
        OpenReady(8);
        ReadOnce();
        written = ChangeEightSettings();
        ASSERT_EQ(written.size(), 8u);
        emu::ClearReceivedPackets(device);
        realTransferWindows = true;
        PullWhere({0x01, static_cast<std::uint8_t>(c.phase == Phase::Write ? written[3] : written.back())});
        button = D::ID_BUTTON2;
        break;
    case Phase::DeviceControlName:
        OpenReady(8);
        probe->beforeSend = PullAt({0x01, kNameId});
        ExpectDeviceControl([](DeviceControlDialog& control) {
            control.GetNameField()->ChangeValue(wxS("Renamed"));
            Press(control, DeviceControlDialog::ID_BUTTON3);
        });
        testsupport::ExpectModal(saidBox);  // after the window's own answers
        button = D::ID_BUTTON7;
        break;
    case Phase::DeviceControlPassword:
        OpenReady(8);
        probe->beforeSend = PullAt({0x2C, 0xCC});
        ExpectDeviceControl([](DeviceControlDialog& control) {
            Press(control, DeviceControlDialog::ID_BUTTON5);
            Press(control, DeviceControlDialog::ID_BUTTON3);
        });
        testsupport::ExpectModal(Answer(wxID_OK, [](wxDialog* dialog) {
            auto* change = dynamic_cast<PassWordChangeDialog*>(dialog);
            ASSERT_NE(change, nullptr) << dialog->GetTitle().utf8_string();
            change->GetOldField()->ChangeValue(wxS("secret"));
            change->GetNewField()->ChangeValue(wxS("fresh"));
            change->GetRetypeField()->ChangeValue(wxS("fresh"));
            Press(*change, PassWordChangeDialog::ID_BUTTON2);
        }));
        testsupport::ExpectModal(saidBox);  // after the window's own answers
        button = D::ID_BUTTON7;
        break;
    }
    const bool deviceControl = c.phase == Phase::DeviceControlName || c.phase == Phase::DeviceControlPassword;
    if (c.said != Said::Nothing && !deviceControl) testsupport::ExpectModal(saidBox);
    const std::size_t accessRequests = probe ? probe->accessRequestPolls.size() : 0;
    if (button != 0) Click(button);

    // The worker saw the loss and the window heard of it, once.
    ASSERT_TRUE(testsupport::PumpUntil([this] { return pulled && linkLosses > lostEventsAtPull; }))
        << (pulled ? "the window never heard of the loss" : "the device was never pulled");
    ASSERT_TRUE(WaitUntilIdle()) << "the window never took the device up again";
    ASSERT_TRUE(testsupport::PumpUntil([] { return testsupport::PendingModalAnswers() == 0; }))
        << "the loss was not said";
    testsupport::PumpFor(20);
    EXPECT_EQ(window->GetModel()->LinkLosses(), lossesAtPull + 1);
    EXPECT_EQ(linkLosses, lostEventsAtPull + 1);
    EXPECT_TRUE(saidWhileThere) << "said while the device was away";
    if (c.oneWaitWindow) {
        EXPECT_EQ(waitWindows, waitWindowsAtPull + 1);
    }

    // Nothing went on as if the device had stayed.
    EXPECT_EQ(window->GetCurrentOperation(), D::kIdle);
    EXPECT_EQ(window->GetPendingOperation(), D::kIdle);
    EXPECT_TRUE(Enabled(D::ID_BUTTON5));
    EXPECT_TRUE(Enabled(D::ID_BUTTON7));
    auto& model = static_cast<QuibModel&>(*window->GetModel());
    switch (c.phase) {
    case Phase::AtRest:
    case Phase::InformationSequence: {
        // The device back is asked for its information again, from the start:
        // its identity after the query it was pulled at. (A loaded machine
        // may see a query's frame sent again or a missing answer asked for
        // again, so the queries are not counted.)
        const std::vector<Bytes> sent = Sent();
        auto from = sent.begin();
        if (c.phase == Phase::InformationSequence)
            from = std::find_if(sent.begin(), sent.end(), [](const Bytes& p) { return StartsWith(p, {0x0F}); });
        EXPECT_TRUE(std::any_of(from, sent.end(), [](const Bytes& p) { return StartsWith(p, {0x0D}); }))
            << "commands:" << SentCommands();
        for (InfoLabel label : {InfoLabel::DeviceFirmware, InfoLabel::Imei, InfoLabel::SrdFirmware})
            EXPECT_NE(window->GetInfoLabel(label)->GetLabel(), wxS("N/A"));
        break;
    }
    case Phase::ReadWaitingForInformation:
    case Phase::AccessRequest:
        // Nothing starts on its own, and nothing is read or written.
        EXPECT_EQ(probe->accessRequestPolls.size(), accessRequests + (c.phase == Phase::AccessRequest ? 1 : 0));
        for (const Bytes& p : Sent()) EXPECT_TRUE(p[0] != 0x01 && p[0] != 0x03) << "a read or write began";
        EXPECT_EQ(Enabled(D::ID_BUTTON2), c.operation == D::kWriting);
        for (int id : written) EXPECT_TRUE(model.IsSettingPending(id, 0)) << id << ": a change was lost";
        EXPECT_EQ(window->GetTree()->GetRootItem().IsOk(), !written.empty()) << "the tree went";
        break;
    case Phase::Read:
        EXPECT_FALSE(window->GetTree()->GetRootItem().IsOk()) << "a tree built from a partial read";
        EXPECT_FALSE(Enabled(D::ID_BUTTON4)) << "\"Save to file\" offered after a partial read";
        EXPECT_FALSE(Enabled(D::ID_BUTTON2)) << "\"Write to device\" offered after a partial read";
        break;
    case Phase::Write:
    case Phase::LastWrite: {
        // What the device confirmed before it went is written; what it took
        // without confirming, or confirmed only once it was back (a new link
        // that granted no access), and all after it, stays pending. A device
        // that confirmed the last one before it went holds them all.
        const int at = c.phase == Phase::Write ? 3 : c.back == Back::AfterItsAcknowledgement ? 8 : 7;
        for (int i = 0; i < 8; ++i) {
            const bool pending = i >= at;
            EXPECT_EQ(model.IsSettingPending(written[i], 0), pending) << written[i];
        }
        EXPECT_TRUE(Enabled(D::ID_BUTTON2));
        break;
    }
    case Phase::DeviceControlName:
    case Phase::DeviceControlPassword:
        break;
    }
}

std::vector<QuickReplugCase> Cases() {
    const Back taking = Back::AsItTakesTheFrame, before = Back::BeforeTheCommand,
               acknowledged = Back::AfterItsAcknowledgement;
    return {
        {"AtRest", Phase::AtRest, taking, D::kIdle, Said::Nothing, true},
        {"InformationSequence", Phase::InformationSequence, taking, D::kIdle, Said::Nothing, true},
        {"ReadWaitingForInformation", Phase::ReadWaitingForInformation, taking, D::kReading, Said::NotStarted, true},
        {"ReadAccessRequest", Phase::AccessRequest, taking, D::kReading, Said::NotStarted, false},
        {"ReadAccessRequest_BackBefore", Phase::AccessRequest, before, D::kReading, Said::NotStarted, false},
        {"WriteAccessRequest", Phase::AccessRequest, taking, D::kWriting, Said::NotStarted, false},
        {"Read", Phase::Read, taking, D::kReading, Said::ReadCutShort, false},
        {"Read_BackBefore", Phase::Read, before, D::kReading, Said::ReadCutShort, false},
        {"Write", Phase::Write, taking, D::kWriting, Said::WriteCutShort, false},
        {"Write_BackBefore", Phase::Write, before, D::kWriting, Said::WriteCutShort, false},
        {"LastWrite", Phase::LastWrite, taking, D::kWriting, Said::WriteCutShort, false},
        {"LastWrite_BackBefore", Phase::LastWrite, before, D::kWriting, Said::WriteCutShort, false},
        {"LastWrite_BackAfterItsAcknowledgement", Phase::LastWrite, acknowledged, D::kWriting, Said::WriteSucceeded,
         false},
        {"DeviceControlName", Phase::DeviceControlName, taking, D::kIdle, Said::NameCutShort, true},
        {"DeviceControlPassword", Phase::DeviceControlPassword, taking, D::kIdle, Said::PasswordCutShort, true},
    };
}

INSTANTIATE_TEST_SUITE_P(Phases, QuickReplug, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<QuickReplugCase>& info) { return info.param.name; });

}  // namespace
