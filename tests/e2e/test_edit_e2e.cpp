// Editing from the tree, end to end: a settings window on an emulated device
// of each model reads every setting, settings are edited by activating their
// tree items (as a double-click does), through scripted answers or through
// the real prompt windows, the settings are written, and the emulator holds
// exactly those changes.
#include "FakePromptService.h"
#include "e2e_fixture.h"

#include "editing/DialogPromptService.h"
#include "editing/GetTimeFromUserDialog.h"
#include "editing/IpDialog.h"
#include "tree/ItemMarks.h"
#include "editing/PromptService.h"
#include "editing/TextPrompts.h"
#include "listdialogs/EnvironmentDialog.h"

#include <wx/choicdlg.h>
#include <wx/numdlg.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include <cstring>
#include <map>
#include <set>
#include <sstream>

namespace {

using e2e::Answer;
using e2e::Bytes;
using namespace prompt;
using namespace models;

// The lines of the emulator's stored settings.
std::set<std::string> Lines(const std::string& dump) {
    std::set<std::string> lines;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.insert(line);
    return lines;
}

int IdOfLine(const std::string& line) { return std::stoi(line.substr(0, 2), nullptr, 16); }

// The settings whose stored lines differ between two dumps of the emulator.
std::set<int> ChangedIds(const std::set<std::string>& before, const std::set<std::string>& after) {
    std::set<int> changed;
    for (const std::string& line : before)
        if (!after.count(line)) changed.insert(IdOfLine(line));
    for (const std::string& line : after)
        if (!before.count(line)) changed.insert(IdOfLine(line));
    return changed;
}

Bytes Text(const char* text) {
    Bytes bytes(text, text + std::strlen(text));
    bytes.push_back(0);
    return bytes;
}

// A window the user works in for real: `fill` sets its controls and ends it
// with its OK button.
PromptAnswer InWindow(std::function<void(wxDialog&)> fill) {
    return RunEntryDialog([fill](wxDialog& dialog) {
        fill(dialog);
        return wxID_OK;
    });
}
bool RunsForReal(const PromptAnswer& answer) { return answer.kind == PromptKind::EntryDialog; }

// One edit: the tree slot (for a list entry: the list and the entry), what
// the user answers (a scripted answer, or the real window), and what the
// device then holds.
struct Edit {
    int slot;
    PromptAnswer answer;
    int id;                   // setting the device stores
    Bytes stored;             // its value bytes as written (prefix)
    ModelMask models = kAll;  // the models whose tree has the item
    int entry = -1;           // a list entry: its index in list `slot`
    int sentAlong = -1;       // a setting the edit sends again, its values kept
    const char* shown = nullptr;  // the end of the item's text afterwards (UTF-8)
};

class EditEndToEnd : public e2e::EndToEndTest, public ::testing::WithParamInterface<ModelId> {
protected:
    wxTreeItemId ItemOf(const Edit& e) { return e.entry < 0 ? Model().settingItem[e.slot] : EntryItem(e.slot, e.entry); }

