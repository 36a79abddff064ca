// Every text editor takes exactly as many characters as a write carries and
// the device gives back (codec::EditableTextChars): the tree's text prompts,
// the easy-mode texts, every list-entry dialog's text field and the device
// name. The only ones that take fewer are those the user guide names, as
// they always did: a phone number at most 23 characters (16 for the
// amber-alert numbers, all a write of them comes back with), and the GPRS
// texts what qdm04_92 keeps of them (kShorterEditors).
#include "TreeRig.h"
#include "edit_rig.h"
#include "listdialogs/AssistanceNumberDialogs.h"
#include "listdialogs/InternalRSLPCommandDialog.h"
#include "listdialogs/MessageServerDialog.h"
#include "listdialogs/QuibSosEventDialog.h"
#include "listdialogs/WhiteListDialog.h"
#include "codec/Records.h"
#include "codec/SettingTables.h"
#include "device/NumberValidators.h"
#include "session/DeviceControlDialog.h"

#include <gtest/gtest.h>
#include <wx/textctrl.h>

#include <cstddef>
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace editrig;
using models::kAllModels;

std::string Name(ModelId model) { return ModelName(model); }

std::size_t Kept(ModelId model, int field, std::size_t offset) { return codec::EditableTextChars(model, field, offset); }

// The tree rig of a model that decoded its fixture, as after a complete read.
struct ReadRig : treerig::TreeRig {
    explicit ReadRig(ModelId model) : treerig::TreeRig(model) { LoadFixture(); }
    QuibModel& M() { return *model; }
};

// The editors that take fewer characters than a write carries and the
// device gives back, and why.
struct ShorterEditor {
    int id;
    std::size_t chars;  // what the editor takes, in every model
    const char* reason;
};
constexpr ShorterEditor kShorterEditors[] = {
    {45, 24, "the GPRS id: 24 characters, as its editor always took"},
    {49, 47, "the APN: 47 characters, as its editor always took"},
    {50, 31, "the GPRS user name: 31 characters, as its editor always took"},
    {51, 31, "the GPRS password: 31 characters, as its editor always took"},
};

// What a tree prompt takes: a phone number at most 23 characters, a GPRS
// text what its editor always took, every other text what a write carries
// and the device gives back.
std::size_t TreeEditorTakes(ModelId model, const editing::EditRow& row, std::string& why) {
    const std::size_t kept = Kept(model, row.id, row.offset);
    if (row.kind != editing::EditorKind::Text) {
        why = "a phone number: at most 23 characters";
        return std::min(kept, kPhoneNumberMaxChars);
    }
    for (const ShorterEditor& shorter : kShorterEditors)
        if (shorter.id == row.id) {
            why = shorter.reason;
            return shorter.chars;
        }
    why = "what a write carries and the device gives back";
    return kept;
}

// The tree's text and number prompts: each is asked with the limit it
// takes (TreeEditorTakes); a text one character longer than the codec's is
// refused and never stored, and one of the limit's length is stored whole.
TEST(TextLimits, EveryTreePromptTakesWhatAWriteCarries) {
    using editing::EditorKind;
    int prompts = 0;
    std::set<int> shorterSeen;
    for (ModelId model : kAllModels) {
        const editing::EditTable table = editing::AllEditRows();
        for (std::size_t r = 0; r < table.count; ++r) {
            const editing::EditRow& row = table.rows[r];
            if (!ModelIn(model, row.models)) continue;
            if (row.kind != EditorKind::Text && row.kind != EditorKind::Phone && row.kind != EditorKind::GprsNumber)
                continue;
            SCOPED_TRACE(Name(model) + " setting " + std::to_string(row.id));
            const std::size_t kept = Kept(model, row.id, row.offset);
            ASSERT_GT(kept, 0u);
            std::string why;
            const std::size_t takes = TreeEditorTakes(model, row, why);
            SCOPED_TRACE(why);
            ASSERT_GT(takes, 0u);
            ASSERT_LE(takes, kept);
            if (takes < kept && row.kind == EditorKind::Text) shorterSeen.insert(row.id);
            Rig rig(model);
            rig.Item(row.slot);
            const auto ask = [&](const std::string& typed) {
                if (row.kind == EditorKind::Text) {
                    rig.prompts.Add(TypeText(typed));
                } else {
                    if (row.kind == EditorKind::GprsNumber && rig.FieldText(row.id).empty()) rig.prompts.Add(Yes());
                    rig.prompts.Add(TypePhoneNumber(typed));
                }
                return rig.Activate(row.slot);
            };
            EXPECT_FALSE(ask(std::string(kept + 1, '1'))) << "a typed text too long is refused";
            const PromptCall& call = rig.prompts.Calls().back();
            EXPECT_TRUE(call.refused);
            EXPECT_NE(call.errorMessage.Find(wxS("too long")), wxNOT_FOUND) << call.errorMessage;
            EXPECT_EQ(static_cast<std::size_t>(call.maxLength), takes);
            EXPECT_LE(rig.FieldText(row.id).size(), kept);
            if (row.kind == EditorKind::Text) {
                EXPECT_EQ(editing::TextLimit(model, row), takes);
            }
            // As many characters as the editor takes are stored whole.
            const std::string whole(takes, '2');
            EXPECT_TRUE(ask(whole));
            EXPECT_FALSE(rig.prompts.Calls().back().refused);
            EXPECT_EQ(rig.FieldText(row.id), whole);
            ++prompts;
        }
    }
    EXPECT_GT(prompts, 0);
    // Every exception names an editor that does take fewer somewhere.
    for (const ShorterEditor& shorter : kShorterEditors)
        EXPECT_EQ(shorterSeen.count(shorter.id), 1u) << "setting " << shorter.id << " takes what a write carries";
}

