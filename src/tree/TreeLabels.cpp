#include "codec/SettingTables.h"
#include "device/SettingCatalogue.h"
#include "listdialogs/EntryLabels.h"
#include "models/QuibModel.h"
#include "tree/SettingLabel.h"
#include "tree/TreeBuilder.h"
#include "tree/TreeRows.h"

#include <wx/intl.h>

#include <set>
#include <vector>

namespace tree {
namespace {

template <std::size_t N>
LabelList ListOf(const std::array<wxString, N>& labels) {
    return {labels.data(), N};
}

}  // namespace

LabelList LabelsOf(const SettingCatalogue& c, Labels set) {
    switch (set) {
    case Labels::None: return {nullptr, 0};
    case Labels::OnOff: return ListOf(c.onOffWords);
    case Labels::StatusMessageParts: return ListOf(c.statusMessageNames);
    case Labels::RslpParts: return ListOf(c.rslpPartNames);
    case Labels::ProfileNames: return ListOf(c.profileNames);
    case Labels::AmberAlertParts: return ListOf(c.amberAlertPartNames);
    case Labels::AmberAlertModes: return ListOf(c.amberAlertModeWords);
    case Labels::AmberNumberTypes: return ListOf(c.amberNumberTypeWords);
    case Labels::SelfTestParts: return ListOf(c.selfTestPartNames);
    case Labels::BeaconParts: return ListOf(c.beaconPartNames);
    case Labels::TimeFormats: return ListOf(c.timeFormatWords);
    case Labels::DateFormats: return ListOf(c.dateFormatWords);
    case Labels::DeniedAllowed: return ListOf(c.deniedAllowedWords);
    case Labels::LowBatteryLevels: return ListOf(c.lowBatteryLevelWords);
    case Labels::AutomaticAnswer: return ListOf(c.automaticAnswerWords);
    case Labels::WhiteListModes: return ListOf(c.whiteListModeWords);
    case Labels::CallModes: return ListOf(c.callModeWords);
    case Labels::ConnectionModes: return ListOf(c.connectionModeWords);
    case Labels::AlertsWhen: return ListOf(c.alertsWhenWords);
    case Labels::SensorModes: return ListOf(c.sensorModeWords);
    case Labels::AgnssModes: return ListOf(c.agnssModeWords);
    case Labels::SosKeyActivation: return ListOf(c.sosKeyActivationWords);
    case Labels::SleepModes: return ListOf(c.sleepModeLabels);
    case Labels::OsmTones: return ListOf(c.osmToneWords);
    case Labels::ChargingStationParts: return ListOf(c.chargingStationPartNames);
    case Labels::DisplayParts: return ListOf(c.displayPartNames);
    case Labels::AlertCycleRepeat: return ListOf(c.alertCycleRepeatWords);
    case Labels::Orientations: return ListOf(c.orientationWords);
    case Labels::RipcordParts: return ListOf(c.ripcordPartNames);
    case Labels::KeyFunctions: return ListOf(c.keyFunctionWords);
    case Labels::KeyPresses: return ListOf(c.keyPressWords);
    case Labels::BeaconSort: return ListOf(c.beaconSortWords);
    case Labels::VibraDurations: return ListOf(c.vibraDurationWords);
    case Labels::LowBatteryWarnings: return ListOf(c.lowBatteryWarningWords);
    }
    return {nullptr, 0};
}

namespace {

constexpr int kDeviceName = 3;
constexpr int kServers = 156;
constexpr int kEnvironments = 157;
constexpr int kMuteTones = 187;

// The lists whose entries the tree shows as items of their own.
constexpr int kEntryLists[] = {24, 28, 58, 59, 144, kServers, kEnvironments, 181, kMuteTones};

wxString RowLabel(const SettingCatalogue& names, const TreeRow& row);

// Which items a model's tree has on one device: a row's item is there when
// the model has the row, its gate holds (or, for a judge with every gate
// open, on some device of the model) and its parent is there. Presence tests
// are not applied: the builder counts every setting as present.
class RowJudge {
public:
    RowJudge(QuibModel& m, bool openGates)
        : model(m), builder(m, Presence::EverySetting), gatesOpen(openGates), spans(AllRowSpans()) {}

