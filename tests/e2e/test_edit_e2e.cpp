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
#include "tree/TimeZones.h"

#include <wx/checkbox.h>
#include <wx/choicdlg.h>
#include <wx/choice.h>
#include <wx/numdlg.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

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

// After a complete read, OK in the window of every entry of a list the
// model's tree offers, the window left as it opened, marks nothing: no entry
// is pending or painted, and the window closes without asking about changes.
// Each list of each model is a test of its own; its entries open the window
// of the list's kind, and a list the model's tree does not offer opens none.
class UntouchedListEntries : public e2e::EndToEndTest,
                             public ::testing::WithParamInterface<std::tuple<ModelId, int>> {};

// The kind of window an entry of the list opens on the model; empty for a
// list its tree does not offer.
std::string KindOfList(ModelId model, int list) {
    const bool first = model == ModelId::qdm01, qdm03 = model == ModelId::qdm03;
    switch (list) {
    case 24: return "QuibSosEventDialog";
    case 28: return "WirelessAlertUnitDialog";
    case 58: return first ? "AssistanceNumberDialog" : "AssNumberExtDialog";
    case 59: return "WhiteListDialog";
    case 144: return "InternalRSLPCommandDialog";
    case 156: return first ? "" : qdm03 ? "MessageServerDialog" : "MessageServerDialogEx";
    case 157: return first ? "" : "EnvironmentDialog";
    }
    return "";
}

