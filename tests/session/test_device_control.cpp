// The device-control window and the password-change window against an
// emulated device.
#include "EmulatedEntry.h"
#include "test_transfer_rig.h"

#include "common/LimitedText.h"
#include "session/DeviceControlDialog.h"
#include "session/PassWordChangeDialog.h"

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <cstring>

namespace {

using sessionrig::Answer;
using sessionrig::Bytes;
using sessionrig::Click;
using sessionrig::ExpectBox;

using testsupport::NameField;

// What a password change without the device's verdict says.
const wxString kNoVerdict = wxS(
    "The device did not answer the password change: it may have kept its old password or taken the new one.\n"
    "The password that \"Read from device\" takes is the one the device has; \"Set password\" in \"Device "
    "control\" changes it again.");

class DeviceControlTest : public sessionrig::DeviceRigTest {
protected:
    void SetUp() override {
        DeviceControlDialog::defaultTiming.previewDelayMs = 1;
        DeviceControlDialog::defaultTiming.fetchPauseMs = 1000;  // long enough for both answers on a loaded machine
        DeviceControlDialog::defaultTiming.passwordAnswerWaitMs = 2000;
    }
    void TearDown() override {
        DeviceControlDialog::defaultTiming = DeviceControlDialog::Timing();
        sessionrig::DeviceRigTest::TearDown();
    }
    // A device named "Alpha" with contrast `contrast`.
    void OpenNamed(std::uint8_t contrast = 40, const std::string& password = std::string()) {
        emu::DeviceConfig config;
        config.password = password;
        Open(config);
        emu::SetScalar(device, 3, NameField("Alpha"));
        emu::SetScalar(device, 127, Bytes{contrast});
    }
    // A device-control window of the owner (it goes with it) that keeps what
    // it says in `notices`, and whose waits for the device to leave would
    // hold a test past its time-out.
    DeviceControlDialog* ControlWindow() {
        notices.clear();
        auto* dialog = new DeviceControlDialog(owner, model.get());
        dialog->onCutShort = [this](const wxString& notice) { notices.push_back(notice); };
        dialog->GetTiming().linkDropPolls = 1;
        dialog->GetTiming().linkDropPollMs = 600000;
        return dialog;
    }
    std::vector<wxString> notices;
    std::vector<int> WrittenIds() const {
        std::vector<int> ids;
        for (const auto& w : Writes()) ids.push_back(w.first);
        return ids;
    }
    bool SentPasswordChange() const {
        for (const Bytes& p : Sent())
            if (p.size() >= 2 && p[0] == 0x2C && p[1] == 0xCC) return true;
        return false;
    }
};

TEST_F(DeviceControlTest, OkWritesOnlyWhatTheUserChanged) {
    struct Case {
        const char* what;
        const char* name;
        int contrast;
        std::vector<int> written;
    } cases[] = {
        {"nothing changed", "Alpha", 40, {}},
        {"name", "Beta", 40, {3}},
        {"contrast", "Alpha", 70, {127}},
        {"both", "Beta", 70, {3, 127}},
    };
    OpenNamed();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        emu::SetScalar(device, 3, NameField("Alpha"));
        emu::SetScalar(device, 127, Bytes{40});
        DeviceControlDialog dialog(owner, model.get());
        dialog.FetchAndShowValues();
        EXPECT_EQ(dialog.GetNameField()->GetValue(), wxS("Alpha")) << "fetched from the device";
        EXPECT_EQ(dialog.GetSlider()->GetValue(), 40);
        dialog.GetNameField()->ChangeValue(wxString::FromUTF8(c.name));
        dialog.GetSlider()->SetValue(c.contrast);
        emu::ClearReceivedPackets(device);
        Click(dialog, DeviceControlDialog::ID_BUTTON3);
        EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
        EXPECT_EQ(WrittenIds(), c.written);
        EXPECT_EQ(model->GetDeviceName(), wxString::FromUTF8(c.name));
        EXPECT_EQ(model->GetContrast(), c.contrast);
    }
    // What reached the device for the last case.
    Bytes value;
    ASSERT_TRUE(emu::GetScalar(device, 127, value));
    EXPECT_EQ(value, Bytes{70});
    ASSERT_TRUE(emu::GetScalar(device, 3, value));
    EXPECT_EQ(value, NameField("Beta"));
}

