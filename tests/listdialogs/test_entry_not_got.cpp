// A list entry, or a value shown in an entry's window, that the window has
// not got (a read named it as not arrived, or nothing gave it): every kind of
// entry window shows a line and keeps its controls off, its OK changes and
// marks nothing, and its item reads "not read"; once something gives the
// entry, the window edits it as before.
#include "DialogControls.h"
#include "device_dialog_rig.h"

#include "listdialogs/AssistanceNumberDialogs.h"
#include "listdialogs/EnvironmentDialog.h"
#include "listdialogs/InternalRSLPCommandDialog.h"
#include "listdialogs/MessageServerDialog.h"
#include "listdialogs/QuibSosEventDialog.h"
#include "listdialogs/WhiteListDialog.h"
#include "listdialogs/WirelessAlertUnitDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

using dialogrig::Bytes;

// The shown controls of a window that take input or act, but OK and Cancel.
std::vector<wxWindow*> Controls(wxWindow& top) {
    return testsupport::InputControls(top, true, {ListEntryDialog::ID_OK_BUTTON, ListEntryDialog::ID_CANCEL_BUTTON});
}

bool AllControls(wxWindow& top, bool on) { return testsupport::AllSwitched(Controls(top), on); }

class EntryNotGotTest : public dialogrig::DeviceDialogTest {
protected:
    QuibModel& Open(ModelId id) {
        FileModel(id);
        SetFirmware("KR4B.01.045.0000");
        return Model();
    }
    Bytes Image() { return Bytes(Model().Image().Data(), Model().Image().Data() + Model().Image().Size()); }
    template <class R>
    R* Entry(int list, int index) {
        return Model().Image().Entry<R>(list, index);
    }
};

TEST_F(EntryNotGotTest, EveryKindOfEntryWindowKeepsAnEntryItHasNotGotUntilItIsGiven) {
    using Opener = std::function<ListEntryDialog*()>;
    const struct {
        const char* kind;
        int list, index;
        Opener open;
    } kinds[] = {
        {"SOS event", 24, 1,
         [this] {
             return new QuibSosEventDialog(owner, Model(), Entry<SosEventRecord>(24, 1), 1);
         }},
        {"wireless alarm button", 28, 1,
         [this] {
             return new WirelessAlertUnitDialog(owner, Entry<WirelessAlertUnitId>(28, 1), 1, Model());
         }},
        {"assistance number", 58, 1,
         [this] {
             return new AssistanceNumberDialog(owner, Model(), Entry<AssistanceNumberRecord>(58, 1), 1);
         }},
        {"assistance number with text", 58, 1,
         [this] {
             return new AssNumberExtDialog(owner, Model(), Entry<AssistanceNumberRecord>(58, 1), 1);
         }},
        {"white list", 59, 1,
         [this] { return new WhiteListDialog(owner, Model(), Entry<WhiteListRecord>(59, 1), 1); }},
        {"internal command", 144, 1,
         [this] {
             return new InternalRSLPCommandDialog(owner, Model(), *Entry<InternalCommandRecord>(144, 1), 1);
         }},
        {"message server", 156, 1,
         [this] {
             return new MessageServerDialog(owner, *Entry<MessageServerRecord>(156, 1), 1, Model(), true);
         }},
        {"message server with security", 156, 1,
         [this] {
             return new MessageServerDialogEx(owner, *Entry<MessageServerRecord>(156, 1), 1, Model());
         }},
        {"environment", 157, 2,
         [this] {
             return new EnvironmentDialog(owner, Model(), Entry<EnvironmentRecord>(157, 2), 2);
         }},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        Open(ModelId::qdm04);
        Model().MarkSettingReceived(187, k.index);  // the mute button tone shows
        Model().MarkSettingNotArrived(k.list, k.index);
        const Bytes before = Image();
        std::unique_ptr<ListEntryDialog> dialog(k.open());
        EXPECT_TRUE(dialog->BuildLabel(Model()).EndsWith(wxS(": not read"))) << dialog->BuildLabel(Model());
        dialog->Prepare();
        EXPECT_FALSE(dialog->EntryGot());
        EXPECT_TRUE(dialog->NotGotNote()->IsShown());
        EXPECT_TRUE(AllControls(*dialog, false)) << "every control is off";
        for (wxWindow* control : Controls(*dialog))
            if (auto* text = dynamic_cast<wxTextCtrl*>(control)) text->ChangeValue(wxS("112"));
        dialog->ClickOk();
        EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
        EXPECT_EQ(dialog->GetReturnCode(), wxID_CANCEL) << "OK is Cancel";
        EXPECT_TRUE(dialog->ChangedSettings().empty());
        EXPECT_EQ(Image(), before) << "the record is left as it is";

        // An arrival (or an edit, a load) gives the entry: the next showing edits it.
        Model().MarkSettingArrived(k.list, k.index);
        EXPECT_FALSE(dialog->BuildLabel(Model()).Contains(wxS("not read"))) << dialog->BuildLabel(Model());
        dialog->Prepare();
        EXPECT_TRUE(dialog->EntryGot());
        EXPECT_FALSE(dialog->NotGotNote()->IsShown());
        EXPECT_TRUE(AllControls(*dialog, true)) << "every control is on again";
        testsupport::TypeIntoFirstField(*dialog);
        dialog->ClickOk();
        EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
        EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
        EXPECT_EQ(dialog->ChangedSettings(), std::vector<int>({k.list}));
        EXPECT_NE(Image(), before);
    }
}

