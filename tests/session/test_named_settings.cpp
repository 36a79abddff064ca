// Boxes that name settings: the names as the device's tree gives them, with
// the setting number, and a box that lists all of them.
#include "DeviceVariants.h"
#include "ListBoxAnswer.h"
#include "TestSupport.h"
#include "TreeRig.h"

#include "codec/SettingTables.h"
#include "files/SettingsFileKeys.h"
#include "listdialogs/ListEntryDialog.h"
#include "models/Models.h"
#include "session/ListMessageBox.h"
#include "session/SettingNames.h"
#include "tree/TreeRows.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

std::vector<wxString> Vector(const wxArrayString& names) { return {names.begin(), names.end()}; }

wxString Trimmed(wxString text) { return text.Trim(false).Trim(true); }

// ------------------------------------------------------- the trees' texts

// What the trees of a model show: every item's text and its label before
// " = ", and that label with its holder's ("Tilt angle in ManDown Alarm");
// every list entry's caption (its text before the first ':') alone, after
// its group's caption and with it ("SOS key in Environment"); the slots that
// held an item; how many value items (a label, " = ", a value) show each
// label.
struct TreeTexts {
    std::set<wxString> labels;
    std::set<wxString> held;
    std::set<wxString> entries;
    std::set<int> slots;
    std::map<wxString, int> valueItems;
};

wxString LabelOf(const treerig::TreeRig& rig, const wxTreeItemId& item) {
    const wxString text = rig.Text(item);
    const int equals = text.Find(wxS(" = "));
    return Trimmed(equals == wxNOT_FOUND ? text : text.Left(equals));
}

