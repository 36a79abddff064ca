// A device that is away, whatever the session was doing when it went: the
// device buttons stay off until it is back, every absence gets its wait
// window (once: a wait the user gave up does not come back for the same
// absence), and a read or write that the loss stopped or cut short is said
// once, after the device's return. Nothing starts again on its own, and
// "Device control" opens nothing for a device that went.
#include "device_session_rig.h"

#include "session/DeviceControlDialog.h"

#include <wx/timer.h>
#include <wx/weakref.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

using sessionrig::Answer;
using settingsrig::Bytes;
using D = SettingsDialog;

enum class Path {
    AgainInNotStartedBox,  // lost at the access request, and again while the "did not start" box is open
    AgainInCutShortBox,    // cut short in the reading or writing window, and again while the box says so
    NotStartedWaitGivenUp,   // lost at the access request; the user gives up the wait
    CutShortWaitGivenUp,     // cut short; the user gives up the wait
    AsTheSessionEndsStepFirst,   // the window had done its work: lost before the session's end looks
    AsTheSessionEndsEventFirst,  // the same, but the window hears of the loss first
    ClickMeetsItGone,      // the click comes after the worker lost the device, before the window heard of it
    AtThePasswordPrompt,   // lost while the password prompt is open
};

struct AwayCase {
    std::string name;
    Path path;
    D::Operation operation;
    bool giveUpSecondWait;  // the paths with a second absence: the user gives up its wait
};
void PrintTo(const AwayCase& c, std::ostream* os) { *os << c.name; }

class DeviceAway : public sessionrig::DeviceSessionRig {
protected:
    // Looks at the device buttons while the window knows the device is away.
    void LookAtButtons(const std::string& where) {
        if (window->GetModel()->IsConnected()) return;
        ++looks;
        for (long id : {D::ID_BUTTON5, D::ID_BUTTON2, D::ID_BUTTON7})
            if (Enabled(id)) onWhileAway.push_back(where + ": \"" + Button(id)->GetLabel().utf8_string() + "\" on");
    }

    // What the next wait windows do, in their order: bring the device back,
    // or be given up by the user. Each looks at the buttons first.
    void NextWaits(std::vector<bool> givenUp) {
        waitPlan = std::move(givenUp);
        onWaitWindow = [this](wxDialog* dialog) {
            LookAtButtons("wait window " + std::to_string(waitWindows));
            const bool cancel = !waitPlan.empty() && waitPlan.front();
            if (!waitPlan.empty()) waitPlan.erase(waitPlan.begin());
            if (cancel) {
                dialog->CallAfter([dialog] {
                    wxCommandEvent event;
                    static_cast<WaitForPhoneDialog*>(dialog)->OnCancel(event);
                });
            } else {
                dialog->CallAfter([this] { ReplugAndAnnounce(); });
            }
        };
    }

    // Unplugs the device and looks at the buttons once the worker has lost
    // it, before the window has heard of it; then waits until it has.
    void UnplugAndLook(const std::string& where) {
        awaitedLinkUps = linkUps + 1;
        const int before = linkLosses;
        emu::Unplug(device);
        ASSERT_TRUE(LinkMarkedDown());
        LookAtButtons(where + ", not heard yet");
        EXPECT_TRUE(testsupport::PumpUntil([this, before] { return linkLosses > before; }));
    }

    // A scripted reading or writing window that ends with `result` once the
    // device is unplugged (looked at before and after the window heard of
    // it). Its own walk does not run meanwhile.
    testsupport::ModalAnswer EndsOnceUnpluggedLooking(int result) {
        return Answer(result, [this](wxDialog* dialog) {
            if (auto* reading = dynamic_cast<ReadSettingsDialog*>(dialog)) reading->GetTimer().Stop();
            if (auto* writing = dynamic_cast<WriteSettingsDialog*>(dialog)) writing->GetTimer().Stop();
            UnplugAndLook("reading or writing window");
            LookAtButtons("reading or writing window");
        });
    }

    // A box that looks at the buttons and, with `loseAgain`, pulls the
    // device again while it is open; the next wait then does as `giveUp`.
    testsupport::ModalAnswer BoxThen(testsupport::ModalAnswer box, bool loseAgain, bool giveUp) {
        box.inspect = [inspect = box.inspect, this, loseAgain, giveUp](wxDialog* dialog) {
            saidWhileThere &= window->GetModel()->IsConnected();
            inspect(dialog);
            if (!loseAgain) return;
            NextWaits({giveUp});
            UnplugAndLook("box open");
            LookAtButtons("box open");
        };
        return box;
    }

    std::vector<std::string> onWhileAway;
    std::vector<bool> waitPlan;
    int looks = 0;
    bool saidWhileThere = true;
};

