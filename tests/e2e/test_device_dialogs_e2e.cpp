// The later tree groups in a settings window on an emulated qdm04_92, end to
// end: read, edit a message server, an environment profile and an internal
// command through their dialogs, learn a wireless button's id from the
// device, write, and find the records in the device.
#include "e2e_fixture.h"

#include "tree/ItemMarks.h"
#include "listdialogs/EnvironmentDialog.h"
#include "listdialogs/InternalRSLPCommandDialog.h"
#include "listdialogs/MessageServerDialog.h"
#include "listdialogs/WirelessAlertUnitDialog.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include <memory>

namespace {

using e2e::Answer;
using e2e::Bytes;
using e2e::kAllGroups;

// Prepares an emulated qdm04_92 that is plugged in and has its hardware code set, but leaves
// opening the window and reading to the test, so both already see that code.
class DeviceDialogsEndToEnd : public e2e::EndToEndTest {
protected:
    void SetUp() override {
        e2e::EndToEndTest::SetUp();
        // A fatal failure inside a helper only returns from the helper; the macro makes SetUp stop
        // here too instead of going on without a device.
        ASSERT_NO_FATAL_FAILURE(PlugModel(ModelId::qdm04_92));
        SetHardwareCode(kAllGroups);
    }
};

TEST_F(DeviceDialogsEndToEnd, EditServerEnvironmentCommandLearnAButtonThenWrite) {
    OpenReady(ModelId::qdm04_92);
    ReadAll();
    ASSERT_TRUE(Model().settingItem[156].IsOk());

    // Message server 1 ("EMG").
    const wxTreeItemId server = EntryItem(156, 1);
    ASSERT_TRUE(server.IsOk());
    // The answer has to be queued before Activate, because the dialog is modal and runs inside
    // that call. Everything in the lambda therefore happens before Activate returns.
    AnswerWith<MessageServerDialogEx>([](MessageServerDialogEx& d) {
        EXPECT_EQ(d.UrlControl()->GetValue(), wxS("server1.example.org"));
        d.UrlControl()->ChangeValue(wxS("emg.example.net"));
        d.PortControl()->SetValue(9100);
        d.ProtocolControl()->SetSelection(1);
        d.BackupControl()->ChangeValue(wxS("+4930555"));
        d.ClickOk();
    });
    Activate(server);
    EXPECT_TRUE(Tree().GetItemText(server).StartsWith(wxS("IP Servers EMG: URL: emg.example.net, Port: 9100, Protocol: Google")));
    EXPECT_TRUE(Tree().GetItemText(server).EndsWith(wxS("Backup number: +4930555")));
    EXPECT_EQ(Tree().GetItemTextColour(server), ModifiedItemColour());
    EXPECT_TRUE(Model().IsSettingPending(156, 1));
    // One dialog marks two settings: the backup number is kept in list 172 under the same entry
    // index as the server in list 156.
    EXPECT_TRUE(Model().IsSettingPending(172, 1));

    // Environment 2 ("SOS key").
    const wxTreeItemId environment = EntryItem(157, 2);
    ASSERT_TRUE(environment.IsOk());
    AnswerWith<EnvironmentDialog>([](EnvironmentDialog& d) {
        d.EarpieceControl()->SetValue(2);
        d.ToneVolumeControl()->SetValue(3);
        d.VibraControl()->SetValue(false);
        // Selections count from zero while the tone names count from one, so 7 is shown as Tone_8
        // and stored as 7.
        d.ToneControl()->SetSelection(7);
        d.ClickOk();
    });
    Activate(environment);
    EXPECT_TRUE(Tree().GetItemText(environment)
                    .StartsWith(wxS("SOS key: Earpiece Volume = 2, Tone Volume = 3, Light Mode = ON, Vibra Mode = OFF")));
    EXPECT_TRUE(Tree().GetItemText(environment).EndsWith(wxS("Tone = Tone_8")));
    EXPECT_TRUE(Model().IsSettingPending(157, 2));
    EXPECT_TRUE(Model().IsSettingPending(159, 0)) << "the tones travel as one value";

    // Internal command 2.
    const wxTreeItemId command = EntryItem(144, 1);
    ASSERT_TRUE(command.IsOk());
    AnswerWith<InternalRSLPCommandDialog>([](InternalRSLPCommandDialog& d) {
        d.ModeControl()->SetSelection(2);
        d.PhoneControl()->ChangeValue(wxS("+4930222"));
        d.CommandControl()->ChangeValue(wxS("!TRG,1"));
        d.ClickOk();
    });
    Activate(command);
    EXPECT_EQ(Tree().GetItemText(command),
              wxS("Internal RSLP command 2: Mode:Post emergency, Phone No.:+4930222, Command: !TRG,1"));
    EXPECT_TRUE(Model().IsSettingPending(144, 1));

    // Wireless button 3: learnt from the device.
    emu::SetLearnedRadioId(device, 0x4D2E);
    const wxTreeItemId unit = EntryItem(28, 2);
    ASSERT_TRUE(unit.IsOk());
    // Declared outside the answer because that lambda returns while learning is still running; the
    // trigger must outlive it to press OK later, with the dialog still open.
    std::unique_ptr<e2e::Trigger> whenLearnt;
    AnswerWith<WirelessAlertUnitDialog>([&whenLearnt](WirelessAlertUnitDialog& d) {
        d.stopPauseMs = 0;
        d.ClickLearn();
        EXPECT_TRUE(d.IsLearning());
        // The id can be checked only once learning has ended, so the first function is the
        // condition waited for and the second reads the field and closes the dialog.
        whenLearnt = std::make_unique<e2e::Trigger>([&d] { return !d.IsLearning(); }, [&d] {
            EXPECT_EQ(d.IdControl()->GetValue(), wxS("4D2E"));
            d.ClickOk();
        });
    });
    Activate(unit);
    EXPECT_EQ(Tree().GetItemText(unit), wxS("Unit 3 :4D2E"));
    EXPECT_TRUE(Model().IsSettingPending(28, 2));
    // A leftover answer would mean that a dialog never opened and that the expectations inside its
    // lambda were silently skipped.
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);