TEST_F(DeviceControlTest, ANameFillingTheDevicesWholeFieldShowsAndStaysUnchanged) {
    OpenNamed();
    emu::SetScalar(device, 3, NameField("ABCDEFGHIJKLMNOP"));  // 16 characters, no terminator
    DeviceControlDialog dialog(owner, model.get());
    dialog.FetchAndShowValues();
    EXPECT_EQ(dialog.GetNameField()->GetValue(), wxS("ABCDEFGHIJKLMNOP"));
    emu::ClearReceivedPackets(device);
    Click(dialog, DeviceControlDialog::ID_BUTTON3);
    EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
    EXPECT_TRUE(Writes().empty()) << "OK without an edit writes nothing";
    EXPECT_EQ(model->GetDeviceName(), wxS("ABCDEFGHIJKLMNOP"));
}

// A length-limited field shows a stored value whole, whatever its length.
TEST_F(DeviceControlTest, LimitedFieldsShowStoredValuesWhole) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("fields"));
    auto* field = new wxTextCtrl(frame, wxID_ANY);
    const struct {
        unsigned long limit;
        const char* value;
    } cases[] = {{15, "Alpha"}, {15, "ABCDEFGHIJKLMNO"}, {15, "ABCDEFGHIJKLMNOP"}, {4, "0123456789"}, {15, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        field->SetMaxLength(c.limit);  // as a field built with its limit is
        EXPECT_EQ(ShowLimitedText(*field, wxString::FromUTF8(c.value), c.limit), wxString::FromUTF8(c.value));
        EXPECT_EQ(field->GetValue(), wxString::FromUTF8(c.value));
    }
    frame->Destroy();
}

TEST_F(DeviceControlTest, AContrastAboveTheScaleIsNotWrittenBackUntouched) {
    OpenNamed(150);
    DeviceControlDialog dialog(owner, model.get());
    dialog.FetchAndShowValues();
    EXPECT_EQ(dialog.GetSlider()->GetValue(), 100);
    Click(dialog, DeviceControlDialog::ID_BUTTON3);
    EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
    EXPECT_TRUE(Writes().empty());
    EXPECT_EQ(model->GetContrast(), 150);
}

TEST_F(DeviceControlTest, ANameTheDeviceCannotHoldIsRefusedUnsent) {
    OpenNamed();
    DeviceControlDialog dialog(owner, model.get());
    dialog.FetchAndShowValues();
    dialog.GetNameField()->ChangeValue(wxString::FromUTF8("\xe2\x82\xac" "uro"));
    dialog.GetSlider()->SetValue(60);
    emu::ClearReceivedPackets(device);
    testsupport::ExpectModal(
        ExpectBox(_("The device name holds characters that the device cannot store."), _("Error!")));
    Click(dialog, DeviceControlDialog::ID_BUTTON3);
    EXPECT_EQ(dialog.GetReturnCode(), 0) << "the window stays open";
    EXPECT_TRUE(Writes().empty()) << "neither the name nor the contrast is sent";
    EXPECT_EQ(model->GetDeviceName(), wxS("Alpha"));
    EXPECT_EQ(model->GetContrast(), 40);
}

TEST_F(DeviceControlTest, CancelKeepsThePreviewButWritesNothing) {
    OpenNamed();
    DeviceControlDialog dialog(owner, model.get());
    dialog.FetchAndShowValues();
    emu::ClearReceivedPackets(device);
    dialog.GetSlider()->SetValue(80);
    wxScrollEvent moved(wxEVT_SCROLL_THUMBTRACK, DeviceControlDialog::ID_SLIDER1, 80);
    moved.SetEventObject(dialog.GetSlider());
    dialog.GetSlider()->GetEventHandler()->ProcessEvent(moved);
    EXPECT_TRUE(testsupport::PumpUntil([&] {
        for (const Bytes& p : Sent())
            if (p == Bytes{0x29, 80}) return true;
        return false;
    })) << "the preview goes out once the slider rests";
    Click(dialog, DeviceControlDialog::ID_BUTTON4);
    EXPECT_EQ(dialog.GetReturnCode(), wxID_CANCEL);
    EXPECT_TRUE(Writes().empty());
    EXPECT_EQ(model->GetContrast(), 40);
}

