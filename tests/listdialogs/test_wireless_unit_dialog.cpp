// The wireless alarm button dialog: typed ids, unchanged ids, and learning an
// id from an emulated device (also with the device gone mid-way).
#include "device_dialog_rig.h"

#include "listdialogs/WirelessAlertUnitDialog.h"

#include <wx/button.h>
#include <wx/textctrl.h>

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

TEST_F(WirelessUnitDialogTest, TheDeviceGoneWhileLearningLeavesTheRecordAlone) {
    DeviceModel(ModelId::qdm04);
    emu::SetLearnedRadioId(device, -1);
    Open(1, 0x0300);
    dialog->ClickLearn();
    ASSERT_TRUE(dialog->IsLearning());
    emu::Unplug(device);
    ASSERT_TRUE(testsupport::PumpUntil([this] { return !Model().IsConnected(); }));
    testsupport::PumpFor(50);  // poll ticks with nothing learnt
    EXPECT_TRUE(dialog->IsLearning());
    dialog->ClickLearn();  // "Stop..": the stop command fails, learning ends all the same
    EXPECT_FALSE(dialog->IsLearning());
    dialog->ClickOk();
    EXPECT_EQ(dialog->GetReturnCode(), wxID_IGNORE);
    EXPECT_EQ(unit->Get(), 0x0300);
}

}  // namespace