    bool Shows(const TreeRow& row) {
        return ModelIn(model.Model(), row.models) && row.text != TextForm::Expand &&
               (gatesOpen || !row.gate || row.gate(builder)) && SlotShows(row.parent);
    }

    // The root is always there; the first message server (which only a
    // children hook appends) when the tree shows that entry.
    bool SlotShows(int slot) {
        if (slot == kRoot) return true;
        if (slot == kFirstServerEntry) return EntryShows(kServers, 0);
        const auto known = judged.find(slot);
        if (known != judged.end()) return known->second;
        judged[slot] = false;  // a table whose parents loop shows nothing of the loop
        const bool there = SlotRow(slot) != nullptr;
        judged[slot] = there;
        return there;
    }

    // The first row of the tree that keeps its item in `slot`.
    const TreeRow* SlotRow(int slot) {
        return FirstRow([slot](const TreeRow& row) { return row.slot == slot; });
    }

    // How many value items (a label, " = ", a value) of the tree show each
    // label: one per slot, and every row of no slot on its own.
    std::map<wxString, int> ValueItemLabels(const SettingCatalogue& names) {
        std::map<wxString, std::set<int>> slotsOf;
        std::map<wxString, int> count;
        for (const RowSpan& span : spans)
            for (std::size_t i = 0; i < span.count; ++i) {
                const TreeRow& row = span.rows[i];
                if ((row.text != TextForm::Value && row.text != TextForm::Part) || !Shows(row)) continue;
                const wxString label = RowLabel(names, row);
                if (label.empty()) continue;
                if (row.slot == kNoSlot || slotsOf[label].insert(row.slot).second) ++count[label];
            }
        return count;
    }

    // The first part row of the tree that shows setting `id`.
    const TreeRow* PartRow(int id) {
        return FirstRow([id](const TreeRow& row) { return row.text == TextForm::Part && row.id == id; });
    }

    // Whether the tree shows entry `entry` of list `list`, whatever the entries hold.
    bool EntryShows(int list, int entry) {
        const int host = list == kMuteTones ? kEnvironments : list;  // a mute button tone shows in its environment
        if (entry < 0 || entry >= codec::ListEntryCount(model.Model(), list) || !SlotShows(host)) return false;
        switch (list) {
        case 58: return entry < AssistanceNumbersShown(builder);
        case kServers: return ShowsServerSlot(builder, entry);
        case kEnvironments:
        case kMuteTones: return DeviceHasProfile(builder, entry);
        case 181: return entry < kFunctionKeySlotCount;
        default: return true;
        }
    }

private:
    template <class Match>
    const TreeRow* FirstRow(Match match) {
        for (const RowSpan& span : spans)
            for (std::size_t i = 0; i < span.count; ++i)
                if (match(span.rows[i]) && Shows(span.rows[i])) return &span.rows[i];
        return nullptr;
    }