TEST_F(DeviceControlTest, RebootAndResetAskFirstThenWaitForTheDeviceToLeave) {
    struct Case {
        const char* what;
        long button;
        const char* question;
        int answer;
        bool silent;  // the device ignores the command and stays on the link
        std::uint8_t command;
    } cases[] = {
        {"reboot", DeviceControlDialog::ID_BUTTON1, "Ok to reboot device?", wxID_OK, false, 0x16},
        {"reset", DeviceControlDialog::ID_BUTTON2, "Click OK to reset all settings to default?", wxID_OK, false, 0x15},
        {"reboot refused", DeviceControlDialog::ID_BUTTON1, "Ok to reboot device?", wxID_CANCEL, false, 0},
        {"reset refused", DeviceControlDialog::ID_BUTTON2, "Click OK to reset all settings to default?", wxID_CANCEL,
         false, 0},
        {"device stays", DeviceControlDialog::ID_BUTTON1, "Ok to reboot device?", wxID_OK, true, 0x16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            OpenNamed();
            DeviceControlDialog dialog(owner, model.get());
            const std::uint32_t lossesBefore = model->LinkLosses();
            if (c.silent) {
                emu::SetSilent(device, true);
                model->ackWaitMs = 20;
                // Nobody waits for a device that did not confirm: a wait
                // would hold the test past its time-out.
                dialog.GetTiming().linkDropPolls = 1;
                dialog.GetTiming().linkDropPollMs = 600000;
            }
            testsupport::ExpectModal(ExpectBox(wxString::FromUTF8(c.question), wxS("Confirm"), c.answer));
            if (c.silent)
                testsupport::ExpectModal(ExpectBox(_("The device did not confirm the reboot: it may not have rebooted.\n"
                                                     "\"Reboot device\" in \"Device control\" reboots it."),
                                                   _("Error!")));
            Click(dialog, c.button);
            const bool done = c.answer == wxID_OK;
            EXPECT_EQ(dialog.GetReturnCode(), done ? wxID_RESET : 0);
            EXPECT_EQ(dialog.GetPanel()->IsEnabled(), !done);
            if (done && !c.silent) {
                ASSERT_FALSE(Sent().empty());
                EXPECT_EQ(Sent().back(), Bytes{c.command});
                // It may be back already, if the worker was held up until then.
                EXPECT_NE(model->LinkLosses(), lossesBefore) << "the window waited until the device left";
            } else if (done) {
                EXPECT_TRUE(model->IsConnected());
            } else {
                EXPECT_TRUE(Sent().empty());
            }
        }
        TearDown();
    }
}

// A restart shorter than a look at the link: the worker loses the device and
// opens it again between two looks, so that no look finds the link down (as
// when a loaded machine holds the worker up until the device is back). The
// wait ends at the first look after the loss all the same, for a reboot and a
// factory reset.
TEST_F(DeviceControlTest, ARestartBetweenTwoLooksEndsTheWaitAtOnce) {
    const struct {
        const char* what;
        long button;
        const char* question;
    } cases[] = {
        {"reboot", DeviceControlDialog::ID_BUTTON1, "Ok to reboot device?"},
        {"reset", DeviceControlDialog::ID_BUTTON2, "Click OK to reset all settings to default?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            emu::DeviceConfig config;
            config.rebootMs = 0;  // back on the bus as soon as it left
            Open(config);
            DeviceControlDialog dialog(owner, model.get());
            const std::uint32_t lossesBefore = model->LinkLosses();
            int pauses = 0;
            dialog.GetTiming().linkDropPolls = 50;
            // The first pause lasts until the device has left and the worker
            // has it open again; a further one would be a look too many.
            dialog.GetTiming().linkDropPause = [&](int) {
                if (pauses++ > 0) return;
                for (int waited = 0; waited < testsupport::kPatienceMs; ++waited) {
                    if (model->LinkLosses() != lossesBefore && model->IsConnected()) return;
                    wxMilliSleep(1);
                }
            };
            testsupport::ExpectModal(ExpectBox(wxString::FromUTF8(c.question), wxS("Confirm")));
            Click(dialog, c.button);
            EXPECT_EQ(dialog.GetReturnCode(), wxID_RESET);
            EXPECT_NE(model->LinkLosses(), lossesBefore) << "the device left";
            EXPECT_TRUE(model->IsConnected()) << "and was back before the window looked again";
            // The first look may come after the restart already (no pause).
            EXPECT_LE(pauses, 1) << "the look after the restart ends the wait";
        }
        TearDown();
    }
}

