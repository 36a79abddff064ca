// The wireless alarm button dialog: typed ids, unchanged ids, and learning an
// id from an emulated device, also with the device lost while it learns.
#include "device_dialog_rig.h"

#include "listdialogs/WirelessAlertUnitDialog.h"

#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <chrono>
#include <functional>

namespace {

using dialogrig::Bytes;

class WirelessUnitDialogTest : public dialogrig::DeviceDialogTest {
protected:
    WirelessAlertUnitDialog& Open(int index, std::uint16_t stored) {
        unit = Model().Image().Entry<WirelessAlertUnitId>(28, index);
        EXPECT_NE(unit, nullptr);
        unit->Set(stored);
        dialog.reset(new WirelessAlertUnitDialog(owner, unit, static_cast<std::uint16_t>(index), Model()));
        dialog->stopPauseMs = 0;
        dialog->Prepare();
        return *dialog;
    }
    void Type(const wxString& text) { dialog->IdControl()->ChangeValue(text); }
    void TearDown() override {
        dialog.reset();
        dialogrig::DeviceDialogTest::TearDown();
    }

    WirelessAlertUnitId* unit = nullptr;
    std::unique_ptr<WirelessAlertUnitDialog> dialog;
};

TEST(WirelessUnitIdText, OnlyOneHexadecimalNumberOfSixteenBitsPasses) {
    struct Case {
        const char* text;
        bool ok;
        unsigned value;
    } cases[] = {
        {"", true, 0},       {"1a2b", true, 0x1A2B}, {"0x1F", true, 0x1F},  {" 1F", true, 0x1F},
        {"FFFF", true, 0xFFFF}, {"+0X10", true, 0x10}, {"-0", true, 0},     {"0000", true, 0},
        {"12G", false, 0},   {"-", false, 0},        {"-1", false, 0},      {"10000", false, 0},
        {"0x", false, 0},    {"  ", false, 0},       {"1F ", false, 0},     {"FFFFFFFFF", false, 0},
    };
    for (const Case& c : cases) {
        std::uint16_t value = 0xBEEF;
        EXPECT_EQ(WirelessAlertUnitDialog::ParseRadioId(wxString::FromAscii(c.text), value), c.ok) << c.text;
        if (c.ok) { EXPECT_EQ(value, c.value) << c.text; }
    }
}

TEST_F(WirelessUnitDialogTest, ShowsTheStoredIdAndKeepsAnUnchangedOne) {
    FileModel(ModelId::qdm03);
    Open(1, 0);
    EXPECT_EQ(dialog->Title(), wxS("QUIB Button wireless alarm ID(2)"));
    EXPECT_EQ(dialog->IdControl()->GetValue(), wxS("0000"));
    dialog->ClickOk();
    EXPECT_EQ(dialog->GetReturnCode(), wxID_IGNORE);
    EXPECT_EQ(unit->Get(), 0);
}

TEST_F(WirelessUnitDialogTest, StoresATypedIdAndShowsItNextTime) {
    FileModel(ModelId::qdm04_92);
    Open(0, 0x0042);
    Type(wxS("1a2b"));
    dialog->ClickOk();
    EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
    EXPECT_EQ(unit->id[0], 0x2B);
    EXPECT_EQ(unit->id[1], 0x1A);
    dialog->Prepare();
    EXPECT_EQ(dialog->IdControl()->GetValue(), wxS("1A2B"));
    EXPECT_EQ(dialog->BuildLabel(Model()), wxS("Unit 1 :1A2B"));
}

TEST_F(WirelessUnitDialogTest, AnEmptyFieldClearsTheUnit) {
    FileModel(ModelId::qdm01);
    Open(0, 0x1234);
    Type(wxString());
    dialog->ClickOk();
    EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
    EXPECT_EQ(unit->Get(), 0);
    EXPECT_EQ(dialog->BuildLabel(Model()), wxS("Unit 1 : ") + Model().notUsedText);
}

TEST_F(WirelessUnitDialogTest, RefusesWhatIsNoRadioIdAndStaysOpen) {
    FileModel(ModelId::qdm04);
    Open(2, 0x0777);
    // (The field takes four characters, so "10000" cannot be typed; the
    // parser refuses it all the same, see above.)
    for (const char* bad : {"-1", "12G", "-", " "}) {
        Type(wxString::FromAscii(bad));
        dialogrig::DeviceDialogTest::ExpectMessage();
        dialog->ClickOk();
        EXPECT_EQ(testsupport::LastModalMessage(), wxS("Not valid RFId")) << bad;
        EXPECT_EQ(testsupport::LastModalCaption(), wxS("Error!")) << bad;
        EXPECT_EQ(unit->Get(), 0x0777) << bad;
    }
    // Still open: Cancel ends it now, and nothing was stored.
    dialog->ClickCancel();
    EXPECT_EQ(dialog->GetReturnCode(), wxID_CANCEL);
    EXPECT_EQ(unit->Get(), 0x0777);
}

TEST_F(WirelessUnitDialogTest, LearningWithoutADeviceAnswersNoResponse) {
    FileModel(ModelId::qdm04_92);
    Open(0, 0);
    dialogrig::DeviceDialogTest::ExpectMessage();
    dialog->ClickLearn();
    EXPECT_EQ(testsupport::LastModalMessage(), wxS("No response"));
    EXPECT_FALSE(dialog->IsLearning());
    EXPECT_TRUE(dialog->IdControl()->IsEnabled());
}

TEST_F(WirelessUnitDialogTest, LearnsTheIdTheDeviceReports) {
    DeviceModel(ModelId::qdm04_92);
    emu::SetLearnedRadioId(device, 0xBEEF);
    Open(3, 0x0001);
    dialog->ClickLearn();
    EXPECT_TRUE(dialog->IsLearning());
    EXPECT_FALSE(dialog->IdControl()->IsEnabled());
    EXPECT_EQ(dialog->LearnButton()->GetLabel(), wxS("Stop.."));
    ASSERT_TRUE(testsupport::PumpUntil([this] { return !dialog->IsLearning(); }));
    EXPECT_EQ(dialog->IdControl()->GetValue(), wxS("BEEF"));
    EXPECT_TRUE(dialog->IdControl()->IsEnabled());
    EXPECT_EQ(dialog->LearnButton()->GetLabel(), wxS("Get id .."));
    EXPECT_TRUE(WasSent({0x20, 0x03}));
    EXPECT_EQ(Sent(), Bytes({0x20, 0x00}));
    EXPECT_EQ(unit->Get(), 0x0001) << "a learnt id is stored on OK only";
    dialog->ClickOk();
    EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
    EXPECT_EQ(unit->Get(), 0xBEEF);
}

TEST_F(WirelessUnitDialogTest, CancelWhileLearningStopsTheDevice) {
    DeviceModel(ModelId::qdm03);
    emu::SetLearnedRadioId(device, -1);
    Open(0, 0x0100);
    dialog->ClickLearn();
    ASSERT_TRUE(dialog->IsLearning());
    Type(wxS("2222"));
    dialog->Close();  // the close box
    EXPECT_EQ(dialog->GetReturnCode(), wxID_CANCEL);
    EXPECT_FALSE(dialog->IsLearning());
    EXPECT_EQ(Sent(), Bytes({0x20, 0x00}));
    EXPECT_EQ(unit->Get(), 0x0100);
    // A late tick of the poll does nothing.
    dialog->PollLearnt();
    EXPECT_EQ(unit->Get(), 0x0100);
}

TEST_F(WirelessUnitDialogTest, OkWhileLearningStopsTheDeviceAndStoresTheField) {
    DeviceModel(ModelId::qdm05_94);
    emu::SetLearnedRadioId(device, -1);
    Open(4, 0);
    dialog->ClickLearn();
    ASSERT_TRUE(dialog->IsLearning());
    Type(wxS("00AB"));
    dialog->ClickOk();
    EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
    EXPECT_EQ(Sent(), Bytes({0x20, 0x00}));
    EXPECT_EQ(unit->Get(), 0x00AB);
}

TEST_F(WirelessUnitDialogTest, GetIdFollowsTheDeviceBothWays) {
    DeviceModel(ModelId::qdm04_92);
    emu::SetLearnedRadioId(device, 0xBEEF);
    const auto bringBack = [this] {
        emu::Replug(device);
        Model().RequestDeviceSearch();  // as the arrival notice does
    };
    // Opened while the device is away (the wait window given up): "Get id .."
    // is off until the device is back.
    emu::Unplug(device);
    ASSERT_TRUE(testsupport::PumpUntil([this] { return !Model().IsConnected(); }));
    Open(0, 0x0042);
    dialog->Show();  // as in its modal loop: the toolkit updates its buttons when idle
    wxButton* learn = dialog->LearnButton();
    EXPECT_FALSE(learn->IsEnabled());
    dialog->ClickLearn();  // a click that reaches it all the same: no box, nothing sent
    EXPECT_FALSE(dialog->IsLearning());
    EXPECT_TRUE(emu::ReceivedPackets(device).empty());

    bringBack();
    ASSERT_TRUE(testsupport::PumpUntil([learn] { return learn->IsEnabled(); }));
    testsupport::Press(learn);
    ASSERT_TRUE(testsupport::PumpUntil([this] { return !dialog->IsLearning(); }));
    EXPECT_EQ(dialog->IdControl()->GetValue(), wxS("BEEF"));
    const std::size_t sent = emu::ReceivedPackets(device).size();

    // Away again while the dialog is open: off, and nothing is sent.
    emu::Unplug(device);
    ASSERT_TRUE(testsupport::PumpUntil([learn] { return !learn->IsEnabled(); }));
    dialog->ClickLearn();
    EXPECT_FALSE(dialog->IsLearning());
    EXPECT_EQ(emu::ReceivedPackets(device).size(), sent);
    bringBack();
    ASSERT_TRUE(testsupport::PumpUntil([learn] { return learn->IsEnabled(); }));
    EXPECT_EQ(learn->GetLabel(), wxS("Get id .."));
    dialog->ClickCancel();
}

// --- the device lost while it learns ---

const wxString kLossText = wxS(
    "The device was lost while it was learning the radio id: no id was learned.\n"
    "\"Get id ..\" starts the learning again.");

// The box that says learning ended with the device's loss.
void ExpectLossBox() {
    testsupport::ExpectModal(testsupport::Answer(wxID_OK, [](wxDialog* shown) {
        auto* box = dynamic_cast<wxMessageDialog*>(shown);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetTitle(), wxS("Error!"));
        EXPECT_EQ(box->GetMessage(), kLossText);
    }));
}