    QuibModel& model;
    TreeBuilder builder;
    const bool gatesOpen;
    const std::vector<RowSpan> spans;
    std::map<int, bool> judged;
};

// The text of a row's item, without a value: a group's caption, a setting's
// name, a part's name.
wxString RowLabel(const SettingCatalogue& names, const TreeRow& row) {
    switch (row.text) {
    case TextForm::Caption: return wxString(wxGetTranslation(row.caption)).Trim(false).Trim(true);
    case TextForm::Part: return LabelsOf(names, row.partNames).At(row.part);
    case TextForm::Heading:
    case TextForm::Value:
    case TextForm::Hook: return row.slot >= 0 && row.slot < SettingCatalogue::kSettingCount ? names.settingNames[row.slot] : wxString();
    case TextForm::Expand: break;
    }
    return wxString();
}

// Settings that have no item of their own but show inside another's: in the
// texts of a list's entries, or behind an item whose editor sets them too.
struct ShownIn {
    std::int16_t id;
    std::int16_t slot;  // the item they show in
    ModelMask models;
    const char* what;   // what they are in that item (untranslated)
};
constexpr ShownIn kShownIn[] = {
    {10, 9, models::kAll, wxTRANSLATE("response headers")},  // set with the requests' headers
    {159, kEnvironments, models::kQdm03 | models::kSecondFamily, wxTRANSLATE("tones")},
    {kMuteTones, kEnvironments, models::kSecondFamily, wxTRANSLATE("mute button tones")},
    {172, kServers, models::kSecondFamily, wxTRANSLATE("backup numbers")},
    {173, 58, models::kQdm03 | models::kSecondFamily, wxTRANSLATE("texts")},
    {190, kDisplayDateSlot, models::kQdm04Twins, wxTRANSLATE("easy mode status texts")},  // edited from the date format
};

// A label and the item that holds the labelled item (kNoSlot: none, or the
// root), for telling apart labels that two share.
struct Placed {
    wxString label;
    int holder = kNoSlot;
};

// Where the judge's tree shows setting `id`, or nothing.
Placed PlaceOf(RowJudge& judge, const SettingCatalogue& names, ModelId model, int id) {
    // A setting's own item: a list's group shows its caption; every other
    // item (a value, a heading, a text of its own) starts with the name.
    if (const TreeRow* row = judge.SlotRow(id)) return {RowLabel(names, *row), row->parent};
    // A setting the tree shows only as a part of another's item.
    if (const TreeRow* row = judge.PartRow(id)) return {RowLabel(names, *row), row->parent};
    for (const ShownIn& shown : kShownIn) {
        if (shown.id != id || !ModelIn(model, shown.models)) continue;
        if (const TreeRow* host = judge.SlotRow(shown.slot))
            return {RowLabel(names, *host) + wxS(", ") + wxGetTranslation(shown.what), host->parent};
    }
    return {};
}

// The entry item's caption, before its values.
wxString EntryCaption(const SettingCatalogue& names, const wxString& listLabel, int list, int entry) {
    switch (list) {
    case 24: return SosEventCaption(entry);
    case 28: return WirelessUnitCaption(entry);
    case 58: return AssistanceNumberCaption(entry);
    case 59: return listLabel + " " + WhiteListEntryNumber(entry);  // the entry items show their number only
    case 144: return InternalCommandCaption(entry);
    case kServers: return MessageServerCaption(static_cast<unsigned>(entry));
    case kEnvironments: return EnvironmentCaption(names, entry);
    case kMuteTones: return EnvironmentCaption(names, entry) + wxS(", ") + _("mute button tone");
    case 181: return FunctionKeyCaption(entry);
    default: return wxString();
    }
}

// The text of the item in `slot`, for telling apart two labels it holds.
wxString HolderLabel(RowJudge& judge, const SettingCatalogue& names, int slot) {
    if (slot == kFirstServerEntry) return MessageServerCaption(0);
    if (slot == kRoot || slot == kNoSlot) return wxString();
    const TreeRow* row = judge.SlotRow(slot);
    return row ? RowLabel(names, *row) : wxString();
}

// Labels that two or more share, or that two value items of the tree show,
// go by their text in the item that holds them ("Motion sensitivity in
// GPS/GNSS", "Mode in GPRS Settings"); one held by the root stays as it is.
void TellApart(const std::vector<Placed*>& placed, RowJudge& judge, const SettingCatalogue& names,
               const std::map<wxString, int>& valueItems = {}) {
    std::map<wxString, int> uses;
    for (const Placed* p : placed)
        if (!p->label.empty()) ++uses[p->label];
    auto shared = [&](const wxString& label) {
        const auto items = valueItems.find(label);
        return uses[label] >= 2 || (items != valueItems.end() && items->second >= 2);
    };
    for (Placed* p : placed) {
        if (p->label.empty() || !shared(p->label)) continue;
        const wxString holder = HolderLabel(judge, names, p->holder);
        if (!holder.empty()) p->label = wxString::Format(_("%s in %s"), p->label, holder);
    }
}

}  // namespace

std::vector<int> SettingsShownIn(ModelId model, int slot) {
    std::vector<int> ids;
    for (const ShownIn& shown : kShownIn)
        if (shown.slot == slot && ModelIn(model, shown.models)) ids.push_back(shown.id);
    return ids;
}

SettingLabels::SettingLabels(QuibModel& model) {
    const SettingCatalogue& names = model;
    const ModelId id = model.Model();
    RowJudge device(model, false);

    // What the device's tree shows: every setting, every list entry.
    std::array<Placed, SettingCatalogue::kSettingCount> settingPlaces;
    std::map<std::pair<int, int>, Placed> entryPlaces;
    std::vector<Placed*> all;
    for (int setting = 0; setting < SettingCatalogue::kSettingCount; ++setting) {
        settings[setting] = codec::IsSetting(id, setting);
        // The device name is the root's whole text.
        settingPlaces[setting] = setting == kDeviceName ? Placed{_("Name at the tree's root")}
                                                        : PlaceOf(device, names, id, setting);
        all.push_back(&settingPlaces[setting]);
    }
    for (int list : kEntryLists) {
        const TreeRow* group = device.SlotRow(list == kMuteTones ? kEnvironments : list);
        for (int entry = 0; entry < codec::ListEntryCount(id, list); ++entry) {
            if (!group || !device.EntryShows(list, entry)) continue;
            Placed& place = entryPlaces[{list, entry}];
            place = {EntryCaption(names, RowLabel(names, *group), list, entry), group->slot};
            all.push_back(&place);
        }
    }
    TellApart(all, device, names, device.ValueItemLabels(names));
    for (int setting = 0; setting < SettingCatalogue::kSettingCount; ++setting) shown[setting] = settingPlaces[setting].label;
    for (const auto& [key, place] : entryPlaces) entries[key] = place.label;

    // The settings of the model the device's tree does not show go by the
    // catalogue's names; two that share one, by where another device's tree
    // shows them.
    RowJudge anyDevice(model, true);
    std::array<Placed, SettingCatalogue::kSettingCount> unshownPlaces;
    std::vector<Placed*> left;
    for (int setting = 0; setting < SettingCatalogue::kSettingCount; ++setting) {
        if (!settings[setting] || !shown[setting].empty()) continue;
        unshownPlaces[setting] = {names.settingNames[setting], PlaceOf(anyDevice, names, id, setting).holder};
        left.push_back(&unshownPlaces[setting]);
    }
    TellApart(left, anyDevice, names);
    for (int setting = 0; setting < SettingCatalogue::kSettingCount; ++setting) unshown[setting] = unshownPlaces[setting].label;
}

wxString SettingLabels::Shown(int id) const {
    return id >= 0 && id < SettingCatalogue::kSettingCount ? shown[id] : wxString();
}

bool SettingLabels::IsSetting(int id) const { return id >= 0 && id < SettingCatalogue::kSettingCount && settings[id]; }

wxString SettingLabels::Unshown(int id) const {
    return id >= 0 && id < SettingCatalogue::kSettingCount ? unshown[id] : wxString();
}

wxString SettingLabels::Entry(int list, int entry) const {
    const auto found = entries.find({list, entry});
    return found == entries.end() ? wxString() : found->second;
}

wxString FunctionKeyCaption(int key) {
    return _("Function key ") + wxString::Format("%u", static_cast<unsigned>(key + 1));
}

}  // namespace tree