// ---- password change ----

// Fills the password window's fields (checking that it opened empty) and
// presses "Ok" or "Cancel".
std::function<void(wxDialog*)> TypePasswords(const char* oldPassword, const char* newPassword,
                                             const char* retyped, bool ok = true) {
    return [=](wxDialog* dialog) {
        auto* window = dynamic_cast<PassWordChangeDialog*>(dialog);
        ASSERT_NE(window, nullptr);
        for (wxTextCtrl* field : {window->GetOldField(), window->GetNewField(), window->GetRetypeField()})
            EXPECT_TRUE(field->GetValue().empty()) << "every attempt starts empty";
        window->GetOldField()->ChangeValue(wxString::FromUTF8(oldPassword));
        window->GetNewField()->ChangeValue(wxString::FromUTF8(newPassword));
        window->GetRetypeField()->ChangeValue(wxString::FromUTF8(retyped));
        Click(*window, ok ? PassWordChangeDialog::ID_BUTTON2 : PassWordChangeDialog::ID_BUTTON1);
    };
}

TEST_F(DeviceControlTest, PasswordChangeWaitsForTheDevicesVerdict) {
    OpenNamed(40, "secret");
    DeviceControlDialog dialog(owner, model.get());
    testsupport::ExpectModal(Answer(wxID_OK, TypePasswords("secret", "fresh", "fresh")));
    testsupport::ExpectModal(ExpectBox(_("Password changed successfully"), _("Ok!")));
    Click(dialog, DeviceControlDialog::ID_BUTTON5);
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    EXPECT_EQ(emu::CurrentPassword(device), "fresh");
    EXPECT_EQ(model->GetSessionState(), kSessionGranted);
    EXPECT_EQ(dialog.GetReturnCode(), 0) << "the device-control window stays open";
}

TEST_F(DeviceControlTest, RefusedOrUnsendablePasswordsLeadToAnotherAttempt) {
    struct Case {
        const char* what;
        const char* oldPassword;
        const char* newPassword;
        wxString message;
        bool sent;
    } cases[] = {
        {"wrong old password", "wrong", "x", _("Password incorrect"), true},
        {"not ISO 8859-1", "secret", "\xe2\x82\xac", _("The password holds characters that the device cannot store."),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            OpenNamed(40, "secret");
            DeviceControlDialog dialog(owner, model.get());
            testsupport::ExpectModal(Answer(wxID_OK, TypePasswords(c.oldPassword, c.newPassword, c.newPassword)));
            testsupport::ExpectModal(ExpectBox(c.message, _("Error!")));
            testsupport::ExpectModal(Answer(wxID_CANCEL, TypePasswords("", "", "", false)));
            Click(dialog, DeviceControlDialog::ID_BUTTON5);
            EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
            EXPECT_EQ(SentPasswordChange(), c.sent);
            EXPECT_EQ(emu::CurrentPassword(device), "secret");
        }
        TearDown();
    }
}

TEST_F(DeviceControlTest, APasswordChangeWithoutAnswerIsReportedAsSuch) {
    OpenNamed(40, "secret");
    DeviceControlDialog dialog(owner, model.get());
    dialog.GetTiming().passwordAnswerWaitMs = 100;
    model->ackWaitMs = 50;
    emu::SetSilent(device, true);
    testsupport::ExpectModal(Answer(wxID_OK, TypePasswords("secret", "fresh", "fresh")));
    testsupport::ExpectModal(ExpectBox(kNoVerdict, _("Error!")));
    Click(dialog, DeviceControlDialog::ID_BUTTON5);
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u) << "no further attempt";
    EXPECT_EQ(model->GetSessionState(), kSessionNone);
}