// The easy mode's three texts: each asked with the limit a write carries of
// it and the device gives back (the battery text: 23), and stored no longer.
TEST(TextLimits, TheEasyModeTextsTakeWhatAWriteCarries) {
    for (ModelId model : {ModelId::qdm04, ModelId::qdm04_93}) {
        SCOPED_TRACE(Name(model));
        Rig rig(model);
        rig.Firmware("KR4W.01.041.0000");
        rig.Item(240, 164);
        rig.Item(242, 240);
        *(rig.M().Image().Field(164) + offsetof(DisplaySettings, show)) = 0x83;  // the easy mode
        rig.prompts.Add(Choose(8));
        rig.prompts.Add(TypeEasyModeTexts(wxString('g', 24), wxString('p', 24), wxString('b', 24)));
        rig.Activate(242);
        ASSERT_EQ(rig.prompts.Calls().size(), 2u);
        const PromptCall& call = rig.prompts.Calls()[1];
        EXPECT_TRUE(call.refused);
        EXPECT_NE(call.errorMessage.Find(wxS("too long")), wxNOT_FOUND) << call.errorMessage;
        const auto* texts = rig.M().Image().Record<EasyModeTexts>(190);
        ASSERT_NE(texts, nullptr);
        wxString typed[3];
        for (int i = 0; i < 3; ++i) {
            const std::size_t kept = Kept(model, 190, kEasyModeTextOffsets[i]);
            ASSERT_GT(kept, 0u);
            EXPECT_EQ(call.textLimits[i], kept) << i;
            const char* text = reinterpret_cast<const char*>(texts) + kEasyModeTextOffsets[i];
            EXPECT_EQ(strnlen(text, sizeof texts->gsm_text), 0u) << i << ": nothing stored";
            typed[i] = wxString(static_cast<char>('a' + i), std::min<std::size_t>(call.textLimits[i], kEasyModeTextChars));
        }
        // At their limits, the texts are taken whole.
        rig.prompts.Add(Choose(8));
        rig.prompts.Add(TypeEasyModeTexts(typed[0], typed[1], typed[2]));
        EXPECT_TRUE(rig.Activate(242));
        for (int i = 0; i < 3; ++i) {
            const char* text = reinterpret_cast<const char*>(texts) + kEasyModeTextOffsets[i];
            EXPECT_EQ(wxString(text, strnlen(text, sizeof texts->gsm_text)), typed[i]) << i;
        }
    }
}

// A text field of a list-entry dialog, with the text it edits.
struct DialogField {
    const char* what;
    ListEntryDialog* dialog;
    std::function<wxTextCtrl*()> control;
    int field;           // the list whose record holds the text
    std::size_t offset;  // the text's place in the record
    bool phoneNumber = false;  // a phone number: at most 23 characters, as ever
};