void Gather(const treerig::TreeRig& rig, const wxTreeItemId& item, TreeTexts& texts) {
    const wxString text = rig.Text(item);
    const wxTreeItemId parent = rig.tree->GetItemParent(item);
    texts.labels.insert(Trimmed(text));
    texts.labels.insert(LabelOf(rig, item));
    if (text.Contains(wxS(" = "))) ++texts.valueItems[LabelOf(rig, item)];
    if (parent.IsOk()) texts.held.insert(LabelOf(rig, item) + wxS(" in ") + LabelOf(rig, parent));
    if (dynamic_cast<ListEntryDialog*>(rig.tree->GetItemData(item))) {
        const wxString caption = Trimmed(text.BeforeFirst(':'));
        texts.entries.insert(caption);
        texts.entries.insert(Trimmed(rig.Text(parent)) + " " + caption);
        texts.entries.insert(caption + wxS(" in ") + Trimmed(rig.Text(parent)));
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

// ------------------------------------------------------- one device's tree

// A device of a model: its firmware (empty: its identity never arrived) and
// its hardware features (bit k: kind k). A device of Devices() has a name,
// which names the test that takes it; one of a table of cases has none.
struct Device {
    std::string firmware;
    std::uint32_t features;
    std::string name = {};
};

std::vector<Device> Devices() {
    constexpr std::uint32_t kEvery = 0xFFFFFFFFu;
    constexpr std::uint32_t kNone = 1u << 5;  // kind 5 needs no hardware code
    std::vector<Device> devices;
    for (char variant : testsupport::kFirmwareVariants) {
        std::string firmware = "KR4B.01.065.0000";
        firmware[3] = variant;
        devices.push_back({firmware, kEvery, std::string("Variant") + variant});
    }
    devices.push_back({"KR4B.01.042.0000", kEvery, "OlderFirmware"});
    for (int kind : {0, 2, 3, 6})
        devices.push_back({"KR4B.01.065.0000", kEvery & ~(1u << kind), "WithoutKind" + std::to_string(kind)});
    devices.push_back({"KR4S.01.065.0000", kNone, "VariantSWithoutFeatures"});
    devices.push_back({"", kNone, "NothingKnown"});  // neither identity nor hardware code arrived
    return devices;
}

// A model of the device, on its tree control; the tree is built only when asked.
struct DeviceRig : treerig::TreeRig {
    DeviceRig(ModelId model, const Device& device) : TreeRig(model) {
        if (!device.firmware.empty()) SetIdentity(device.firmware.c_str());
        SetFeatures(device.features);
    }
};

// The item that shows setting `id` in a tree: its own; for a setting shown
// only as a part of another's item, the part's; for one shown inside
// another's item, that item.
wxTreeItemId ItemOf(const treerig::TreeRig& rig, int id) {
    static const std::map<int, int> kShownBy = {
        {34, tree::kRslpSecondPartSlot}, {133, tree::kBeaconSwitchSlot}, {169, tree::kRipcordReplugSlot},
        {10, 9}, {159, 157}, {187, 157}, {172, 156}, {173, 58}, {190, tree::kDisplayDateSlot}};
    if (id < 0 || id >= SettingCatalogue::kSettingCount) return wxTreeItemId();
    const auto shownBy = kShownBy.find(id);
    return rig.Slot(shownBy == kShownBy.end() ? id : shownBy->second);
}

// The entries of list `list` that a tree shows, by their index.
std::set<int> EntriesShown(const treerig::TreeRig& rig, int list) {
    std::set<int> shown;
    if (list == 181) {
        for (int key = 0; key < tree::kFunctionKeySlotCount; ++key)
            if (rig.Slot(tree::kFunctionKeySlot + key).IsOk()) shown.insert(key);
        return shown;
    }
    const wxTreeItemId group = rig.Slot(list == 187 ? 157 : list);  // a mute button tone shows in its environment
    if (!group.IsOk()) return shown;
    for (const wxTreeItemId& child : rig.Children(group))
        if (const auto* entry = dynamic_cast<ListEntryDialog*>(rig.tree->GetItemData(child)))
            shown.insert(entry->GetIndex());
    return shown;
}

// Every setting that a box can name, in every model, on devices of every
// variant, of other firmware, with features missing and with nothing known:
// those the read finds missing, those a failed request names (any id of the
// read's ranges), and those of the model's settings file with every entry
// of its lists, named as the device's own tree shows them, or said not to be
// shown there, or not to be a setting of the model; no two of one name.
// One model and one device a test.
class NamedSettingsOfDevice : public ::testing::TestWithParam<std::tuple<ModelId, std::size_t>> {};

std::string ModelAndDeviceName(const ::testing::TestParamInfo<std::tuple<ModelId, std::size_t>>& info) {
    return std::string(ModelName(std::get<0>(info.param))) + "_" + Devices().at(std::get<1>(info.param)).name;
}

TEST_P(NamedSettingsOfDevice, EveryNameABoxGivesIsWhatTheDevicesTreeShows) {
    const ModelId model = std::get<0>(GetParam());
    {
        SCOPED_TRACE(ModelName(model));
        std::set<int> held = DecodedSettings(model);
        const std::set<int> inFile = FileSettings(model);
        held.insert(inFile.begin(), inFile.end());
        std::vector<std::uint8_t> ids;
        for (int id = 0; id <= 0xFF; ++id)
            if (held.count(id) || (id >= 3 && id <= 60) || (id >= 120 && id <= 199)) ids.push_back(static_cast<std::uint8_t>(id));
        std::vector<SkippedElement> entries;
        for (const settingsfile::KeyRow* key : FileKeys(model)) {
            using settingsfile::Shape;
            if (key->shape != Shape::List && key->shape != Shape::UiKeyEntry && key->shape != Shape::MuteTone) continue;
            for (int entry = 0; entry < codec::ListEntryCount(model, key->setting); ++entry) entries.emplace_back(key->key, entry);
        }

        {
            const Device device = Devices().at(std::get<1>(GetParam()));
            SCOPED_TRACE(testing::Message() << "firmware \"" << device.firmware << "\", features " << std::hex
                                            << device.features);
            DeviceRig rig(model, device);
            rig.LoadFixture();
            for (int id : held) rig.model->MarkSettingReceived(id, 0);
            rig.Build();
            TreeTexts texts;
            Gather(rig, rig.tree->GetRootItem(), texts);
            const wxArrayString names = NamedSettings(*rig.model, ids);
            ASSERT_EQ(names.size(), ids.size());
            // What arrived does not matter: the device's names are the same before the read.
            DeviceRig before(model, device);
            EXPECT_EQ(Vector(NamedSettings(*before.model, ids)), Vector(names));

            std::map<wxString, wxString> labels;  // label -> its name: no two share one
            auto distinct = [&labels, &texts](const wxString& label, const wxString& name) {
                const auto [other, added] = labels.emplace(label, name);
                EXPECT_TRUE(added) << name.utf8_string() << " and " << other->second.utf8_string() << " share a name";
                // Nor does a name point at two items of the tree.
                const auto items = texts.valueItems.find(label);
                EXPECT_TRUE(items == texts.valueItems.end() || items->second < 2)
                    << name.utf8_string() << ": " << items->second << " value items of the tree show this label";
            };
            for (std::size_t i = 0; i < ids.size(); ++i) {
                const int id = ids[i];
                const wxString& name = names[i];
                SCOPED_TRACE(testing::Message() << "setting " << id << ": " << name.utf8_string());
                const SplitName split = Split(name);
                const wxTreeItemId item = ItemOf(rig, id);
                const bool isHeld = held.count(id) > 0;
                if (id == 3) {
                    EXPECT_EQ(name, wxS("Name at the tree's root (3)"));
                } else if (split.number != wxString::Format("%d", id)) {
                    EXPECT_EQ(name, wxString::Format("Number %d, no setting of this model", id));
                    EXPECT_FALSE(isHeld) << "a setting the model holds";
                    EXPECT_FALSE(id < SettingCatalogue::kSettingCount && rig.Slot(id).IsOk()) << "an item of its own";
                } else if (split.label.EndsWith(kNotShown)) {
                    EXPECT_FALSE(item.IsOk()) << "the device's tree shows it";
                    const wxString own = split.label.Left(split.label.length() - kNotShown.length());
                    const wxString catalogue = rig.model->settingNames[id];
                    EXPECT_TRUE((!catalogue.empty() && (own == catalogue || own.StartsWith(catalogue + wxS(" in ")))) ||
                                (id == 175 && own == wxS("Wi-Fi network")))
                        << "the catalogue's name";
                } else {
                    EXPECT_TRUE(texts.labels.count(split.label) || texts.held.count(split.label) ||
                                texts.labels.count(split.label.BeforeFirst(',')))
                        << "a label the device's tree does not show";
                    if (isHeld) {
                        EXPECT_TRUE(item.IsOk()) << "the device's tree does not show it";
                    }
                }
                if (isHeld && item.IsOk()) {
                    const wxString label = LabelOf(rig, item);
                    const wxString holder = LabelOf(rig, rig.tree->GetItemParent(item));
                    EXPECT_TRUE(split.label == label || split.label == label + wxS(" in ") + holder ||
                                split.label.StartsWith(label + wxS(", ")))
                        << "not what its item shows: " << label.utf8_string();
                }
                distinct(split.number == wxString::Format("%d", id) ? split.label : name, name);
            }

            // Every entry a file can give: as the device's tree shows it, or
            // said not to be shown there.
            const wxArrayString entryNames = NamedFileElements(*rig.model, entries);
            ASSERT_EQ(entryNames.size(), entries.size()) << "two entries of one name";
            for (std::size_t i = 0; i < entries.size(); ++i) {
                const wxString& name = entryNames[i];
                SCOPED_TRACE(testing::Message() << entries[i] << ": " << name.utf8_string());
                const int list = settingsfile::SettingIdOfElement(model, entries[i].name);
                const SplitName split = Split(name);
                EXPECT_EQ(split.number, wxString::Format("%d", list));
                if (EntriesShown(rig, list).count(entries[i].entry)) {
                    EXPECT_TRUE(texts.entries.count(split.label) || texts.labels.count(split.label) ||
                                texts.entries.count(split.label.BeforeFirst(',')))
                        << "a caption the device's tree does not show";
                } else {
                    EXPECT_TRUE(split.label.EndsWith(kNotShown)) << "the device's tree does not show it";
                    EXPECT_TRUE(split.label.Contains(wxString::Format(", entry %d,", entries[i].entry + 1)));
                }
                distinct(split.label, name);
            }
        }
    }
}

// Every entry of every list element a file can give, in every model, goes
// by what the tree shows for that entry, with the list's number; one that no
// tree of the model shows says so.
INSTANTIATE_TEST_SUITE_P(AllModels, NamedSettingsOfDevice,
                         ::testing::Combine(::testing::ValuesIn(models::kAllModels),
                                            ::testing::Range(std::size_t{0}, Devices().size())),
                         ModelAndDeviceName);

// One model a test.
class NamedSettingsOfModel : public ::testing::TestWithParam<ModelId> {};

TEST_P(NamedSettingsOfModel, EveryListEntryOfAFileGoesByTheTreesNameForIt) {
    const ModelId model = GetParam();
    {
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
                const wxArrayString names = NamedFileElements(*rig.model, {SkippedElement(key->key, entry)});
                ASSERT_EQ(names.size(), 1u);
                const SplitName split = Split(names[0]);
                EXPECT_EQ(split.number, wxString::Format("%d", key->setting)) << names[0];
                // The newer models keep the fourth message server (the device's own) out of the tree.
                if (key->setting == 156 && entry == 3 && ModelIn(model, models::kSecondFamily)) {
                    EXPECT_EQ(split.label, wxS("IP Servers, entry 4") + kNotShown);
                    continue;
                }
                // A mute button tone goes by its environment.
                const wxString caption = key->shape == Shape::MuteTone ? split.label.BeforeFirst(',') : split.label;
                EXPECT_TRUE(shown.count(caption)) << key->key << " " << entry << ": " << names[0];
                EXPECT_TRUE(distinct.insert(names[0]).second) << "two entries of one name: " << names[0];
                ++compared;
            }
        }
        EXPECT_GT(compared, 30);
    }
}
INSTANTIATE_TEST_SUITE_P(AllModels, NamedSettingsOfModel, ::testing::ValuesIn(models::kAllModels),
                         [](const ::testing::TestParamInfo<ModelId>& info) { return std::string(ModelName(info.param)); });