// The mute button tone of an environment and the backup number of a server
// are entries of settings of their own (187, 172): while the window has not
// got one, its control is off, a line says why, OK changes the rest and not
// it, and the item reads "not read" for it. So do the environments' tones and
// an assistance number's text and type in the items.
TEST_F(EntryNotGotTest, AValueShownInAnEntryThatTheWindowHasNotGotReadsNotReadAndIsNotEdited) {
    Open(ModelId::qdm04);
    Model().MarkSettingReceived(187, 2);
    Model().MarkSettingNotArrived(187, 2);
    EnvironmentRecord* environment = Entry<EnvironmentRecord>(157, 2);
    *environment = {1, 1, EnvironmentRecord::kMuteButtonToneBit, 3};
    EnvironmentDialog environmentDialog(owner, Model(), environment, 2);
    EXPECT_EQ(environmentDialog.BuildLabel(Model()),
              wxS("SOS key: Earpiece Volume = 1, Tone Volume = 1, Light Mode = OFF, Vibra Mode = OFF, "
                  "Mute button tone = not read, Tone = Tone_4"));
    environmentDialog.Prepare();
    EXPECT_TRUE(environmentDialog.EntryGot());
    EXPECT_FALSE(environmentDialog.CanChangeMute());
    EXPECT_FALSE(environmentDialog.MuteControl()->IsEnabled());
    EXPECT_TRUE(environmentDialog.MuteNote()->IsShown());
    EXPECT_TRUE(environmentDialog.EarpieceControl()->IsEnabled());
    environmentDialog.MuteControl()->SetValue(false);
    environmentDialog.EarpieceControl()->SetValue(4);
    environmentDialog.ClickOk();
    EXPECT_EQ(environmentDialog.ChangedSettings(), std::vector<int>({157}));
    EXPECT_EQ(environment->flags, EnvironmentRecord::kMuteButtonToneBit) << "the mute button tone is kept";
    Model().MarkSettingNotArrived(159, 0);
    EXPECT_TRUE(environmentDialog.BuildLabel(Model()).EndsWith(wxS(", Tone = not read")));
    Model().MarkSettingArrived(187, 2);
    environmentDialog.Prepare();
    EXPECT_TRUE(environmentDialog.MuteControl()->IsEnabled());
    EXPECT_FALSE(environmentDialog.MuteNote()->IsShown());

    Open(ModelId::qdm04_92);
    Model().MarkSettingNotArrived(172, 1);
    MessageServerRecord* server = Entry<MessageServerRecord>(156, 1);
    std::strcpy(server->server_url, "srv.example");
    std::strcpy(server->service_number, "555");
    MessageServerDialogEx serverDialog(owner, *server, 1, Model());
    EXPECT_TRUE(serverDialog.BuildLabel(Model()).EndsWith(wxS(", Backup number: not read")))
        << serverDialog.BuildLabel(Model());
    serverDialog.Prepare();
    EXPECT_FALSE(serverDialog.CanChangeBackup());
    EXPECT_FALSE(serverDialog.BackupControl()->IsEnabled());
    EXPECT_TRUE(serverDialog.BackupNote()->IsShown());
    serverDialog.BackupControl()->ChangeValue(wxS("777"));
    serverDialog.UrlControl()->ChangeValue(wxS("other.example"));
    serverDialog.ClickOk();
    EXPECT_EQ(serverDialog.ChangedSettings(), std::vector<int>({156}));
    EXPECT_STREQ(server->service_number, "555");
    EXPECT_STREQ(server->server_url, "other.example");
    Model().MarkSettingArrived(172, 1);
    serverDialog.Prepare();
    EXPECT_TRUE(serverDialog.BackupControl()->IsEnabled());
    EXPECT_FALSE(serverDialog.BackupNote()->IsShown());

    Model().MarkSettingNotArrived(173, 2);
    AssistanceNumberRecord* assistance = Entry<AssistanceNumberRecord>(58, 2);
    std::strcpy(assistance->smsNumber, "112");
    AssNumberExtDialog assistanceDialog(owner, Model(), assistance, 2);
    EXPECT_EQ(assistanceDialog.BuildLabel(Model()),
              wxS("Assistance Number 3 : Call No:-, SMS No:112, SMS type:not read, Text:not read"));
}

}  // namespace