// Every text field of every list-entry dialog, in every model, takes exactly
// as many characters as a write carries and the device gives back (a phone
// number at most 23): typed, the field holds that many and no more; one that
// gets past the field (a stored text longer than the field's limit lifts it)
// is refused as too long, and the record is left as it was.
TEST(TextLimits, EveryListEntryDialogTakesWhatAWriteCarries) {
    int fields = 0;
    for (ModelId model : kAllModels) {
        SCOPED_TRACE(Name(model));
        ReadRig rig(model);
        QuibModel& m = rig.M();
        SettingsImage& image = m.Image();
        std::vector<std::unique_ptr<ListEntryDialog>> dialogs;
        std::vector<DialogField> cases;
        const auto add = [&](ListEntryDialog* dialog) {
            dialogs.emplace_back(dialog);
            return dialog;
        };

        auto* sos = static_cast<QuibSosEventDialog*>(
            add(new QuibSosEventDialog(rig.frame, m, image.Entry<SosEventRecord>(24, 0), 0)));
        cases.push_back({"SOS event number", sos, [sos] { return sos->NumberControl(); }, 24,
                         offsetof(SosEventRecord, phoneNumber), true});
        cases.push_back({"SOS event name", sos, [sos] { return sos->NameControl(); }, 24,
                         offsetof(SosEventRecord, name)});
        auto* white = static_cast<WhiteListDialog*>(
            add(new WhiteListDialog(rig.frame, m, image.Entry<WhiteListRecord>(59, 0), 0)));
        cases.push_back({"white-list number", white, [white] { return white->NumberControl(); }, 59,
                         offsetof(WhiteListRecord, number), true});
        auto* command = static_cast<InternalRSLPCommandDialog*>(
            add(new InternalRSLPCommandDialog(rig.frame, m, *image.Entry<InternalCommandRecord>(144, 0), 0)));
        cases.push_back({"command number", command, [command] { return command->PhoneControl(); }, 144,
                         offsetof(InternalCommandRecord, phoneNumber), true});
        cases.push_back({"command", command, [command] { return command->CommandControl(); }, 144,
                         offsetof(InternalCommandRecord, command)});
        auto* plain = static_cast<AssistanceNumberDialog*>(
            add(new AssistanceNumberDialog(rig.frame, m, image.Entry<AssistanceNumberRecord>(58, 0), 0)));
        cases.push_back({"assistance call number", plain, [plain] { return plain->CallNumberControl(); }, 58,
                         offsetof(AssistanceNumberRecord, callNumber), true});
        cases.push_back({"assistance SMS number", plain, [plain] { return plain->SmsNumberControl(); }, 58,
                         offsetof(AssistanceNumberRecord, smsNumber), true});
        if (Kept(model, 58, offsetof(AssistanceNumberRecord, text)) > 0) {
            auto* ext = static_cast<AssNumberExtDialog*>(
                add(new AssNumberExtDialog(rig.frame, m, image.Entry<AssistanceNumberRecord>(58, 1), 1)));
            cases.push_back({"assistance SMS number, with the text", ext, [ext] { return ext->SmsNumberControl(); },
                             58, offsetof(AssistanceNumberRecord, smsNumber), true});
            cases.push_back({"assistance text", ext, [ext] { return ext->TextControl(); }, 58,
                             offsetof(AssistanceNumberRecord, text)});
        }
        if (auto* server = image.Entry<MessageServerRecord>(156, 1)) {
            MessageServerDialogBase* d = nullptr;
            if (ModelIn(model, models::kSecondFamily)) d = new MessageServerDialogEx(rig.frame, *server, 1, m);
            else d = new MessageServerDialog(rig.frame, *server, 1, m, false);
            add(d);
            cases.push_back({"server URL", d, [d] { return d->UrlControl(); }, 156,
                             offsetof(MessageServerRecord, server_url)});
            if (d->HasBackupRow())
                cases.push_back({"backup number", d, [d] { return d->BackupControl(); }, 156,
                                 offsetof(MessageServerRecord, service_number)});
        }

        for (const DialogField& c : cases) {
            SCOPED_TRACE(c.what);
            const std::size_t kept = Kept(model, c.field, c.offset);
            ASSERT_GT(kept, 0u);
            c.dialog->Prepare();
            const std::vector<std::uint8_t> before(image.Data(), image.Data() + image.Size());
            // The field takes as many characters as the editor takes...
            const std::size_t takes = c.phoneNumber ? std::min(kept, kPhoneNumberMaxChars) : kept;
            c.control()->ChangeValue(wxString('1', takes));
            EXPECT_EQ(c.control()->GetValue().length(), takes);
            // ... and no more (the toolkit refuses a longer value)...
            c.control()->ChangeValue(wxString('1', kept + 1));
            EXPECT_LE(c.control()->GetValue().length(), kept);
            // ... and OK stores no more of a text that got past the field's limit.
            c.control()->SetMaxLength(0);
            c.control()->ChangeValue(wxString('1', kept + 1));
            testsupport::ExpectModal(testsupport::Answer(wxID_OK, [](wxDialog*) {
                EXPECT_EQ(testsupport::LastModalCaption(), wxS("Error!"));
                EXPECT_NE(testsupport::LastModalMessage().Find(wxS("too long")), wxNOT_FOUND)
                    << testsupport::LastModalMessage();
            }));
            c.dialog->ClickOk();
            EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
            testsupport::ClearModalAnswers();
            EXPECT_TRUE(std::equal(before.begin(), before.end(), image.Data())) << "the record is left";
            ++fields;
        }
    }
    EXPECT_GT(fields, 0);
}