class EveryPath : public DeviceAway, public ::testing::WithParamInterface<AwayCase> {};

TEST_P(EveryPath, KeepsTheButtonsOffAndSaysWhatDidNotHappenOnce) {
    const AwayCase& c = GetParam();
    const bool write = c.operation == D::kWriting;
    const bool prompt = c.path == Path::AtThePasswordPrompt;
    Plug(8, prompt ? "1234" : "");
    OpenReady(8);
    ReadyForASession(write, prompt);
    if (HasFatalFailure()) return;
    const bool writeOn = Enabled(D::ID_BUTTON2);
    const std::size_t accessRequests = probe->accessRequestPolls.size();
    emu::ClearReceivedPackets(device);
    const int waitsBefore = waitWindows;
    const long button = write ? D::ID_BUTTON2 : D::ID_BUTTON5;

    const bool cutShort = c.path == Path::AgainInCutShortBox || c.path == Path::CutShortWaitGivenUp;
    const bool completed = c.path == Path::AsTheSessionEndsStepFirst || c.path == Path::AsTheSessionEndsEventFirst;
    const bool again = c.path == Path::AgainInNotStartedBox || c.path == Path::AgainInCutShortBox;
    const bool firstGivenUp = c.path == Path::NotStartedWaitGivenUp || c.path == Path::CutShortWaitGivenUp;
    testsupport::ModalAnswer box = cutShort ? (write ? settingsrig::WriteCutShortBox() : settingsrig::ReadCutShortBox())
                                            : settingsrig::NotStartedBox(write);
    NextWaits({firstGivenUp});
    wxWeakRef<wxDialog> openPrompt;
    wxTimer rescue;  // a prompt that never gives way fails the test instead of holding it

    switch (c.path) {
    case Path::AgainInNotStartedBox:
    case Path::NotStartedWaitGivenUp:
        emu::UnplugAfterFrames(device, 1);  // the access request's frame
        awaitedLinkUps = linkUps + 1;
        testsupport::ExpectModal(BoxThen(box, again, c.giveUpSecondWait));
        Click(button);
        break;
    case Path::AgainInCutShortBox:
    case Path::CutShortWaitGivenUp:
        testsupport::ExpectModal(EndsOnceUnpluggedLooking(wxID_ABORT));
        testsupport::ExpectModal(BoxThen(box, again, c.giveUpSecondWait));
        Click(button);
        break;
    case Path::AsTheSessionEndsStepFirst:
    case Path::AsTheSessionEndsEventFirst: {
        // The window ends with all its work done; the session's end waits
        // for the test, which pulls the device in the chosen order.
        const int tick = D::timing.transferTickMs;
        testsupport::ExpectModal(Answer(wxID_OK, [](wxDialog*) { D::timing.transferTickMs = testsupport::kPatienceMs; }));
        Click(button);
        ASSERT_TRUE(testsupport::PumpUntil(
            [this] { return window->GetTransferStep() == D::kStepEnd && window->GetTransferTimer().IsRunning(); }));
        window->GetTransferTimer().Stop();
        D::timing.transferTickMs = tick;
        if (c.path == Path::AsTheSessionEndsStepFirst) {
            awaitedLinkUps = linkUps + 1;
            emu::Unplug(device);
            ASSERT_TRUE(LinkMarkedDown());
            window->GetTransferTimer().Notify();
        } else {
            UnplugAndWait();
            // The session's end comes as it would have.
            if (window->GetCurrentOperation() != D::kIdle) window->GetTransferTimer().StartOnce(1);
        }
        break;
    }
    case Path::ClickMeetsItGone:
        awaitedLinkUps = linkUps + 1;
        emu::Unplug(device);
        ASSERT_TRUE(LinkMarkedDown());
        testsupport::ExpectModal(BoxThen(box, false, false));
        Click(button);  // still on: the window has not heard of the loss
        break;
    case Path::AtThePasswordPrompt:
        // The real prompt; the device goes while it is open, and nobody answers it.
        testsupport::ExpectModal(Answer(testsupport::kRunModalForReal, [this, &openPrompt](wxDialog* dialog) {
            EXPECT_TRUE(sessionrig::IsPasswordPrompt(dialog));
            openPrompt = dialog;
            dialog->CallAfter([this] {
                awaitedLinkUps = linkUps + 1;
                emu::Unplug(device);
                ASSERT_TRUE(LinkMarkedDown());
                LookAtButtons("password prompt open, not heard yet");
            });
        }));
        testsupport::ExpectModal(BoxThen(box, false, false));
        rescue.Bind(wxEVT_TIMER, [&openPrompt](wxTimerEvent&) {
            if (!openPrompt || !openPrompt->IsModal()) return;
            ADD_FAILURE() << "the password prompt stayed open for a device that went";
            openPrompt->EndModal(wxID_CANCEL);
        });
        rescue.StartOnce(testsupport::kPatienceMs / 2);
        onWaitWindow = [this, &openPrompt, plain = onWaitWindow](wxDialog* dialog) {
            EXPECT_FALSE(openPrompt) << "the wait window came while the prompt was still open";
            plain(dialog);
        };
        Click(button);
        break;
    }

    ASSERT_TRUE(SessionEnded());
    if (c.giveUpSecondWait || firstGivenUp) {
        // Given up: the device is still away, and nothing may be clicked.
        testsupport::PumpFor(20);
        LookAtButtons("wait given up");
        EXPECT_EQ(testsupport::PendingModalAnswers(), again ? 0u : 1u) << "said while the device was away";
        ReplugAndAnnounce();
    }
    ASSERT_TRUE(WaitUntilIdle());
    ASSERT_TRUE(testsupport::PumpUntil([] { return testsupport::PendingModalAnswers() == 0; }))
        << "what did not happen was not said";
    rescue.Stop();
    testsupport::PumpFor(20);  // nothing more is said, no wait window comes

    EXPECT_GT(looks, 0);
    EXPECT_EQ(onWhileAway, std::vector<std::string>{});
    EXPECT_TRUE(saidWhileThere) << "a box was said while the device was away";
    EXPECT_EQ(waitWindows, waitsBefore + (again ? 2 : 1));
    const bool gotAccess = cutShort || completed;
    EXPECT_EQ(probe->accessRequestPolls.size(), accessRequests + (c.path == Path::ClickMeetsItGone ? 0 : 1))
        << "the session started again on its own";
    for (const Bytes& p : Sent()) EXPECT_FALSE(sessionrig::IsPasswordPacket(p)) << "a password was sent";
    if (!gotAccess) {
        EXPECT_TRUE(window->GetModel()->IsSettingPending(20, 0)) << "nothing was read or written";
    }
    EXPECT_TRUE(Enabled(D::ID_BUTTON5));
    EXPECT_TRUE(Enabled(D::ID_BUTTON7));
    // A read cut short leaves nothing to write; a completed read or any write does.
    EXPECT_EQ(Enabled(D::ID_BUTTON2), (cutShort && !write) ? false : (completed || writeOn));
}