TEST_P(UntouchedListEntries, AnUntouchedOkInEveryListEntryWindowMarksNothing) {
    const auto [model, list] = GetParam();
    ASSERT_NO_FATAL_FAILURE(PlugAndRead(model, e2e::kAllGroups));
    std::set<std::string> opened;
    {
        for (int entry = 0; entry < codec::ListEntryCount(model, list); ++entry) {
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
    const std::string kind = KindOfList(model, list);
    EXPECT_EQ(opened, kind.empty() ? std::set<std::string>{} : std::set<std::string>{kind});
    EXPECT_NE(Tree().GetItemTextColour(Model().rootItem), ModifiedItemColour());
    // No question: any box would fail the test.
    Click(SettingsDialog::ID_BUTTON3);
    EXPECT_TRUE(window->IsClosing());
}

// --- Probes: every control of a list-entry window, and every plain editor of
// the tree, reaches the device. ---

// The first of `candidates` that is not `current`.
wxString Other(const wxString& current, std::initializer_list<const char*> candidates) {
    for (const char* candidate : candidates)
        if (current != candidate) return candidate;
    return wxString();
}

// As much of `text` as a prompt that takes `most` characters takes.
wxString Fit(const wxString& text, long most) { return text.Left(static_cast<std::size_t>(std::max(most, 0L))); }

// One step from `value` within min..max (from outside them: the nearer bound).
long OneStep(long value, long min, long max) {
    if (value < min) return min;
    if (value > max) return max;
    return value < max ? value + 1 : value - 1;
}

// A probe's answer to a prompt: another valid value than the one it shows
// (the next choice, one step within a number's range, another number, text,
// address, zone or pattern). A question before a change is answered Yes.
std::optional<PromptAnswer> AnotherValue(const PromptCall& call) {
    switch (call.kind) {
        case PromptKind::Choice:
            if (call.labels.empty()) return std::nullopt;
            return Choose(call.initial < 0 ? 0 : (call.initial + 1) % static_cast<long>(call.labels.size()));
        case PromptKind::Number: return EnterNumber(OneStep(call.initial, call.min, call.max));
        case PromptKind::TextEntry:  // the first family's PIN: four characters
            return EnterText(Other(call.prompt, {"1357", "2468"}));
        case PromptKind::Question: return Yes();
        case PromptKind::Message: return CloseMessage();
        case PromptKind::PhoneNumber:
            return TypePhoneNumber(Fit(Other(call.prompt, {"+4930555", "+4930666"}), call.maxLength));
        case PromptKind::TextField:  // a hidden text is a PIN: four digits
            return TypeText(Fit(Other(call.prompt, call.hidden ? std::initializer_list<const char*>{"1357", "2468"}
                                                               : std::initializer_list<const char*>{"Probe", "Other"}),
                                call.maxLength));
        case PromptKind::LimitedOnOff:  // a setting that is off is switched on
            return SetLimitedOnOff(call.initial == 0 ? call.min : OneStep(call.initial, call.min, call.max));
        case PromptKind::TimeSpan: return EnterTimeSpan(OneStep(call.initial, call.min, call.max));
        case PromptKind::IpAddress: {
            const auto byte = [&call](int i) { return static_cast<std::uint8_t>(call.initial >> (24 - 8 * i)); };
            return EnterIpAddress(byte(0), byte(1), byte(2), static_cast<std::uint8_t>(byte(3) % 254 + 1));
        }
        case PromptKind::TimeZone:
            for (int zone = 0; zone < kTimeZoneCount; ++zone)
                if (TimeZoneOffset(zone) != call.initial) return ChooseTimeZone(zone, call.min == 0);
            return std::nullopt;
        case PromptKind::EasyModeTexts:
            return TypeEasyModeTexts(Fit("GSM probe", static_cast<long>(call.textLimits[0])),
                                     Fit("GNSS probe", static_cast<long>(call.textLimits[1])),
                                     Fit("Battery probe", static_cast<long>(call.textLimits[2])));
        case PromptKind::Haptic: return ChooseHapticPattern(static_cast<int>((call.initial + 1) % 11));
        case PromptKind::EntryDialog: return std::nullopt;
    }
    return std::nullopt;
}

// Items a model's tree shows as editable that open no editor by design.
struct ShownWithoutEditor {
    ModelId model;
    int slot;
    const char* why;
};
const ShownWithoutEditor kShownWithoutEditor[] = {
    {ModelId::qdm04, 193, "qdm04 shows the amber alert call number as qdm04_93 does; only qdm04_93 edits it"},
};

bool ShownWithoutAnEditor(ModelId model, int slot) {
    return std::any_of(std::begin(kShownWithoutEditor), std::end(kShownWithoutEditor),
                       [&](const ShownWithoutEditor& s) { return s.model == model && s.slot == slot; });
}

// After a complete read, every bold item of the tree that shows a setting's
// value is activated and its prompt (through the prompt service: a value
// prompt, the IP address, time zone or haptic pattern window) answered with
// another valid value; one write sends them all. The device then stores every
// setting edited in its own item, and a new read shows each item as it was
// edited. Left out by rule: the root (it opens and closes the tree), the list
// entries (their windows: EveryControlOfAListEntryWindowReachesTheDevice),
// the groups (they show no value and hold items; activating one asks
// nothing) and kShownWithoutEditor.
TEST_P(EditEndToEnd, EveryPlainEditorOfTheTreeReachesTheDevice) {
    ASSERT_NO_FATAL_FAILURE(PlugAndRead(GetParam(), e2e::kAllGroups));
    FakePromptService prompts;
    prompts.answerUnscripted = AnotherValue;
    ScopedPromptService use(prompts);
    const std::set<std::string> before = Lines(emu::DumpFixture(device));

    std::map<int, wxString> read;  // by slot: the item's text after the read
    for (int slot = 0; slot < kSettingItemCount; ++slot) {
        const wxTreeItemId item = Model().settingItem[slot];
        if (item.IsOk() && item != Model().rootItem && Tree().IsBold(item) &&
            !dynamic_cast<ListEntryDialog*>(Tree().GetItemData(item)) && !ShownWithoutAnEditor(GetParam(), slot))
            read[slot] = Tree().GetItemText(item);
    }
    std::map<int, wxString> edited;  // by slot: the item's text once every edit is made
    for (const auto& [slot, text] : read) {
        SCOPED_TRACE(testing::Message() << "slot " << slot << " \"" << text.utf8_string() << "\"");
        const wxTreeItemId item = Model().settingItem[slot];
        if (!item.IsOk() || !Tree().IsBold(item)) {
            ADD_FAILURE() << "an earlier edit took the item or its editor away";
            continue;
        }
        const std::size_t asked = prompts.Calls().size();
        Activate(item);
        if (prompts.Calls().size() == asked) {
            EXPECT_TRUE(Tree().ItemHasChildren(item) && !text.Contains(wxS(" = "))) << "the item opened no editor";
            continue;
        }
        EXPECT_EQ(prompts.Pending(), 0u);
        EXPECT_EQ(Tree().GetItemTextColour(item), ModifiedItemColour()) << "the edit changed nothing";
        edited[slot] = wxString();
    }
    ASSERT_FALSE(edited.empty());
    for (auto& [slot, text] : edited) text = Tree().GetItemText(Model().settingItem[slot]);

    WriteAll();
    EXPECT_FALSE(Model().HasPendingSettings());
    const std::set<int> changed = ChangedIds(before, Lines(emu::DumpFixture(device)));
    ReadAll();
    for (const auto& [slot, text] : edited) {
        SCOPED_TRACE(testing::Message() << "slot " << slot << " \"" << read[slot].utf8_string() << "\"");
        // A setting's own item sits in the slot of its id, a part's above the ids.
        if (slot < SettingCatalogue::kSettingCount) {
            EXPECT_TRUE(changed.count(slot)) << "the device's setting did not change";
        }
        const wxTreeItemId item = Model().settingItem[slot];
        ASSERT_TRUE(item.IsOk());
        EXPECT_EQ(Tree().GetItemText(item), text) << "the device does not hold the edited value";
        if (!text.Contains(wxS("********"))) {
            EXPECT_NE(text, read[slot]) << "the edit left the value as it was";
        }
    }
}

// Tells the window of a change to `control`, as the toolkit does when the user makes it.
template <class Event = wxCommandEvent>
void Notify(wxWindow& control, wxEventType type, int value) {
    Event event(type, control.GetId());
    event.SetEventObject(&control);
    event.SetInt(value);
    control.GetEventHandler()->ProcessEvent(event);
}

bool LooksLikeAPhoneNumber(const wxTextCtrl& field) {
    const wxString text = field.GetValue();
    return field.GetToolTipText() == wxS("0..9,*,#,+,?,P,S,A,B,C,D") ||
           (!text.empty() && text.find_first_not_of(wxS("+0123456789")) == wxString::npos);
}

// Changes `control` of an entry's window to another valid value, as the user
// does; what it did.
std::string ChangeControl(const ListEntryDialog& dialog, wxWindow& control) {
    std::ostringstream did;
    if (auto* field = dynamic_cast<wxTextCtrl*>(&control)) {
        const wxString now = field->GetValue();
        wxString next;
        if (dialog.KindName() == std::string("WirelessAlertUnitDialog")) {  // a radio id: four hex digits
            unsigned long id = 0;
            now.ToULong(&id, 16);
            next = wxString::Format(wxS("%04lX"), id % 0xFFFF + 1);
        } else if (now.StartsWith(wxS("?")) || now.StartsWith(wxS("!"))) {  // an internal command
            next = Other(now, {"?EMG", "!TRC"});
        } else if (LooksLikeAPhoneNumber(*field)) {
            next = Other(now, {"+4930555", "+4930666"});
        } else if (now.Contains(wxS("."))) {  // a server's address
            next = Other(now, {"10.1.2.3", "10.1.2.4"});
        } else {
            next = Other(now, {"Probe", "Other"});
        }
        field->SetValue(next);
        did << "text field \"" << now.utf8_string() << "\" -> \"" << next.utf8_string() << "\"";
    } else if (auto* number = dynamic_cast<wxSpinCtrl*>(&control)) {
        const int now = number->GetValue();
        number->SetValue(static_cast<int>(OneStep(now, number->GetMin(), number->GetMax())));
        Notify<wxSpinEvent>(*number, wxEVT_SPINCTRL, number->GetValue());
        did << "number field " << now << " -> " << number->GetValue();
    } else if (auto* choice = dynamic_cast<wxChoice*>(&control)) {
        const int now = choice->GetSelection();
        choice->SetSelection(now == wxNOT_FOUND ? 0 : (now + 1) % static_cast<int>(choice->GetCount()));
        Notify(*choice, wxEVT_CHOICE, choice->GetSelection());
        did << "choice " << now << " -> " << choice->GetSelection();
    } else if (auto* box = dynamic_cast<wxCheckBox*>(&control)) {
        box->SetValue(!box->GetValue());
        Notify(*box, wxEVT_CHECKBOX, box->GetValue());
        did << "check box -> " << (box->GetValue() ? "on" : "off");
    }
    return did.str();
}

// After a complete read, in the window of one entry of each list the tree
// offers (an environment with a tone), every control that is on is changed
// alone to another valid value, OK, "Write to device": each time the device
// stores the change in the entry's settings. Each list of each model is a
// test of its own: every control of it is written.
// An environment's window has many controls: its controls are shared out
// over two tests, the even places and the odd ones (the third parameter).
class EditEndToEndOfList : public e2e::EndToEndTest,
                           public ::testing::WithParamInterface<std::tuple<ModelId, int, int>> {};

TEST_P(EditEndToEndOfList, EveryControlOfAListEntryWindowReachesTheDevice) {
    ASSERT_NO_FATAL_FAILURE(PlugAndRead(std::get<0>(GetParam()), e2e::kAllGroups));
    int probed = 0;
    {
        const int list = std::get<1>(GetParam());
        const std::size_t part = static_cast<std::size_t>(std::get<2>(GetParam()));
        const std::size_t parts = list == 157 ? 2 : 1;
        const int entry = list == 157 ? 2 : 0;
        if (!EntryItem(list, entry).IsOk()) GTEST_SKIP() << "the tree offers no such list";
        std::size_t controls = 0;
        for (std::size_t position = part; position == part || position < controls; position += parts) {
            const std::set<std::string> before = Lines(emu::DumpFixture(device));
            std::string probe = "list " + std::to_string(list) + " entry " + std::to_string(entry);
            std::vector<int> marked;
            AnswerWith<ListEntryDialog>([&](ListEntryDialog& d) {
                std::vector<wxWindow*> on = e2e::InputControls(d);
                on.erase(std::remove_if(on.begin(), on.end(), [](wxWindow* c) { return !c->IsEnabled(); }), on.end());
                controls = on.size();
                marked = d.MarkedSettings();
                probe += std::string(", ") + d.KindName() + ", control " + std::to_string(position) + " of " +
                         std::to_string(controls);
                if (position < controls) probe += ": " + ChangeControl(d, *on[position]);
                d.ClickOk();
                if (d.IsModal()) {
                    ADD_FAILURE() << probe << ": OK did not take the value";
                    d.ClickCancel();
                }
            });
            Activate(EntryItem(list, entry));  // a write may have built the tree anew
            ASSERT_EQ(testsupport::PendingModalAnswers(), 0u) << probe;
            ASSERT_GT(controls, 0u) << probe;
            ++probed;
            if (!Model().HasPendingSettings()) {
                ADD_FAILURE() << probe << ": OK marked nothing to write";
                continue;
            }
            WriteAll();
            const std::set<int> changed = ChangedIds(before, Lines(emu::DumpFixture(device)));
            EXPECT_FALSE(changed.empty()) << probe << ": the device's settings did not change";
            for (int id : changed)
                EXPECT_NE(std::find(marked.begin(), marked.end(), id), marked.end()) << probe << ": setting " << id;
        }
    }
    EXPECT_GT(probed, 0);
}

INSTANTIATE_TEST_SUITE_P(AllModels, EditEndToEnd, ::testing::ValuesIn(models::kAllModels),
                         [](const ::testing::TestParamInfo<ModelId>& info) { return ModelName(info.param); });

std::vector<std::tuple<ModelId, int>> EveryListOfEveryModel() {
    std::vector<std::tuple<ModelId, int>> lists;
    for (ModelId model : models::kAllModels)
        for (int list : {24, 28, 58, 59, 144, 156, 157}) lists.emplace_back(model, list);
    return lists;
}

INSTANTIATE_TEST_SUITE_P(AllModels, UntouchedListEntries, ::testing::ValuesIn(EveryListOfEveryModel()),
                         [](const ::testing::TestParamInfo<std::tuple<ModelId, int>>& info) {
                             return std::string(ModelName(std::get<0>(info.param))) + "_list_" +
                                    std::to_string(std::get<1>(info.param));
                         });

// The lists of each model whose entry the probe test opens, with the part
// of the window's controls each test takes.
std::vector<std::tuple<ModelId, int, int>> ListsOfEveryModel() {
    std::vector<std::tuple<ModelId, int, int>> lists;
    for (ModelId model : models::kAllModels)
        for (int list : {24, 28, 58, 59, 144, 156, 157})
            if (codec::ListEntryCount(model, list) > (list == 157 ? 2 : 0))
                for (int part = 0; part < (list == 157 ? 2 : 1); ++part) lists.emplace_back(model, list, part);
    return lists;
}

INSTANTIATE_TEST_SUITE_P(AllModels, EditEndToEndOfList, ::testing::ValuesIn(ListsOfEveryModel()),
                         [](const ::testing::TestParamInfo<std::tuple<ModelId, int, int>>& info) {
                             const int list = std::get<1>(info.param);
                             return std::string(ModelName(std::get<0>(info.param))) + "_list_" + std::to_string(list) +
                                    (list == 157 ? std::get<2>(info.param) == 0 ? "_even" : "_odd" : "");
                         });

}  // namespace