// The device name: the field takes as many characters as a write carries and
// the device gives back (16, in every model), and the model stores no longer
// name.
TEST(TextLimits, TheDeviceNameTakesWhatAWriteCarriesAndNoMore) {
    for (ModelId model : kAllModels) {
        SCOPED_TRACE(Name(model));
        const std::size_t kept = Kept(model, DeviceControlDialog::kDeviceNameId, 0);
        ASSERT_GT(kept, 0u);
        treerig::TreeRig rig(model);
        EXPECT_EQ(kept, 16u);
        auto* dialog = new DeviceControlDialog(rig.frame, rig.model.get());
        dialog->GetNameField()->ChangeValue(wxString('N', kept));
        EXPECT_EQ(dialog->GetNameField()->GetValue(), wxString('N', kept)) << "the field takes the whole name";
        dialog->GetNameField()->ChangeValue(wxString('N', kept + 1));
        EXPECT_LE(dialog->GetNameField()->GetValue().length(), kept);
        EXPECT_FALSE(rig.model->SetDeviceName(wxString('N', kept + 1)));
        EXPECT_TRUE(rig.model->SetDeviceName(wxString('N', kept)));
        EXPECT_EQ(rig.model->GetDeviceName(), wxString('N', kept));
        dialog->Destroy();
    }
}

// The SOS event's name, the internal command and a server's address take as
// many characters as a write carries and the device gives back (13, 60 and
// 60, their whole fields): typed whole, OK stores them whole, and the
// encoder sends them whole.
TEST(TextLimits, TheSosEventNameTheInternalCommandAndAServersAddressTakeWhatAWriteCarries) {
    for (ModelId model : kAllModels) {
        SCOPED_TRACE(Name(model));
        ReadRig rig(model);
        QuibModel& m = rig.M();
        SettingsImage& image = m.Image();

        const std::size_t nameChars = Kept(model, 24, offsetof(SosEventRecord, name));
        EXPECT_EQ(nameChars, sizeof(SosEventRecord::name));
        SosEventRecord* event = image.Entry<SosEventRecord>(24, 0);
        auto sos = std::make_unique<QuibSosEventDialog>(rig.frame, m, event, 0);
        sos->Prepare();
        const wxString name('n', nameChars);
        sos->NameControl()->ChangeValue(name);
        EXPECT_EQ(sos->NameControl()->GetValue(), name) << "the field takes the whole name";
        sos->ClickOk();
        EXPECT_EQ(sos->GetReturnCode(), wxID_OK);
        EXPECT_EQ(std::string(event->name, sizeof event->name), std::string(nameChars, 'n'));
        const std::vector<std::uint8_t> entry = m.Codec().EncodeListEntry(24, 0);
        ASSERT_GE(entry.size(), 3 + offsetof(SosEventRecord, name) + nameChars);
        EXPECT_EQ(std::string(entry.begin() + 3 + offsetof(SosEventRecord, name),
                              entry.begin() + 3 + offsetof(SosEventRecord, name) + nameChars),
                  std::string(nameChars, 'n'));

        const std::size_t commandChars = Kept(model, 144, offsetof(InternalCommandRecord, command));
        EXPECT_EQ(commandChars, sizeof(InternalCommandRecord::command));
        InternalCommandRecord* record = image.Entry<InternalCommandRecord>(144, 0);
        auto command = std::make_unique<InternalRSLPCommandDialog>(rig.frame, m, *record, 0);
        command->Prepare();
        const std::string typed = "?EMG" + std::string(commandChars - 4, 'c');
        command->CommandControl()->ChangeValue(typed);
        EXPECT_EQ(command->CommandControl()->GetValue(), wxString(typed)) << "the field takes the whole command";
        command->ClickOk();
        EXPECT_EQ(std::string(record->command, sizeof record->command), typed);
        const std::vector<std::uint8_t> sent = m.Codec().EncodeListEntry(144, 0);
        ASSERT_GE(sent.size(), 3 + 25 + commandChars);
        EXPECT_EQ(std::string(sent.begin() + 3 + 25, sent.begin() + 3 + 25 + commandChars), typed);
        EXPECT_TRUE(m.WritesWhole(24, 0));
        EXPECT_TRUE(m.WritesWhole(144, 0));

        // A server's address: the field's 60 characters go to the device and back whole.
        MessageServerRecord* server = image.Entry<MessageServerRecord>(156, 1);
        if (!server) continue;
        const std::size_t urlChars = Kept(model, 156, offsetof(MessageServerRecord, server_url));
        EXPECT_EQ(urlChars, sizeof(MessageServerRecord::server_url));
        std::unique_ptr<MessageServerDialogBase> d;
        if (ModelIn(model, models::kSecondFamily)) d = std::make_unique<MessageServerDialogEx>(rig.frame, *server, 1, m);
        else d = std::make_unique<MessageServerDialog>(rig.frame, *server, 1, m, false);
        d->Prepare();
        const wxString url = wxS("srv.") + wxString('u', urlChars - 4);
        d->UrlControl()->ChangeValue(url);
        EXPECT_EQ(d->UrlControl()->GetValue(), url) << "the field takes the whole address";
        d->ClickOk();
        EXPECT_EQ(std::string(server->server_url, sizeof server->server_url), url.ToStdString());
        const std::vector<std::uint8_t> packet = m.Codec().EncodeListEntry(156, 1);
        ASSERT_GE(packet.size(), 12 + urlChars);
        EXPECT_EQ(std::string(packet.begin() + 12, packet.begin() + 12 + urlChars), url.ToStdString());
        EXPECT_TRUE(m.WritesWhole(156, 1));
    }
}