TEST(NamedSettings, SettingsGoByTheTreesLabelAndNumber) {
    qdm04 model(nullptr, nullptr, DeviceEntry{});
    EXPECT_EQ(Vector(NamedSettings(model, {29, 58, 156, 28, 169, 60})),
              (std::vector<wxString>{wxS("Event start delay (29)"), wxS("Assistance Numbers (58)"),
                                     wxS("IP Servers (156)"), wxS("Wireless remote unit (28)"),
                                     wxS("Replug cancellation enabled (169)"),
                                     wxS("Number 60, no setting of this model")}));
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
        {ModelId::qdm04, 159, "Environment, tones (159)"},            // in the environments' entries
        {ModelId::qdm03, 159, "Environment, tones (159)"},
        {ModelId::qdm04, 187, "Environment, mute button tones (187)"},
        {ModelId::qdm04, 172, "IP Servers, backup numbers (172)"},    // in the message servers' entries
        {ModelId::qdm04, 173, "Assistance Numbers, texts (173)"},     // in the assistance numbers' entries
        {ModelId::qdm03, 173, "Assistance Numbers, texts (173)"},
        {ModelId::qdm04, 58, "Assistance Numbers (58)"},
        {ModelId::qdm04, 190, "Display date, easy mode status texts (190)"},  // edited from the date format
        {ModelId::qdm04, 10, "Header translation, response headers (10)"},    // set with setting 9
        {ModelId::qdm04, 9, "Header translation (9)"},
        {ModelId::qdm04, 42, "Tilt angle (42)"},
        {ModelId::qdm04, 44, "Mode in GPRS Settings (44)"},  // Amber alert has a "Mode" too
        {ModelId::qdm01, 44, "Mode in GPRS Settings (44)"},
        {ModelId::qdm04, 55, "Heartbeat interval, not shown in the tree (55)"},
        {ModelId::qdm04, 127, "Display contrast, not shown in the tree (127)"},
        {ModelId::qdm04, 175, "Wi-Fi network, not shown in the tree (175)"},
        {ModelId::qdm04_93, 135, "Deactivation phone number, not shown in the tree (135)"},
        {ModelId::qdm04_92, 190, "Number 190, no setting of this model"},  // a setting the model does not have
        {ModelId::qdm04, 147, "Number 147, no setting of this model"},     // requested, no setting has it
        {ModelId::qdm04, 199, "Number 199, no setting of this model"},
        {ModelId::qdm01, 168, "Number 168, no setting of this model"},
        {ModelId::qdm04, 3, "Name at the tree's root (3)"},                // the root's text
    };
    for (const Case& c : cases) {
        treerig::TreeRig rig(c.model);
        EXPECT_EQ(NamedSetting(*rig.model, c.id), wxString::FromUTF8(c.name)) << ModelName(c.model) << " " << c.id;
    }
}

