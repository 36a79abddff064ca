// The environment profile dialog: labels, what OK stores and keeps, the tone
// row, and the tone played on an emulated device, "Play" following its link.
#include "device_dialog_rig.h"

#include "listdialogs/EnvironmentDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/spinctrl.h>

namespace {

using dialogrig::Bytes;

// Checks EnvironmentDialog against a four-byte profile record that sits in the image of a model.
// Open writes the wanted bytes straight into that record, builds the dialog on it and calls
// Prepare, so a test starts from controls filled with known values. The test then changes
// controls, clicks OK, Cancel or Play, and compares the record, the return code or the packets the
// emulated device received. FileModel or DeviceModel has to run before Open, because the record
// comes from the current model, and a test that swaps models drops the dialog first.
class EnvironmentDialogTest : public dialogrig::DeviceDialogTest {
protected:
    EnvironmentDialog& Open(int index, EnvironmentRecord stored) {
        record = Model().Image().Entry<EnvironmentRecord>(157, index);
        EXPECT_NE(record, nullptr);
        *record = stored;
        dialog.reset(new EnvironmentDialog(owner, Model(), record, index));
        dialog->Prepare();
        return *dialog;
    }
    static Bytes BytesOf(const EnvironmentRecord& r) { return {r.earp_volume, r.tone_volume, r.flags, r.tone}; }
    void TearDown() override {
        // The dialog was built on the owner window and the model, both of which the base TearDown
        // gives up, so it has to go before them.
        dialog.reset();
        dialogrig::DeviceDialogTest::TearDown();
    }