// Waits for `done` without dispatching a single event, so that neither the
// dialog's poll nor anything else of the window can look meanwhile.
bool WaitWithoutLooking(const std::function<bool()>& done) {
    const auto start = std::chrono::steady_clock::now();
    while (!done()) {
        if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(testsupport::kPatienceMs))
            return false;
        wxMilliSleep(1);
    }
    return true;
}

class LearningLossTest : public WirelessUnitDialogTest {
protected:
    // The dialog learning on an emulated device that reports no id.
    void StartLearning(ModelId id, int index, std::uint16_t stored) {
        DeviceModel(id);
        emu::SetLearnedRadioId(device, -1);
        Open(index, stored);
        dialog->ClickLearn();
        ASSERT_TRUE(dialog->IsLearning());
        emu::ClearReceivedPackets(device);
    }
    void BringBack() {
        emu::Replug(device);
        Model().RequestDeviceSearch();  // as the wait window's arrival notice does
    }
    // Learning shows as ended: "Get id .." and an id field to type in.
    void ExpectIdle(const wxString& field) {
        EXPECT_FALSE(dialog->IsLearning());
        EXPECT_EQ(dialog->LearnButton()->GetLabel(), wxS("Get id .."));
        EXPECT_TRUE(dialog->IdControl()->IsEnabled());
        EXPECT_EQ(dialog->IdControl()->GetValue(), field);
    }
    std::vector<Bytes> Received() { return emu::ReceivedPackets(device); }
};