    // Reads every setting, makes each edit of the model by activating its
    // item, writes, and checks that the device holds exactly those changes.
    // Scripted answers go to `prompts` (null: every prompt is a real window).
    void EditWriteAndCheck(const std::vector<Edit>& edits, FakePromptService* prompts,
                           const std::function<void(std::set<int>&)>& more = nullptr) {
        const std::set<std::string> before = Lines(emu::DumpFixture(device));
        std::map<int, Bytes> along;
        std::set<int> edited;
        for (const Edit& e : edits) {
            if (!ModelIn(GetParam(), e.models)) continue;
            SCOPED_TRACE(testing::Message() << "slot " << e.slot << " entry " << e.entry);
            if (e.sentAlong >= 0) along[e.sentAlong] = Stored(e.sentAlong);
            edited.insert(e.id);
            const wxTreeItemId item = ItemOf(e);
            ASSERT_TRUE(item.IsOk());
            if (RunsForReal(e.answer)) {
                const std::function<int(wxDialog&)> fill = e.answer.onDialog;
                AnswerWith<wxDialog>([fill](wxDialog& dialog) { fill(dialog); });
            } else {
                ASSERT_NE(prompts, nullptr);
                prompts->Add(e.answer);
            }
            if (e.entry < 0)
                Activate(e.slot);
            else
                Activate(item);
            EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
            if (prompts) {
                EXPECT_EQ(prompts->Pending(), 0u);
            }
            EXPECT_TRUE(Model().IsSettingPending(e.id, std::max(e.entry, 0)));
            EXPECT_EQ(Tree().GetItemTextColour(item), ModifiedItemColour());
            if (e.shown) {
                EXPECT_TRUE(Tree().GetItemText(item).EndsWith(wxString::FromUTF8(e.shown))) << Tree().GetItemText(item);
            }
        }
        if (more) more(edited);

        WriteAll();
        EXPECT_FALSE(Model().HasPendingSettings());
        for (const Edit& e : edits) {
            if (!ModelIn(GetParam(), e.models)) continue;
            const Bytes value = e.entry < 0 ? Stored(e.id) : StoredEntry(e.id, e.entry);
            ASSERT_GE(value.size(), e.stored.size()) << e.id;
            EXPECT_EQ(Bytes(value.begin(), value.begin() + static_cast<long>(e.stored.size())), e.stored) << e.id;
        }
        std::set<int> changed = ChangedIds(before, Lines(emu::DumpFixture(device)));
        // What was sent along holds its values still (a model may write it in a
        // longer form than the device answered with).
        for (const auto& [id, was] : along) {
            const Bytes now = Stored(id);
            ASSERT_GE(now.size(), was.size()) << id;
            EXPECT_EQ(Bytes(now.begin(), now.begin() + static_cast<long>(was.size())), was) << id;
            changed.erase(id);
        }
        EXPECT_EQ(changed, edited) << "exactly those settings changed";
    }
};

TEST_P(EditEndToEnd, EachEditorKindByActivationThenWrite) {
    ASSERT_NO_FATAL_FAILURE(PlugAndRead(GetParam()));
    // The values a fixture never holds, one editor kind each.
    const std::vector<Edit> edits = {
        {29, EnterNumber(37), 29, {37}},                       // number
        {20, Choose(0), 20, {0}},                              // on/off
        {7, Choose(3), 7, {3}},                                // choice
        {30, EnterTimeSpan(277), 30, {0x15, 0x01}},            // time span (16-bit)
        {140, SetLimitedOnOff(77), 140, {77, 0}},              // limited on/off
        {25, TypeText("Help e2e"), 25, Text("Help e2e")},      // text
        {8, TypePhoneNumber("+49555"), 8, Text("+49555")},     // phone number
    };
    FakePromptService prompts;
    ScopedPromptService use(prompts);
    EditWriteAndCheck(edits, &prompts, [this](std::set<int>& edited) {
        // A status flag through the real single-choice prompt.
        DialogPromptService real;
        ScopedPromptService useReal(real);
        const std::uint32_t status = Model().Image().Number(14);
        const int docked = (status >> 4) & 1;
        testsupport::ExpectModal(Answer(wxID_OK, [docked](wxDialog* d) {
            auto* choice = dynamic_cast<wxSingleChoiceDialog*>(d);
            ASSERT_NE(choice, nullptr);
            EXPECT_EQ(choice->GetSelection(), docked);
            choice->SetSelection(1 - docked);
        }));
        Activate(201);
        EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
        EXPECT_EQ(Model().Image().Number(14), status ^ 0x10);
        edited.insert(14);
    });
}

// The earpiece volume of an environment, in the environment's own dialog.
PromptAnswer SetEarpieceVolume(int volume) {
    return InWindow([volume](wxDialog& dialog) {
        auto* environment = dynamic_cast<EnvironmentDialog*>(&dialog);
        ASSERT_NE(environment, nullptr) << dialog.GetTitle().utf8_string();
        environment->EarpieceControl()->SetValue(volume);
        environment->ClickOk();
    });
}

TEST_P(EditEndToEnd, OneSettingOfEachLaterGroupThenWrite) {
    // The hardware code gives every model its positioning, ManDown and
    // short-range groups.
    ASSERT_NO_FATAL_FAILURE(PlugAndRead(GetParam(), e2e::kAllGroups));
    const std::vector<Edit> edits = {
        {13, EnterTimeSpan(333), 13, {0x4D, 0x01}},                  // GPS/GNSS: max search time
        {52, EnterIpAddress(10, 20, 30, 40), 52, {10, 20, 30, 40}},   // GPRS Settings: DNS1
        {45, TypeText("unit-7"), 45, Text("unit-7")},                 // IP Servers: id
        {42, EnterNumber(33), 42, {33}},                              // ManDown Alarm: tilt angle
        // Environment 2; the tones of all environments travel along as one value.
        {157, SetEarpieceVolume(2), 157, {2, 6, 1}, kAll & ~kQdm01, 1, 159},
        {142, EnterTimeSpan(77), 142, {77}},                          // SRD: beacon search duration
    };
    FakePromptService prompts;
    ScopedPromptService use(prompts);
    EditWriteAndCheck(edits, &prompts);
}

// Types `value` into the toolkit's number prompt.
PromptAnswer TypeIntoNumberPrompt(int value) {
    return InWindow([value](wxDialog& d) {
        ASSERT_NE(dynamic_cast<wxNumberEntryDialog*>(&d), nullptr) << d.GetTitle().utf8_string();
        auto* field = e2e::FindControl<wxSpinCtrl>(d);
        ASSERT_NE(field, nullptr);
        field->SetValue(value);
        e2e::Press(d, wxID_OK);
    });
}

// Types a span into the four fields of the time-span prompt.
PromptAnswer TypeIntoTimeSpanPrompt(int days, int hours, int minutes, int seconds) {
    return InWindow([=](wxDialog& d) {
        auto* span = dynamic_cast<GetTimeFromUserDialog*>(&d);
        ASSERT_NE(span, nullptr) << d.GetTitle().utf8_string();
        span->DaysField()->SetValue(days);
        span->HoursField()->SetValue(hours);
        span->MinutesField()->SetValue(minutes);
        span->SecondsField()->SetValue(seconds);
        e2e::Press(span->OkButton());
    });
}

// Types a text into a phone-number or text prompt (UTF-8).
PromptAnswer TypeIntoTextPrompt(const char* text) {
    return InWindow([text](wxDialog& d) {
        auto* prompt = dynamic_cast<TextPromptDialog*>(&d);
        ASSERT_NE(prompt, nullptr) << d.GetTitle().utf8_string();
        prompt->TextField()->ChangeValue(wxString::FromUTF8(text));
        e2e::Press(prompt->OkButton());
    });
}

PromptAnswer TypeIntoIpPrompt(int a0, int a1, int a2, int a3) {
    return InWindow([=](wxDialog& d) {
        auto* ip = dynamic_cast<IpDialog*>(&d);
        ASSERT_NE(ip, nullptr) << d.GetTitle().utf8_string();
        const int address[] = {a0, a1, a2, a3};
        for (int i = 0; i < 4; ++i) ip->Field(i)->SetValue(address[i]);
        e2e::Press(ip->OkButton());
    });
}

TEST_P(EditEndToEnd, ValuesTypedIntoTheRealPromptWindows) {
    ASSERT_NO_FATAL_FAILURE(PlugAndRead(GetParam()));
    const std::vector<Edit> edits = {
        {29, TypeIntoNumberPrompt(41), 29, {41}, kAll, -1, -1, " = 41"},
        {30, TypeIntoTimeSpanPrompt(0, 0, 3, 7), 30, {187, 0}, kAll, -1, -1, " = 187"},
        {8, TypeIntoTextPrompt("+4940123"), 8, Text("+4940123"), kAll, -1, -1, " = +4940123"},
        {25, TypeIntoTextPrompt("Hilfe Caf\xC3\xA9"), 25, Text("Hilfe Caf\xE9"), kAll, -1, -1, " = Hilfe Caf\xC3\xA9"},
        {52, TypeIntoIpPrompt(10, 0, 0, 138), 52, {10, 0, 0, 138}, kAll, -1, -1, " = 10.0.0.138"},
    };
    DialogPromptService real;
    ScopedPromptService use(real);
    EditWriteAndCheck(edits, nullptr);
}

// After a complete read, OK in the window of every entry of every list the
// model's tree offers, the window left as it opened, marks nothing: no entry
// is pending or painted, and the window closes without asking about changes.
TEST_P(EditEndToEnd, AnUntouchedOkInEveryListEntryWindowMarksNothing) {
    ASSERT_NO_FATAL_FAILURE(PlugAndRead(GetParam(), e2e::kAllGroups));
    const std::map<ModelId, std::set<std::string>> kinds = {
        {ModelId::qdm01, {"QuibSosEventDialog", "WirelessAlertUnitDialog", "AssistanceNumberDialog",
                          "WhiteListDialog", "InternalRSLPCommandDialog"}},
        {ModelId::qdm03, {"QuibSosEventDialog", "WirelessAlertUnitDialog", "AssNumberExtDialog", "WhiteListDialog",
                          "InternalRSLPCommandDialog", "MessageServerDialog", "EnvironmentDialog"}},
    };
    const std::set<std::string> secondFamily = {
        "QuibSosEventDialog",        "WirelessAlertUnitDialog", "AssNumberExtDialog",  "WhiteListDialog",
        "InternalRSLPCommandDialog", "MessageServerDialogEx",   "EnvironmentDialog"};
    std::set<std::string> opened;
    for (int list : {24, 28, 58, 59, 144, 156, 157}) {
        for (int entry = 0; entry < codec::ListEntryCount(GetParam(), list); ++entry) {
            const wxTreeItemId item = EntryItem(list, entry);
            if (!item.IsOk()) continue;
            SCOPED_TRACE(testing::Message() << "list " << list << " entry " << entry);
            const wxString label = Tree().GetItemText(item);
            AnswerWith<ListEntryDialog>([&opened](ListEntryDialog& d) {
                opened.insert(d.KindName());
                d.ClickOk();
            });
            Activate(item);
            EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
            EXPECT_EQ(Tree().GetItemText(item), label);
            EXPECT_NE(Tree().GetItemTextColour(item), ModifiedItemColour());
            EXPECT_FALSE(Model().HasPendingSettings());
        }
    }
    const auto expected = kinds.find(GetParam());
    EXPECT_EQ(opened, expected == kinds.end() ? secondFamily : expected->second);
    EXPECT_NE(Tree().GetItemTextColour(Model().rootItem), ModifiedItemColour());
    // No question: any box would fail the test.
    Click(SettingsDialog::ID_BUTTON3);
    EXPECT_TRUE(window->IsClosing());
}

INSTANTIATE_TEST_SUITE_P(AllModels, EditEndToEnd, ::testing::ValuesIn(models::kAllModels),
                         [](const ::testing::TestParamInfo<ModelId>& info) { return ModelName(info.param); });

}  // namespace