// A command that the device's loss cuts short (pulled as it takes the
// command's frame, before it confirms it) is said, neither taken for done
// nor blamed on the device: the name and contrast written by "OK", a
// password change, a reboot and a factory reset. A password change for a
// device already away sends nothing, and says so.
TEST_F(DeviceControlTest, ACommandTheDevicesLossCutsShortIsSaid) {
    struct Case {
        const char* what;
        const char* name;  // what "OK" writes (nullptr: another command)
        int contrast;
        long button;       // the command's button (0: "OK")
        const char* notice;
        bool awayBefore = false;  // the device is away, and the model knows it, before the click
    } cases[] = {
        {"name", "Beta", 40, 0,
         "The device was lost while the new device name was written: the device may not have it.\n"
         "\"Device control\" sets it again."},
        {"contrast", "Alpha", 70, 0,
         "The device was lost while the new display contrast was written: the device may not have it.\n"
         "\"Device control\" sets it again."},
        {"name and contrast", "Beta", 70, 0,
         "The device was lost while the new device name and display contrast were written: the device may not "
         "have them.\n\"Device control\" sets them again."},
        {"password", nullptr, 0, DeviceControlDialog::ID_BUTTON5,
         "The device was lost during the password change: it may have kept its old password or taken the new "
         "one.\nThe password that \"Read from device\" takes is the one the device has; \"Set password\" in "
         "\"Device control\" changes it again."},
        {"password, device away", nullptr, 0, DeviceControlDialog::ID_BUTTON5,
         "The device was away when the password change was to be sent: nothing was sent, and the device keeps its "
         "old password.\n\"Set password\" in \"Device control\" changes it.",
         true},
        {"reboot", nullptr, 0, DeviceControlDialog::ID_BUTTON1,
         "The device was lost before it confirmed the reboot: it may not have rebooted.\n"
         "\"Reboot device\" in \"Device control\" reboots it."},
        {"factory reset", nullptr, 0, DeviceControlDialog::ID_BUTTON2,
         "The device was lost before it confirmed the factory reset: its settings may not have been reset.\n"
         "\"Factory reset\" in \"Device control\" resets them."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            OpenNamed(40, "secret");
            DeviceControlDialog dialog(owner, model.get());
            std::vector<wxString> notices;
            dialog.onCutShort = [&notices](const wxString& notice) { notices.push_back(notice); };
            dialog.FetchAndShowValues();
            if (c.name) {
                dialog.GetNameField()->ChangeValue(wxString::FromUTF8(c.name));
                dialog.GetSlider()->SetValue(c.contrast);
            } else if (c.button == DeviceControlDialog::ID_BUTTON5) {
                testsupport::ExpectModal(Answer(wxID_OK, TypePasswords("secret", "fresh", "fresh")));
            } else {
                testsupport::ExpectModal(Answer(wxID_OK));  // "Confirm"
            }
            emu::ClearReceivedPackets(device);
            if (c.awayBefore) {
                emu::Unplug(device);
                ASSERT_TRUE(testsupport::PumpUntil([this] { return !model->IsConnected(); }));
            } else {
                emu::UnplugAfterFrames(device, 1);
            }
            Click(dialog, c.button ? c.button : DeviceControlDialog::ID_BUTTON3);
            EXPECT_EQ(testsupport::PendingModalAnswers(), 0u) << "no box blames the device";
            EXPECT_EQ(notices, std::vector<wxString>{wxString::FromUTF8(c.notice)});
            EXPECT_FALSE(model->IsConnected());
            if (c.awayBefore) {
                EXPECT_FALSE(SentPasswordChange());
                EXPECT_EQ(emu::CurrentPassword(device), "secret");
            }
        }
        TearDown();
    }
}