    // Write, and find the records in the device.
    WriteAll();
    EXPECT_FALSE(Model().HasPendingSettings());

    const Bytes stored156 = StoredEntry(156, 1);
    // Stops the test before the fixed offsets below could index past a short record.
    ASSERT_GE(stored156.size(), 69u);
    EXPECT_EQ(stored156[2], 1) << "protocol Google";
    // 9100 is 0x238C, so the bytes are 0x23 and 0x8C: 35 * 256 + 140 = 9100.
    EXPECT_EQ((stored156[3] << 8) | stored156[4], 9100) << "port, high byte first";
    EXPECT_EQ(TextAt(stored156, 9), "emg.example.net");
    EXPECT_EQ(TextAt(StoredEntry(172, 1), 0), "+4930555");

    const Bytes stored157 = StoredEntry(157, 2);
    ASSERT_GE(stored157.size(), 3u);
    EXPECT_EQ(stored157[0], 2);
    EXPECT_EQ(stored157[1], 3);
    EXPECT_EQ(stored157[2], 0x01) << "light on (bit 0), vibra off (bit 1)";
    Bytes tones;
    ASSERT_TRUE(emu::GetScalar(device, 159, tones));
    ASSERT_FALSE(tones.empty());
    EXPECT_EQ(tones[0], 7) << "the tone of environment 2 comes first";

    const Bytes stored144 = StoredEntry(144, 1);
    ASSERT_GE(stored144.size(), 25u);
    // Byte 0 is the mode, the phone number starts at byte 1 and the command at byte 25, which
    // leaves 24 bytes for the number.
    EXPECT_EQ(stored144[0], 2);
    EXPECT_EQ(TextAt(stored144, 1), "+4930222");
    EXPECT_EQ(TextAt(stored144, 25), "!TRG,1");

    const Bytes stored28 = StoredEntry(28, 2);
    ASSERT_GE(stored28.size(), 2u);
    // The id typed as hex text is stored as two binary bytes, high byte first: 4D2E becomes 0x4D,
    // 0x2E.
    EXPECT_EQ(stored28[0], 0x4D);
    EXPECT_EQ(stored28[1], 0x2E);

    // The tree was rebuilt after the write and shows the new records.
    EXPECT_EQ(Tree().GetItemText(EntryItem(28, 2)), wxS("Unit 3 :4D2E"));
    // The item is looked up again because `command` was taken from the tree before the rebuild.
    // Its colour shows that the mark of a pending change went with the write.
    EXPECT_NE(Tree().GetItemTextColour(EntryItem(144, 1)), ModifiedItemColour());
}

}  // namespace