std::vector<AwayCase> AwayCases() {
    struct Stage {
        const char* name;
        Path path;
    };
    const Stage stages[] = {
        {"AgainInNotStartedBox", Path::AgainInNotStartedBox},
        {"AgainInCutShortBox", Path::AgainInCutShortBox},
        {"NotStartedWaitGivenUp", Path::NotStartedWaitGivenUp},
        {"CutShortWaitGivenUp", Path::CutShortWaitGivenUp},
        {"AsTheSessionEndsStepFirst", Path::AsTheSessionEndsStepFirst},
        {"AsTheSessionEndsEventFirst", Path::AsTheSessionEndsEventFirst},
        {"ClickMeetsItGone", Path::ClickMeetsItGone},
        {"AtThePasswordPrompt", Path::AtThePasswordPrompt},
    };
    std::vector<AwayCase> cases;
    for (const Stage& stage : stages)
        for (D::Operation operation : {D::kReading, D::kWriting}) {
            const std::string name = std::string(operation == D::kReading ? "Read" : "Write") + stage.name;
            const bool second = stage.path == Path::AgainInNotStartedBox || stage.path == Path::AgainInCutShortBox;
            cases.push_back({name, stage.path, operation, false});
            if (second) cases.push_back({name + "_SecondWaitGivenUp", stage.path, operation, true});
        }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Paths, EveryPath, ::testing::ValuesIn(AwayCases()),
                         [](const ::testing::TestParamInfo<AwayCase>& info) { return info.param.name; });

// "Device control" clicked as the device goes: in the moment after the
// worker lost it, before the window heard of it, or while the window fetches
// the device's name and contrast. The wait window shows while the device is
// away; nothing opens by itself once it is back, and nothing goes to the
// device that came back for that click. A click after its return opens the
// window as usual.
enum class ControlClick {
    MeetsItGone,           // the wait window brings the device back
    MeetsItGone_GivenUp,   // the user gives up the wait; the device comes back later
    LostAsTheWindowFetches,  // the device goes as it takes the request for the contrast
};

std::string NameOf(ControlClick c) {
    switch (c) {
    case ControlClick::MeetsItGone: return "MeetsItGone";
    case ControlClick::MeetsItGone_GivenUp: return "MeetsItGone_WaitGivenUp";
    case ControlClick::LostAsTheWindowFetches: return "LostAsTheWindowFetches";
    }
    return "";
}
void PrintTo(ControlClick c, std::ostream* os) { *os << NameOf(c); }