// A command whose frame the link gave up while the device stayed on it (the
// device never had it): "OK"'s name and contrast, a reboot, a factory reset
// and a password change are said, as a loss is, with what sets them again.
// Nothing waits for a device that did not confirm a reboot or reset.
TEST_F(DeviceControlTest, ACommandTheDeviceDidNotConfirmIsSaid) {
    struct Case {
        const char* what;
        const char* name;  // what "OK" writes (nullptr: another command)
        int contrast;
        long button;       // the command's button (0: "OK")
        int framesLost;    // transmissions the link loses from the click on
        const char* notice;
    } cases[] = {
        {"name", "Beta", 40, 0, 3,
         "The device did not confirm the new device name: it may not have it.\n\"Device control\" sets it again."},
        {"contrast", "Alpha", 70, 0, 3,
         "The device did not confirm the new display contrast: it may not have it.\n"
         "\"Device control\" sets it again."},
        {"name and contrast", "Beta", 70, 0, 6,
         "The device did not confirm the new device name and display contrast: it may not have them.\n"
         "\"Device control\" sets them again."},
        {"reboot", nullptr, 0, DeviceControlDialog::ID_BUTTON1, 3,
         "The device did not confirm the reboot: it may not have rebooted.\n"
         "\"Reboot device\" in \"Device control\" reboots it."},
        {"factory reset", nullptr, 0, DeviceControlDialog::ID_BUTTON2, 3,
         "The device did not confirm the factory reset: its settings may not have been reset.\n"
         "\"Factory reset\" in \"Device control\" resets them."},
        {"password", nullptr, 0, DeviceControlDialog::ID_BUTTON5, 3, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            OpenNamed(40, "secret");
            DeviceControlDialog* dialog = ControlWindow();
            dialog->GetTiming().passwordAnswerWaitMs = 200;
            dialog->FetchAndShowValues();
            if (c.name) {
                dialog->GetNameField()->ChangeValue(wxString::FromUTF8(c.name));
                dialog->GetSlider()->SetValue(c.contrast);
            } else if (c.button == DeviceControlDialog::ID_BUTTON5) {
                testsupport::ExpectModal(Answer(wxID_OK, TypePasswords("secret", "fresh", "fresh")));
            } else {
                testsupport::ExpectModal(Answer(wxID_OK));  // "Confirm"
            }
            emu::ClearReceivedPackets(device);
            emu::DropNextFrames(device, c.framesLost);
            Click(*dialog, c.button ? c.button : DeviceControlDialog::ID_BUTTON3);
            EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
            EXPECT_EQ(notices, std::vector<wxString>{c.notice ? wxString::FromUTF8(c.notice) : kNoVerdict});
            EXPECT_TRUE(model->IsConnected());
            EXPECT_EQ(emu::CurrentPassword(device), "secret");
            Bytes name, contrast;
            ASSERT_TRUE(emu::GetScalar(device, 3, name));
            ASSERT_TRUE(emu::GetScalar(device, 127, contrast));
            EXPECT_EQ(name, NameField("Alpha"));
            EXPECT_EQ(contrast, Bytes{40});
            EXPECT_TRUE(Sent().empty()) << "the device had the command after all";
        }
        TearDown();
    }
}

// A command whose acknowledgement the link lost once is sent again, and the
// device handles it twice. A name or contrast it holds says nothing; a
// password change it took is changed, though it refused the second copy
// (the old password no longer held).
TEST_F(DeviceControlTest, ACommandWhoseAcknowledgementWasLostOnceEndsAsTheDeviceHadIt) {
    struct Case {
        const char* what;
        const char* name;
        int contrast;
    } cases[] = {{"name", "Beta", 40}, {"contrast", "Alpha", 70}, {"password", nullptr, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            OpenNamed(40, "secret");
            DeviceControlDialog* dialog = ControlWindow();
            dialog->FetchAndShowValues();
            if (c.name) {
                dialog->GetNameField()->ChangeValue(wxString::FromUTF8(c.name));
                dialog->GetSlider()->SetValue(c.contrast);
            } else {
                testsupport::ExpectModal(Answer(wxID_OK, TypePasswords("secret", "fresh", "fresh")));
                testsupport::ExpectModal(ExpectBox(_("Password changed successfully"), _("Ok!")));
            }
            emu::SwallowNextAcks(device, 1);
            Click(*dialog, c.name ? DeviceControlDialog::ID_BUTTON3 : DeviceControlDialog::ID_BUTTON5);
            EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
            EXPECT_EQ(notices, std::vector<wxString>{});
            Bytes name, contrast;
            ASSERT_TRUE(emu::GetScalar(device, 3, name));
            ASSERT_TRUE(emu::GetScalar(device, 127, contrast));
            EXPECT_EQ(name, NameField(c.name ? c.name : "Alpha"));
            EXPECT_EQ(contrast, Bytes{static_cast<std::uint8_t>(c.name ? c.contrast : 40)});
            EXPECT_EQ(emu::CurrentPassword(device), c.name ? "secret" : "fresh");
        }
        TearDown();
    }
}