// The device's own tree decides: its variant, its firmware, its hardware
// features, for the settings and for the list entries.
TEST(NamedSettings, SettingsAndEntriesGoByWhatTheDevicesOwnTreeShows) {
    constexpr std::uint32_t kEvery = 0xFFFFFFFFu;
    constexpr std::uint32_t kNoWifiBle = kEvery & ~(1u << 6), kNoManDown = kEvery & ~(1u << 2);
    struct Case {
        ModelId model;
        Device device;
        SkippedElement element;  // an element of the model's settings file, or
        int id;                  // a setting (-1: the element)
        const char* name;
    };
    const Case cases[] = {
        {ModelId::qdm04_93, {"KR4B.01.065.0000", kNoWifiBle}, "", 194,
         "BLE beacon scan enabled, not shown in the tree (194)"},
        {ModelId::qdm05_94, {"KR4B.01.065.0000", kNoWifiBle}, "", 195,
         "Wi-Fi AP scan enabled, not shown in the tree (195)"},
        {ModelId::qdm05_94, {"KR4B.01.065.0000", kEvery}, "", 196, "Filtering by beacon name (196)"},
        {ModelId::qdm03, {"KR4B.01.065.0000", kEvery}, "", 128, "Sleep mode, not shown in the tree (128)"},
        {ModelId::qdm03, {"", kEvery}, "", 128, "Sleep mode, not shown in the tree (128)"},
        {ModelId::qdm03, {"KR4A.01.065.0000", kEvery}, "", 128, "Sleep mode (128)"},
        {ModelId::qdm04, {"KR4B.01.065.0000", kNoManDown}, "", 41,
         "Motion sensitivity in ManDown Alarm, not shown in the tree (41)"},
        {ModelId::qdm04, {"KR4B.01.065.0000", kNoManDown}, "", 124,
         "Motion sensitivity in GPS/GNSS, not shown in the tree (124)"},
        {ModelId::qdm04, {"", 1u << 5}, "", 13, "Max GPS/GNSS search time, not shown in the tree (13)"},
        {ModelId::qdm03, {"KR4E.01.065.0000", kEvery}, {"ass_number", 0}, -1, "Assistance Number 1 (58)"},
        {ModelId::qdm03, {"KR4E.01.065.0000", kEvery}, {"ass_number", 2}, -1,
         "Assistance Numbers, entry 3, not shown in the tree (58)"},
        {ModelId::qdm04, {"KR4S.01.065.0000", kEvery}, {"environment", 5}, -1,
         "Environment, entry 6, not shown in the tree (157)"},
        {ModelId::qdm04, {"KR4S.01.065.0000", kEvery}, {"environment_button_tone_mute", 5}, -1,
         "Environment, mute button tones, entry 6, not shown in the tree (187)"},
        {ModelId::qdm04, {"KR4B.01.065.0000", kEvery}, {"environment", 5}, -1, "Amber alert in Environment (157)"},
        {ModelId::qdm04_92, {"KR4B.01.065.0000", kEvery & ~(1u << 3)}, {"wireless_alert_unit", 1}, -1,
         "Wireless remote unit, entry 2, not shown in the tree (28)"},
    };
    for (const Case& c : cases) {
        DeviceRig rig(c.model, c.device);
        const wxString name =
            c.id >= 0 ? NamedSetting(*rig.model, c.id) : NamedFileElements(*rig.model, {c.element})[0];
        EXPECT_EQ(name, wxString::FromUTF8(c.name))
            << ModelName(c.model) << " \"" << c.device.firmware << "\" " << c.id << " " << c.element;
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
         {wxS("Id (45)"), wxS("APN (49)"), wxS("White List (59)"), wxS("SOS key in SOS Texts (25)")}},
        {"each once", {"white_list", "GPRS_id", "white_list"}, {wxS("White List (59)"), wxS("Id (45)")}},
        {"unknown to the model", {"no_such_element", "GPRS_server_address"},
         {wxS("no_such_element"), wxS("GPRS_server_address")}},
        {"a setting that shows in another's item", {"easy_mode_texts"},
         {wxS("Display date, easy mode status texts (190)")}},
        {"entries, by their caption in their list",
         {{"quib_sos_event", 2}, {"ass_number", 3}, {"internal_rslp_command", 1}, {"message_servers", 1},
          {"environment", 2}, {"wireless_alert_unit", 0}, {"ui_button_function.button_function", 1}},
         {wxS("Event 3 (24)"), wxS("Assistance Number 4 (58)"), wxS("Internal RSLP command 2 (144)"),
          wxS("IP Servers EMG (156)"), wxS("SOS key in Environment (157)"), wxS("Unit 1 (28)"),
          wxS("Function key 2 (181)")}},
        {"a mute button tone, by its environment", {{"environment_button_tone_mute", 0}},
         {wxS("Normal, mute button tone (187)")}},
        {"an entry the tree does not show", {{"message_servers", 3}},
         {wxS("IP Servers, entry 4, not shown in the tree (156)")}},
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

// A line wider than the field can grow (a reason heading the names below
// it) is wrapped at its spaces to the field's width, its further pieces
// indented as the line is; a word wider than the field alone is broken.
// Every line shows whole; the lines as given stay as they were.
TEST_F(ListBoxTest, ALineTooWideForTheFieldIsWrappedNotCut) {
    const std::vector<wxString> given = {
        wxS("The file gives them without an index, so it does not say which entry of the list they are, "
            "and a good deal more that makes this reason far wider than any field:"),
        wxS("    White List (59)"),
        wxS("    an indented line that is also much too wide for the field, so it is wrapped with its own indent"),
        wxS("    ") + wxString('W', 120),
        wxS("    APN (49)"),
    };
    auto* box = new ListMessageDialog(owner, wxS("Left:"), testsupport::Lines(given), wxS("Notice!"), wxICON_WARNING);
    EXPECT_EQ(std::vector<wxString>(box->GetLines().begin(), box->GetLines().end()), given);
    const std::vector<wxString> shown = testsupport::ShownLines(*box);
    EXPECT_GT(shown.size(), given.size()) << "the wide lines were wrapped";
    testsupport::ExpectEveryLineFits(*box);
    // Put back together only from pieces that carry their line's indent.
    EXPECT_EQ(testsupport::Rejoined(shown, given), given);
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