// An assistance text and a server's backup number take the whole field a
// write carries (60, 24), which the device gives back whole on every model.
// Typed whole, OK stores the text whole and the encoder sends it whole.
TEST(TextLimits, TheAssistanceTextAndABackupNumberTakeWhatAWriteCarries) {
    for (ModelId model : kAllModels) {
        SCOPED_TRACE(Name(model));
        ReadRig rig(model);
        QuibModel& m = rig.M();
        SettingsImage& image = m.Image();

        const std::size_t textChars = Kept(model, 58, offsetof(AssistanceNumberRecord, text));
        if (textChars > 0) {
            EXPECT_EQ(textChars, 60u);
            AssistanceNumberRecord* record = image.Entry<AssistanceNumberRecord>(58, 1);
            auto ext = std::make_unique<AssNumberExtDialog>(rig.frame, m, record, 1);
            ext->Prepare();
            const wxString text('t', textChars);
            ext->TextControl()->ChangeValue(text);
            EXPECT_EQ(ext->TextControl()->GetValue(), text) << "the field takes the whole text";
            ext->ClickOk();
            EXPECT_EQ(ext->GetReturnCode(), wxID_OK);
            EXPECT_EQ(std::string(record->text, textChars), std::string(textChars, 't'));
            EXPECT_TRUE(m.WritesWhole(173, 1));
            const std::vector<std::uint8_t> sent = m.Codec().EncodeListEntry(173, 1);
            ASSERT_GE(sent.size(), 5 + textChars);
            EXPECT_EQ(std::string(sent.begin() + 5, sent.begin() + 5 + textChars), std::string(textChars, 't'));
        }

        const std::size_t backupChars = Kept(model, 156, offsetof(MessageServerRecord, service_number));
        MessageServerRecord* server = image.Entry<MessageServerRecord>(156, 1);
        if (backupChars == 0 || !server) continue;
        EXPECT_EQ(backupChars, 24u);
        auto d = std::make_unique<MessageServerDialogEx>(rig.frame, *server, 1, m);
        d->Prepare();
        const wxString number = wxS("+") + wxString('7', backupChars - 1);
        d->BackupControl()->ChangeValue(number);
        EXPECT_EQ(d->BackupControl()->GetValue(), number) << "the field takes the whole number";
        d->ClickOk();
        EXPECT_EQ(std::string(server->service_number, backupChars), number.ToStdString());
        EXPECT_TRUE(m.WritesWhole(172, 1));
        const std::vector<std::uint8_t> sent = m.Codec().EncodeListEntry(172, 1);
        ASSERT_GE(sent.size(), 3 + backupChars);
        EXPECT_EQ(std::string(sent.begin() + 3, sent.begin() + 3 + backupChars), number.ToStdString());
    }
}

}  // namespace