// A password change on a link that damages most of the device's answers and
// loses some acknowledgements: whatever the faults, a change called done is
// one the device took, and one called refused is one it did not; a change
// without a verdict says that either may hold.
TEST_F(DeviceControlTest, APasswordVerdictOnALossyLinkIsTheDevices) {
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        {
            emu::SetSeed(seed);
            OpenNamed(40, "secret");
            DeviceControlDialog* dialog = ControlWindow();
            dialog->GetTiming().passwordAnswerWaitMs = 300;
            emu::FaultRates faults;
            faults.corruptRate = 0.7;
            faults.ackDropRate = 0.3;
            emu::SetFaultRates(device, faults);
            const DeviceControlDialog::PasswordOutcome outcome = dialog->ChangeDevicePassword(wxS("secret"), wxS("fresh"));
            emu::SetFaultRates(device, emu::FaultRates());
            const std::string held = emu::CurrentPassword(device);
            switch (outcome) {
            case DeviceControlDialog::PasswordOutcome::Changed: EXPECT_EQ(held, "fresh"); break;
            case DeviceControlDialog::PasswordOutcome::Refused: EXPECT_EQ(held, "secret"); break;
            case DeviceControlDialog::PasswordOutcome::NoAnswer: break;
            default: ADD_FAILURE() << "outcome " << static_cast<int>(outcome);
            }
        }
        TearDown();
    }
}

TEST(PasswordWindow, AcceptsOnlyMatchingNewPasswords) {
    struct Case {
        const char* newPassword;
        const char* retyped;
        bool accepted;
    } cases[] = {{"", "", true}, {"abc", "abc", true}, {"abc", "ABC", false}, {"abc", "abcd", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newPassword + std::string("/") + c.retyped);
        PassWordChangeDialog window(nullptr);
        EXPECT_EQ(window.GetResult(), wxCANCEL);
        window.GetOldField()->ChangeValue(wxS("old"));
        window.GetNewField()->ChangeValue(wxString::FromUTF8(c.newPassword));
        window.GetRetypeField()->ChangeValue(wxString::FromUTF8(c.retyped));
        if (!c.accepted)
            testsupport::ExpectModal(ExpectBox(_("New passwords do not match"), _("Password error")));
        Click(window, PassWordChangeDialog::ID_BUTTON2);
        EXPECT_EQ(window.GetResult(), c.accepted ? wxOK : wxCANCEL);
        if (!c.accepted) {
            EXPECT_EQ(window.GetRetypeField()->GetValue(), wxString::FromUTF8(c.retyped)) << "fields kept";
            window.GetRetypeField()->ChangeValue(wxString::FromUTF8(c.newPassword));
            Click(window, PassWordChangeDialog::ID_BUTTON2);
            EXPECT_EQ(window.GetResult(), wxOK) << "accepted once corrected";
        }
        wxString oldPassword, newPassword;
        window.GetPasswords(oldPassword, newPassword);
        EXPECT_EQ(oldPassword, wxS("old"));
        EXPECT_EQ(newPassword, wxString::FromUTF8(c.newPassword));
    }
}

TEST(PasswordWindow, FieldsAreMaskedAndClosingCancels) {
    PassWordChangeDialog window(nullptr);
    for (wxTextCtrl* field : {window.GetOldField(), window.GetNewField(), window.GetRetypeField()})
        EXPECT_TRUE(field->HasFlag(wxTE_PASSWORD));
    window.GetNewField()->ChangeValue(wxS("a"));
    window.GetRetypeField()->ChangeValue(wxS("a"));
    window.Close();
    EXPECT_EQ(window.GetResult(), wxCANCEL);
    Click(window, PassWordChangeDialog::ID_BUTTON1);
    EXPECT_EQ(window.GetResult(), wxCANCEL);
}

}  // namespace