TEST_F(LearningLossTest, EndsLearningWhenTheDeviceWasBackBeforeTheWindowLooked) {
    // The poll's tick or the "Stop.." button looks first; either way the
    // loss count tells, and the device, back now, is told to stop.
    for (const bool buttonLooks : {false, true}) {
        SCOPED_TRACE(buttonLooks ? "Stop.." : "poll");
        StartLearning(ModelId::qdm04, 1, 0x0300);
        const std::uint32_t losses = Model().LinkLosses();
        emu::Unplug(device);
        ASSERT_TRUE(WaitWithoutLooking([&] { return Model().LinkLosses() != losses; }));
        BringBack();
        ASSERT_TRUE(WaitWithoutLooking([&] { return Model().IsConnected(); }));
        ASSERT_TRUE(dialog->IsLearning()) << "nothing looked yet";

        ExpectLossBox();
        if (buttonLooks)
            dialog->ClickLearn();
        else
            ASSERT_TRUE(testsupport::PumpUntil([&] { return !dialog->IsLearning(); }));
        EXPECT_EQ(testsupport::PendingModalAnswers(), 0u) << "the loss is said";
        ExpectIdle(wxS("0300"));
        EXPECT_EQ(Received(), std::vector<Bytes>({{0x20, 0x00}})) << "stop only, no new start";

        testsupport::PumpFor(300);  // the poll's timer would tick thrice
        EXPECT_FALSE(dialog->IsLearning()) << "nothing starts again on its own";
        dialog->ClickOk();
        EXPECT_EQ(dialog->GetReturnCode(), wxID_IGNORE);
        EXPECT_EQ(unit->Get(), 0x0300);
        EXPECT_EQ(Received().size(), 1u) << "the device took the stop: nothing more to send";
        dialog.reset();
        model.reset();
    }
}