class DeviceControlClick : public DeviceAway, public ::testing::WithParamInterface<ControlClick> {};

TEST_P(DeviceControlClick, OpensNothingForADeviceThatWent) {
    const ControlClick c = GetParam();
    Plug(8);
    OpenReady(8);
    emu::ClearReceivedPackets(device);
    const int waitsBefore = waitWindows;
    NextWaits({c == ControlClick::MeetsItGone_GivenUp});
    awaitedLinkUps = linkUps + 1;
    if (c == ControlClick::LostAsTheWindowFetches) {
        probe->beforeSend = [this](const Bytes& payload) {
            if (payload == Bytes{0x03, DeviceControlDialog::kContrastId}) emu::UnplugAfterFrames(device, 1);
        };
    } else {
        emu::Unplug(device);
        ASSERT_TRUE(LinkMarkedDown());
    }
    Click(D::ID_BUTTON7);  // on: the window has not heard of the loss
    probe->beforeSend = nullptr;
    if (c == ControlClick::MeetsItGone_GivenUp) {
        testsupport::PumpFor(20);
        LookAtButtons("wait given up");
        ReplugAndAnnounce();
    }
    ASSERT_TRUE(WaitUntilIdle());
    testsupport::PumpFor(20);  // a window that opened now would be no test's: it fails the test

    EXPECT_GT(looks, 0);
    EXPECT_EQ(onWhileAway, std::vector<std::string>{});
    EXPECT_EQ(waitWindows, waitsBefore + 1);
    const std::vector<Bytes> sent = Sent();
    // The request the device took as it went (it never confirmed it) is the
    // only one; the device that came back gets none.
    const auto requests = std::count_if(sent.begin(), sent.end(), [](const Bytes& p) { return p[0] == 0x03; });
    EXPECT_EQ(requests, c == ControlClick::LostAsTheWindowFetches ? 1 : 0);
    EXPECT_TRUE(Enabled(D::ID_BUTTON7));

    // Once the device is back, "Device control" opens the window.
    bool opened = false;
    testsupport::ExpectModal(Answer(wxID_CANCEL, [&opened](wxDialog* dialog) {
        opened = dynamic_cast<DeviceControlDialog*>(dialog) != nullptr;
    }));
    Click(D::ID_BUTTON7);
    EXPECT_TRUE(opened);
}

INSTANTIATE_TEST_SUITE_P(AsTheDeviceGoes, DeviceControlClick,
                         ::testing::Values(ControlClick::MeetsItGone, ControlClick::MeetsItGone_GivenUp,
                                           ControlClick::LostAsTheWindowFetches),
                         [](const ::testing::TestParamInfo<ControlClick>& info) { return NameOf(info.param); });

// A read that asks again for missing information first: the device goes
// while the box that names what is still missing is open, and the user
// gives up the wait window. The wait is not offered again for the same
// absence when the box is closed; once the device is back one box says that
// the read did not start.
TEST_F(DeviceAway, AWaitGivenUpIsNotOfferedAgainForTheSameAbsence) {
    Plug(8);
    emu::SetInfoAnswer(device, 0x0E, {});
    testsupport::ExpectModal(settingsrig::MissingInformationBox(wxS("IMEI")));
    OpenReady(8);
    const std::size_t accessRequests = probe->accessRequestPolls.size();
    const int waitsBefore = waitWindows;
    testsupport::ModalAnswer missing = settingsrig::MissingInformationBox(wxS("IMEI"));
    missing.inspect = [inspect = missing.inspect, this](wxDialog* dialog) {
        inspect(dialog);
        NextWaits({true, true});
        UnplugAndWait();
        LookAtButtons("information box open");
    };
    testsupport::ExpectModal(missing);
    testsupport::ExpectModal(BoxThen(settingsrig::NotStartedBox(false), false, false));
    Click(D::ID_BUTTON5);
    ASSERT_TRUE(testsupport::PumpUntil([this] { return testsupport::PendingModalAnswers() == 1 && looks > 0; }));
    testsupport::PumpFor(20);
    LookAtButtons("box closed");
    EXPECT_EQ(waitWindows, waitsBefore + 1) << "the wait the user gave up came back";

    settingsrig::AnswerEveryInformationQuery(device);
    ReplugAndAnnounce();
    ASSERT_TRUE(WaitUntilIdle());
    ASSERT_TRUE(testsupport::PumpUntil([] { return testsupport::PendingModalAnswers() == 0; }))
        << "the read that did not start was not said";
    EXPECT_EQ(onWhileAway, std::vector<std::string>{});
    EXPECT_TRUE(saidWhileThere);
    EXPECT_EQ(probe->accessRequestPolls.size(), accessRequests) << "the read started after all";
    EXPECT_TRUE(Enabled(D::ID_BUTTON5));
}

}  // namespace