    // Points into the model's image and is not owned; a new model leaves it stale until the next
    // Open.
    EnvironmentRecord* record = nullptr;
    std::unique_ptr<EnvironmentDialog> dialog;
};

// The flag bits can be read off the cases: 0x01 is vibra, 0x02 light and 0x08 the mute button
// tone, so 0x0B turns on all three. Tones count from 0 but are named from 1 (5 reads Tone_6), 0xFF
// reads OFF, and 12 has no name and appears as its number. Profile 0 gets no tone part at all.
TEST_F(EnvironmentDialogTest, LabelsNameTheProfileVolumesFlagsAndTone) {
    FileModel(ModelId::qdm04);
    struct Case {
        int index;
        EnvironmentRecord record;
        bool mutePresent;
        const char* label;
    } cases[] = {
        {2, {3, 4, 0x01, 5}, true,
         "SOS key: Earpiece Volume = 3, Tone Volume = 4, Light Mode = OFF, Vibra Mode = ON, Mute button tone = OFF, "
         "Tone = Tone_6"},
        {0, {2, 2, 0x02, 0xFF}, false, "Normal: Earpiece Volume = 2, Tone Volume = 2, Light Mode = ON, Vibra Mode = OFF"},
        {3, {0, 5, 0x0B, 0xFF}, true,
         "QUIB Button SRD wireless alarm: Earpiece Volume = 0, Tone Volume = 5, Light Mode = ON, Vibra Mode = ON, "
         "Mute button tone = ON, Tone = OFF"},
        {6, {9, 200, 0x00, 12}, false,
         "Alarm ripcord: Earpiece Volume = 9, Tone Volume = 200, Light Mode = OFF, Vibra Mode = OFF, Tone = 12"},
    };
    for (const Case& c : cases) {
        // The cases share one model, so a mark left by one case would add the mute part to the
        // label of the next.
        Model().ClearSettingMarks();
        // The mark is on entry 0 while the labels are for profiles 2 and 3: one received entry of
        // setting 187 brings in the mute part for them too.
        if (c.mutePresent) Model().MarkSettingReceived(187, 0);
        Open(c.index, c.record);
        EXPECT_EQ(dialog->BuildLabel(Model()), wxString::FromUTF8(c.label)) << c.index;
    }
}

TEST_F(EnvironmentDialogTest, OkWithoutAChangeStoresNothing) {
    FileModel(ModelId::qdm04_92);
    Open(2, {3, 4, 0x01, 5});
    EXPECT_EQ(dialog->Title(), wxS("Environment \"SOS key\""));
    dialog->ClickOk();
    // wxID_UNDO is how this dialog reports an OK that changed nothing.
    EXPECT_EQ(dialog->GetReturnCode(), wxID_UNDO);
    EXPECT_EQ(BytesOf(*record), Bytes({3, 4, 0x01, 5}));
}

TEST_F(EnvironmentDialogTest, OkStoresTheChangedValuesAndKeepsTheOtherFlagBits) {
    FileModel(ModelId::qdm04_92);
    Open(4, {1, 1, 0xF4, 3});
    dialog->EarpieceControl()->SetValue(5);
    dialog->VibraControl()->SetValue(true);
    dialog->ToneControl()->SetSelection(11);
    dialog->ClickOk();
    EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
    // Vibra sets bit 0, so 0xF4 becomes 0xF5; bit 2 and bits 4 to 7, which have no control here,
    // come through as stored.
    EXPECT_EQ(BytesOf(*record), Bytes({5, 1, 0xF5, 11}));
}

TEST_F(EnvironmentDialogTest, ProfilesWithoutAToneKeepTheStoredTone) {
    FileModel(ModelId::qdm03);
    // Profiles 0 and 1 have no tone row even with a real tone stored, so OK must leave the 4
    // alone.
    for (int index : {0, 1}) {
        Open(index, {2, 2, 0x00, 4});
        EXPECT_FALSE(dialog->HasToneRow());
        dialog->ClickOk();
        EXPECT_EQ(dialog->GetReturnCode(), wxID_UNDO) << index;
        EXPECT_EQ(record->tone, 4) << index;
    }
    // From profile 2 a profile stored without a tone offers none either.
    Open(2, {2, 2, 0x00, 0xFF});
    EXPECT_FALSE(dialog->HasToneRow());
    dialog->LightControl()->SetValue(true);
    dialog->ClickOk();
    EXPECT_EQ(BytesOf(*record), Bytes({2, 2, 0x02, 0xFF}));
}

// If OK wrote back whatever the volume fields hold, a field with a smaller range would replace the
// stored 9 and 7 as soon as the light was changed.
TEST_F(EnvironmentDialogTest, AVolumeTheFieldCannotShowSurvivesAnUnrelatedChange) {
    FileModel(ModelId::qdm05_94);
    Open(5, {9, 7, 0x00, 1});
    dialog->LightControl()->SetValue(true);
    dialog->ClickOk();
    EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
    EXPECT_EQ(BytesOf(*record), Bytes({9, 7, 0x02, 1}));
}

TEST_F(EnvironmentDialogTest, EveryShowingReloadsTheTone) {
    FileModel(ModelId::qdm04_93);
    Open(3, {1, 1, 0x00, 2});
    dialog->ToneControl()->SetSelection(7);
    dialog->ClickCancel();
    EXPECT_EQ(dialog->GetReturnCode(), wxID_CANCEL);
    EXPECT_EQ(record->tone, 2);
    // The same dialog object is shown again, so without a reload the cancelled choice 7 would
    // still be selected and the next OK would store it.
    dialog->Prepare();
    EXPECT_EQ(dialog->ToneControl()->GetSelection(), 2);
    dialog->ClickOk();
    EXPECT_EQ(dialog->GetReturnCode(), wxID_UNDO);
}

TEST_F(EnvironmentDialogTest, TheMuteBoxAndItsMarkFollowTheModel) {
    FileModel(ModelId::qdm03);
    Open(2, {0, 0, 0x08, 0});
    EXPECT_FALSE(dialog->HasMuteBox());
    EXPECT_EQ(dialog->MarkedSettings(), std::vector<int>({157, 159}));
    dialog->ClickOk();
    EXPECT_EQ(record->flags, 0x08) << "the hidden box writes bit 3 back as it was";

    // The dialog was built on the model that FileModel is about to replace.
    dialog.reset();
    FileModel(ModelId::qdm04);
    Model().MarkSettingReceived(187, 2);
    Open(2, {0, 0, 0x08, 0});
    EXPECT_TRUE(dialog->HasMuteBox());
    EXPECT_EQ(dialog->MarkedSettings(), std::vector<int>({157, 159, 187}));
    dialog->MuteControl()->SetValue(false);
    dialog->ClickOk();
    // With the box shown, clearing it takes 0x08 out of the flags, where the hidden box above left
    // it in.
    EXPECT_EQ(record->flags, 0x00);

    // A 04-family device that never reported setting 187 is not sent it.
    dialog.reset();
    FileModel(ModelId::qdm04_92);
    Open(2, {0, 0, 0x08, 0});
    EXPECT_FALSE(dialog->HasMuteBox());
    EXPECT_EQ(dialog->MarkedSettings(), std::vector<int>({157, 159}));
    dialog->ClickOk();
    EXPECT_EQ(record->flags, 0x08);
}

TEST_F(EnvironmentDialogTest, PlayIsOfferedOnlyWithADevice) {
    FileModel(ModelId::qdm04_92);
    Open(2, {0, 0, 0, 3});
    EXPECT_TRUE(dialog->HasToneRow());
    EXPECT_FALSE(dialog->HasPlayButton());
}

TEST_F(EnvironmentDialogTest, PlayPlaysTheChosenToneOnTheDevice) {
    DeviceModel(ModelId::qdm04_92);
    Open(2, {0, 0, 0, 3});
    ASSERT_TRUE(dialog->HasPlayButton());
    dialog->ToneControl()->SetSelection(5);
    dialog->ToneVolumeControl()->SetValue(4);
    dialog->ClickPlay();
    // The last two bytes are the tone and volume chosen in the controls, 5 and 4, not the stored 3
    // and 0.
    EXPECT_EQ(Sent(), Bytes({0x20, 0x05, 5, 4}));
    dialog->ClickCancel();
    EXPECT_EQ(BytesOf(*record), Bytes({0, 0, 0, 3})) << "playing stores nothing";
}

TEST_F(EnvironmentDialogTest, PlayFollowsTheDeviceBothWays) {
    DeviceModel(ModelId::qdm04);
    // The tree was built while the device was away (the wait window given
    // up): "Play" is there all the same, off until the device is back.
    emu::Unplug(device);
    // The model learns of the unplugging through events, so they are pumped until it reports the
    // link down.
    ASSERT_TRUE(testsupport::PumpUntil([this] { return !Model().IsConnected(); }));
    Open(3, {0, 0, 0, 1});
    dialog->Show();  // as in its modal loop: the toolkit updates its buttons when idle
    ASSERT_TRUE(dialog->HasPlayButton());
    // This one pointer is used through all the link changes below: the dialog switches its button
    // on and off and does not make a new one.
    wxButton* play = dialog->PlayButton();
    EXPECT_FALSE(play->IsEnabled());
    dialog->ClickPlay();  // a click that reaches it all the same
    EXPECT_TRUE(emu::ReceivedPackets(device).empty());

    const auto bringBack = [this] {
        emu::Replug(device);
        Model().RequestDeviceSearch();  // as the arrival notice does
    };
    bringBack();
    ASSERT_TRUE(testsupport::PumpUntil([play] { return play->IsEnabled(); }));
    dialog->ToneControl()->SetSelection(2);
    dialog->ToneVolumeControl()->SetValue(5);
    testsupport::Press(play);
    // Comparing the whole list also shows that the click made while the device was away was not
    // queued and sent on its return.
    EXPECT_EQ(emu::ReceivedPackets(device), std::vector<Bytes>({{0x20, 0x05, 2, 5}}));

    // Away again while the dialog is open: off, and nothing is sent.
    emu::Unplug(device);
    ASSERT_TRUE(testsupport::PumpUntil([play] { return !play->IsEnabled(); }));
    dialog->ClickPlay();
    // The count stays at the one packet from before the unplugging.
    EXPECT_EQ(emu::ReceivedPackets(device).size(), 1u);
    bringBack();
    ASSERT_TRUE(testsupport::PumpUntil([play] { return play->IsEnabled(); }));
    testsupport::Press(play);
    EXPECT_EQ(emu::ReceivedPackets(device).size(), 2u);
    dialog->ClickCancel();
    EXPECT_EQ(BytesOf(*record), Bytes({0, 0, 0, 1}));
}

}  // namespace