TEST_F(LearningLossTest, ADeviceThatStaysAwayIsSentNothingAndStoppedAsTheDialogEnds) {
    StartLearning(ModelId::qdm03, 0, 0);
    ExpectLossBox();
    emu::Unplug(device);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !dialog->IsLearning(); }));
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    ExpectIdle(wxS("0000"));
    EXPECT_FALSE(Model().IsConnected());
    EXPECT_TRUE(Received().empty()) << "nothing goes to a device that is away";

    // Back while the dialog stays open: nothing starts, nothing is sent.
    BringBack();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return Model().IsConnected(); }));
    testsupport::PumpFor(300);
    EXPECT_FALSE(dialog->IsLearning());
    EXPECT_TRUE(Received().empty());

    // The device may still be learning: the dialog's end stops it.
    dialog->Close();
    EXPECT_EQ(dialog->GetReturnCode(), wxID_CANCEL);
    EXPECT_EQ(Received(), std::vector<Bytes>({{0x20, 0x00}}));
    EXPECT_EQ(unit->Get(), 0);
}

TEST_F(LearningLossTest, ADeviceLostWhileItTakesTheStartCommandIsALossNotNoResponse) {
    DeviceModel(ModelId::qdm04_92);
    emu::SetLearnedRadioId(device, -1);
    Open(3, 0x1234);
    emu::UnplugAfterFrames(device, 1);  // takes the start command, goes before acknowledging it
    ExpectLossBox();
    dialog->ClickLearn();
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    ExpectIdle(wxS("1234"));
    EXPECT_EQ(Received(), std::vector<Bytes>({{0x20, 0x03}}));

    BringBack();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return Model().IsConnected(); }));
    testsupport::PumpFor(200);
    EXPECT_EQ(Received().size(), 1u) << "nothing is sent on its own once back";
    dialog->ClickOk();
    EXPECT_EQ(dialog->GetReturnCode(), wxID_IGNORE);
    EXPECT_EQ(Received().back(), Bytes({0x20, 0x00})) << "the dialog's end stops a device that may be learning";
}

TEST_F(LearningLossTest, TheBoxWaitsUntilTheWaitWindowHasGone) {
    StartLearning(ModelId::qdm04_92, 2, 0x0042);
    emu::Unplug(device);
    // The settings window's wait window stands in front of the dialog while
    // the device is away; it closes itself once the device is back.
    auto* wait = new wxDialog(owner, wxID_ANY, wxS("Waiting for device.."));
    int step = 0;
    const auto start = std::chrono::steady_clock::now();
    wxTimer script;
    script.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(testsupport::kPatienceMs)) {
            ADD_FAILURE() << "stuck at step " << step;
            script.Stop();
            wait->EndModal(wxID_CANCEL);
        } else if (step == 0 && !dialog->IsLearning()) {
            // The poll saw the loss: learning ended, its box waits.
            EXPECT_TRUE(dialog->HasLossToSay());
            EXPECT_EQ(testsupport::PendingModalAnswers(), 1u) << "no box over the wait window";
            BringBack();
            step = 1;
        } else if (step == 1 && Model().IsConnected()) {
            step = 2;
            script.Stop();
            testsupport::PumpFor(150);  // the dialog's idle time, the wait window still in front
            EXPECT_EQ(testsupport::PendingModalAnswers(), 1u);
            wait->EndModal(wxID_OK);
        }
    });
    testsupport::ExpectModal(testsupport::Answer(testsupport::kRunModalForReal));
    ExpectLossBox();
    script.Start(5);
    EXPECT_EQ(wait->ShowModal(), wxID_OK);
    script.Stop();
    wait->Destroy();
    EXPECT_EQ(step, 2);

    ASSERT_TRUE(testsupport::PumpUntil([] { return testsupport::PendingModalAnswers() == 0; }))
        << "the box shows once the wait window has gone";
    EXPECT_FALSE(dialog->HasLossToSay());
    ExpectIdle(wxS("0042"));
    EXPECT_TRUE(Received().empty()) << "the device was away when the loss was seen";
    testsupport::PumpFor(100);
    dialog->ClickCancel();
    EXPECT_EQ(Received(), std::vector<Bytes>({{0x20, 0x00}}));
}

}  // namespace
