// Boxes that name settings: the names as the tree gives them, with the
// setting number, and a box that lists all of them.
#include "ListBoxAnswer.h"
#include "TestSupport.h"
#include "TreeRig.h"

#include "codec/SettingTables.h"
#include "files/SettingsFileKeys.h"
#include "listdialogs/ListEntryDialog.h"
#include "models/Models.h"
#include "session/ListMessageBox.h"
#include "session/SettingNames.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <set>
#include <string>
#include <vector>

namespace {

std::vector<wxString> Vector(const wxArrayString& names) { return {names.begin(), names.end()}; }

wxString Trimmed(wxString text) { return text.Trim(false).Trim(true); }

// ------------------------------------------------------- the trees' texts

// What the trees of a model show: every item's text and its label before
// " = "; every list entry's caption (its text before the first ':') alone and
// after its group's caption; the slots that held an item.
struct TreeTexts {
    std::set<wxString> labels;
    std::set<wxString> entries;
    std::set<int> slots;
};

void Gather(const treerig::TreeRig& rig, const wxTreeItemId& item, TreeTexts& texts) {
    const wxString text = rig.Text(item);
    texts.labels.insert(Trimmed(text));
    const int equals = text.Find(wxS(" = "));
    if (equals != wxNOT_FOUND) texts.labels.insert(Trimmed(text.Left(equals)));
    if (dynamic_cast<ListEntryDialog*>(rig.tree->GetItemData(item))) {
        const wxString caption = Trimmed(text.BeforeFirst(':'));
        texts.entries.insert(caption);
        texts.entries.insert(Trimmed(rig.Text(rig.tree->GetItemParent(item))) + " " + caption);
    }
    for (const wxTreeItemId& child : rig.Children(item)) Gather(rig, child, texts);
}

// The settings a model reads from a device (all it decodes, the lists
// included: what SettingsNotArrived can name) and those its settings file holds.
std::set<int> DecodedSettings(ModelId model) {
    treerig::TreeRig fresh(model);
    const std::vector<std::uint8_t> ids = fresh.model->SettingsNotArrived();
    return {ids.begin(), ids.end()};
}

std::vector<const settingsfile::KeyRow*> FileKeys(ModelId model) {
    std::vector<const settingsfile::KeyRow*> keys;
    const settingsfile::KeyTable table = settingsfile::AllKeys();
    for (std::size_t i = 0; i < table.count; ++i)
        if (ModelIn(model, table.rows[i].models)) keys.push_back(&table.rows[i]);
    return keys;
}

std::set<int> FileSettings(ModelId model) {
    std::set<int> ids;
    for (const settingsfile::KeyRow* key : FileKeys(model)) ids.insert(key->setting);
    return ids;
}

// The trees of a device of every firmware variant, from the model's fixture,
// with every setting the model reads or loads present.
TreeTexts TextsOfTrees(ModelId model, const std::set<int>& held) {
    TreeTexts texts;
    for (char variant : {'B', 'N', 'E', 'A', 'S'}) {
        std::string firmware = "KR4B.01.065.0000";
        firmware[3] = variant;
        treerig::TreeRig rig(model);
        rig.LoadFixture();
        rig.SetIdentity(firmware.c_str());
        for (int id : held) rig.model->MarkSettingReceived(id, 0);
        rig.Build();
        Gather(rig, rig.tree->GetRootItem(), texts);
        for (int slot = 0; slot < SettingCatalogue::kSettingCount; ++slot)
            if (rig.Slot(slot).IsOk()) texts.slots.insert(slot);
    }
    return texts;
}

// A name without its number: "Event start delay (29)" -> "Event start delay", 29.
struct SplitName {
    wxString label;
    wxString number;  // what the brackets hold
};
SplitName Split(const wxString& name) {
    const size_t open = name.rfind(wxS(" ("));
    if (open == wxString::npos || !name.EndsWith(wxS(")"))) return {name, wxString()};
    return {name.Left(open), name.Mid(open + 2, name.length() - open - 3)};
}

const wxString kNotShown = wxS(", not shown in the tree");

// Settings a model reads or loads whose trees show nothing for them: they
// go by their own name and say that the tree does not show them. The device
// name (3) is the root's whole text and goes by the catalogue's name alone.
bool NotInTheTree(ModelId model, int id) {
    switch (id) {
    case 37:   // polling interval
    case 43:   // activate in idle
    case 55:   // heartbeat interval
    case 127:  // display contrast
        return true;
    case 175: return ModelIn(model, models::kSecondFamily);  // the Wi-Fi network
    case 135:  // the deactivation number and automatic mode time of the amber alert
    case 137: return model == ModelId::qdm04_93;
    default: return false;
    }
}

// Every setting that a box can name, in every model: those the read finds
// missing, those a failed request names (any id of the read's ranges), and
// those of the model's settings file, named as the model's tree shows them.
TEST(NamedSettings, EveryNameABoxGivesIsWhatTheModelsTreeShows) {
    for (ModelId model : models::kAllModels) {
        SCOPED_TRACE(ModelName(model));
        const std::set<int> decoded = DecodedSettings(model);
        const std::set<int> inFile = FileSettings(model);
        std::set<int> held = decoded;
        held.insert(inFile.begin(), inFile.end());
        const TreeTexts texts = TextsOfTrees(model, held);
        std::set<int> ids = held;
        for (int id = 3; id <= 60; ++id) ids.insert(id);
        for (int id = 120; id <= 199; ++id) ids.insert(id);

        treerig::TreeRig rig(model);
        const qdm_device& named = *rig.model;
        for (int id : ids) {
            const wxString name = NamedSetting(named, id);
            SCOPED_TRACE(testing::Message() << "setting " << id << ": " << name.utf8_string());
            const SplitName split = Split(name);
            const bool isHeld = held.count(id) > 0;
            if (id == 3) {
                EXPECT_EQ(name, wxS("Device name (3)"));
            } else if (split.number == wxString::Format("%d", id) && split.label.EndsWith(kNotShown)) {
                EXPECT_FALSE(texts.slots.count(id)) << "the trees show it";
                EXPECT_NE(split.label, kNotShown);
                if (isHeld) {
                    EXPECT_TRUE(NotInTheTree(model, id)) << "a setting the model holds goes by the tree";
                }
            } else if (split.number == wxString::Format("%d", id)) {
                EXPECT_TRUE(texts.labels.count(split.label)) << "a name the trees never show";
                EXPECT_FALSE(isHeld && NotInTheTree(model, id));
            } else {
                // Nothing names it: neither the tree nor the catalogue.
                EXPECT_EQ(name, wxString::Format("%d", id));
                EXPECT_FALSE(isHeld) << "a setting the model holds is named";
                EXPECT_TRUE(id >= SettingCatalogue::kSettingCount || named.settingNames[id].empty());
            }
        }
        // The file's elements go by the same names.
        for (const settingsfile::KeyRow* key : FileKeys(model)) {
            EXPECT_EQ(Vector(NamedFileElements(named, {key->key})), std::vector<wxString>{NamedSetting(named, key->setting)})
                << key->key;
        }
    }
}

// Every entry of every list element a file can give, in every model, goes
// by what the tree shows for that entry, with the list's number.
TEST(NamedSettings, EveryListEntryOfAFileGoesByTheTreesNameForIt) {
    for (ModelId model : models::kAllModels) {
        SCOPED_TRACE(ModelName(model));
        std::set<int> held = DecodedSettings(model);
        const std::set<int> inFile = FileSettings(model);
        held.insert(inFile.begin(), inFile.end());
        const TreeTexts texts = TextsOfTrees(model, held);
        treerig::TreeRig rig(model);
        int compared = 0;
        for (const settingsfile::KeyRow* key : FileKeys(model)) {
            using settingsfile::Shape;
            if (key->shape != Shape::List && key->shape != Shape::UiKeyEntry && key->shape != Shape::MuteTone) continue;
            // The function keys are items of their own; the other entries carry their dialogs.
            const std::set<wxString>& shown = key->shape == Shape::UiKeyEntry ? texts.labels : texts.entries;
            std::set<wxString> distinct;
            for (int entry = 0; entry < codec::ListEntryCount(model, key->setting); ++entry) {
                // The newer models keep the fourth message server (the device's own) out of the tree.
                if (key->setting == 156 && entry == 3 && ModelIn(model, models::kSecondFamily)) continue;
                const wxArrayString names = NamedFileElements(*rig.model, {SkippedElement(key->key, entry)});
                ASSERT_EQ(names.size(), 1u);
                const SplitName split = Split(names[0]);
                EXPECT_EQ(split.number, wxString::Format("%d", key->setting)) << names[0];
                EXPECT_TRUE(shown.count(split.label)) << key->key << " " << entry << ": " << names[0];
                EXPECT_TRUE(distinct.insert(names[0]).second) << "two entries of one name: " << names[0];
                ++compared;
            }
        }
        EXPECT_GT(compared, 30);
    }
}

TEST(NamedSettings, SettingsGoByTheTreesLabelAndNumber) {
    qdm04 model(nullptr, nullptr, DeviceEntry{});
    EXPECT_EQ(Vector(NamedSettings(model, {29, 58, 156, 28, 169, 60})),
              (std::vector<wxString>{wxS("Event start delay (29)"), wxS("Assistance Numbers (58)"),
                                     wxS("IP Servers (156)"), wxS("Wireless remote unit (28)"),
                                     wxS("Replug cancellation enabled (169)"), wxS("60")}));
    qdm01 older(nullptr, nullptr, DeviceEntry{});
    EXPECT_EQ(NamedSetting(older, 28), wxS("QUIB Button wireless alarms (28)"));
}

// Settings with no item of their own: the part, the list's entries or the
// item they show in; settings no tree shows say so.
TEST(NamedSettings, SettingsWithoutAnItemGoByWhereTheTreeShowsThem) {
    struct Case {
        ModelId model;
        int id;
        const char* name;
    };
    const Case cases[] = {
        {ModelId::qdm04, 133, "QUIB Beacon location enabled (133)"},  // its first part
        {ModelId::qdm01, 133, "QUIB Beacon location enabled (133)"},
        {ModelId::qdm04, 34, "Use Google format (34)"},               // the part the tree shows
        {ModelId::qdm04, 159, "Environment (159)"},                   // in the environments' entries
        {ModelId::qdm03, 159, "Environment (159)"},
        {ModelId::qdm04, 187, "Environment (187)"},
        {ModelId::qdm04, 172, "IP Servers (172)"},                    // in the message servers' entries
        {ModelId::qdm04, 173, "Assistance Numbers (173)"},            // in the assistance numbers' entries
        {ModelId::qdm03, 173, "Assistance Numbers (173)"},
        {ModelId::qdm04, 190, "Display date (190)"},                  // edited from the date format
        {ModelId::qdm04, 42, "Tilt angle (42)"},
        {ModelId::qdm04, 55, "Heartbeat interval, not shown in the tree (55)"},
        {ModelId::qdm04, 127, "Display contrast, not shown in the tree (127)"},
        {ModelId::qdm04, 175, "Wi-Fi network, not shown in the tree (175)"},
        {ModelId::qdm04_93, 135, "Deactivation phone number, not shown in the tree (135)"},
        {ModelId::qdm04_92, 190, "190"},                              // a setting the model does not have
        {ModelId::qdm04, 3, "Device name (3)"},                       // the root's text
    };
    for (const Case& c : cases) {
        treerig::TreeRig rig(c.model);
        EXPECT_EQ(NamedSetting(*rig.model, c.id), wxString::FromUTF8(c.name)) << ModelName(c.model) << " " << c.id;
    }
}

TEST(NamedSettings, FileElementsGoByTheirSettingOrTheirEntryElseByTheirOwnName) {
    struct Case {
        const char* what;
        std::vector<SkippedElement> elements;
        std::vector<wxString> names;
    };
    const Case cases[] = {
        {"scalars and a list", {"GPRS_id", "GPRS_APN", "white_list", "RSLP_SOS_text"},
         {wxS("Id (45)"), wxS("APN (49)"), wxS("White List (59)"), wxS("SOS key (25)")}},
        {"each once", {"white_list", "GPRS_id", "white_list"}, {wxS("White List (59)"), wxS("Id (45)")}},
        {"unknown to the model", {"no_such_element", "GPRS_server_address"},
         {wxS("no_such_element"), wxS("GPRS_server_address")}},
        {"a setting that shows in another's item", {"easy_mode_texts"}, {wxS("Display date (190)")}},
        {"entries, by their caption in their list",
         {{"quib_sos_event", 2}, {"ass_number", 3}, {"internal_rslp_command", 1}, {"message_servers", 1},
          {"environment", 2}, {"wireless_alert_unit", 0}, {"ui_button_function.button_function", 1}},
         {wxS("Event 3 (24)"), wxS("Assistance Number 4 (58)"), wxS("Internal RSLP command 2 (144)"),
          wxS("IP Servers EMG (156)"), wxS("SOS key (157)"), wxS("Unit 1 (28)"), wxS("Function key 2 (181)")}},
        {"a mute button tone, by its environment", {{"environment_button_tone_mute", 0}}, {wxS("Normal (187)")}},
        {"white-list entries show their number only: after the list's caption",
         {{"white_list", 2}, {"white_list", 15}, {"white_list", 2}},
         {wxS("White List 3 (59)"), wxS("White List 16 (59)")}},
        {"an entry and its list's index outside it", {{"white_list", 0}, "white_list"},
         {wxS("White List 1 (59)"), wxS("White List (59)")}},
        {"none", {}, {}},
    };
    qdm04 model(nullptr, nullptr, DeviceEntry{});
    for (const Case& c : cases) EXPECT_EQ(Vector(NamedFileElements(model, c.elements)), c.names) << c.what;
}

class ListBoxTest : public ::testing::Test {
protected:
    void SetUp() override { owner = new wxFrame(nullptr, wxID_ANY, wxS("owner")); }
    void TearDown() override { owner->Destroy(); }
    wxFrame* owner = nullptr;
};

// More names than fit: all of them are in the field, which shows a few and
// scrolls; the message and the note stay as they are.
TEST_F(ListBoxTest, ListsEveryNameInAFieldThatScrolls) {
    wxArrayString many;
    for (int i = 0; i < 40; ++i) many.Add(wxString::Format("Setting %d (%d)", i, i));
    auto* box = new ListMessageDialog(owner, wxS("These:"), many, wxS("Error!"), wxICON_WARNING, wxS("After."));
    EXPECT_EQ(box->GetTitle(), wxS("Error!"));
    EXPECT_EQ(box->GetMessage(), wxS("These:"));
    EXPECT_EQ(box->GetNote(), wxS("After."));
    const std::vector<wxString> shown = testsupport::ShownLines(*box);
    EXPECT_EQ(shown, Vector(many));
    wxTextCtrl* list = box->GetList();
    EXPECT_FALSE(list->IsEditable());
    EXPECT_LT(list->GetMinSize().GetHeight(), list->GetCharHeight() * 40) << "a few lines shown, the rest scrolls";
    EXPECT_GE(list->GetMinSize().GetHeight(), list->GetCharHeight() * ListMessageDialog::kVisibleLines);
    EXPECT_LE(box->GetSize().GetHeight(), 1024);
    box->Destroy();
}

// Shown through the owned-modal way, answered by the test hook.
TEST_F(ListBoxTest, IsShownModallyOverItsParent) {
    testsupport::ModalAnswer answer = testsupport::ListBox(wxS("Left:"), {wxS("APN (49)")}, wxS("Notice!"));
    answer.inspect = [this, check = answer.inspect](wxDialog* dialog) {
        check(dialog);
        EXPECT_EQ(dialog->GetParent(), owner);
    };
    testsupport::ExpectModal(answer);
    ShowListMessage(owner, wxS("Left:"), testsupport::Lines({wxS("APN (49)")}), wxS("Notice!"), wxICON_WARNING);
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
}

}  // namespace
