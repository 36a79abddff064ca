#include "device/SettingCatalogue.h"
#include "listdialogs/AssistanceNumberDialogs.h"
#include "listdialogs/EnvironmentDialog.h"
#include "listdialogs/InternalRSLPCommandDialog.h"
#include "listdialogs/MessageServerDialog.h"
#include "listdialogs/QuibSosEventDialog.h"
#include "listdialogs/WhiteListDialog.h"
#include "listdialogs/WirelessAlertUnitDialog.h"
#include "tree/SettingLabel.h"
#include "tree/TreeRows.h"

#include <wx/intl.h>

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

bool ParentCanShow(ModelId model, int parent, int depth);

// True when the model's tree can hold the row's item: the model has the row
// and the row's parent can be there too. Gates that depend on the device
// (its variant, its firmware, its hardware) count as open: some device of the
// model passes them.
bool RowCanShow(ModelId model, const TreeRow& row, int depth = 0) {
    return ModelIn(model, row.models) && row.text != TextForm::Expand && ParentCanShow(model, row.parent, depth + 1);
}

// The root, and the items only a children hook appends (the first message
// server), are there whenever a row hangs on them; any other parent is the
// item of a row of its own.
bool ParentCanShow(ModelId model, int parent, int depth) {
    if (parent == kRoot || parent == kFirstServerEntry) return true;
    if (depth > 8) return false;  // deeper than any tree: a table that loops
    for (const RowSpan& span : AllRowSpans())
        for (std::size_t i = 0; i < span.count; ++i)
            if (span.rows[i].slot == parent && RowCanShow(model, span.rows[i], depth)) return true;
    return false;
}

// The first row of the model's tree that keeps its item in `slot`.
const TreeRow* SlotRow(ModelId model, int slot) {
    for (const RowSpan& span : AllRowSpans())
        for (std::size_t i = 0; i < span.count; ++i)
            if (span.rows[i].slot == slot && RowCanShow(model, span.rows[i])) return &span.rows[i];
    return nullptr;
}

// The first part row of the model's tree that shows setting `id`.
const TreeRow* PartRow(ModelId model, int id) {
    for (const RowSpan& span : AllRowSpans())
        for (std::size_t i = 0; i < span.count; ++i) {
            const TreeRow& row = span.rows[i];
            if (row.text == TextForm::Part && row.id == id && RowCanShow(model, row)) return &row;
        }
    return nullptr;
}

// The text of the item kept in `slot`, without a value: a group's caption, a
// setting's name, a part's name.
wxString SlotLabel(const SettingCatalogue& names, ModelId model, int slot) {
    const TreeRow* row = SlotRow(model, slot);
    if (!row) return wxString();
    switch (row->text) {
    case TextForm::Caption: return wxString(wxGetTranslation(row->caption)).Trim(false).Trim(true);
    case TextForm::Part: return LabelsOf(names, row->partNames).At(row->part);
    case TextForm::Heading:
    case TextForm::Value:
    case TextForm::Hook: return slot < SettingCatalogue::kSettingCount ? names.settingNames[slot] : wxString();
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
};
constexpr ShownIn kShownIn[] = {
    {10, 9, models::kAll},                               // the responses' headers, set with the requests'
    {159, 157, models::kQdm03 | models::kSecondFamily},  // the tones, in the environments' entries
    {187, 157, models::kSecondFamily},                   // the mute button tones, likewise
    {172, 156, models::kSecondFamily},                   // the backup numbers, in the message servers' entries
    {173, 58, models::kQdm03 | models::kSecondFamily},   // the texts, in the assistance numbers' entries
    {190, kDisplayDateSlot, models::kQdm04Twins},        // the easy-mode texts, edited from "Display date"
};

}  // namespace

wxString SettingLabel(const SettingCatalogue& names, ModelId model, int id) {
    if (id < 0 || id >= SettingCatalogue::kSettingCount) return wxString();
    // The device name is the root's whole text.
    if (id == kDeviceName) return names.settingNames[id];
    // A setting's own item: a list's group shows its caption; every other
    // item (a value, a heading, a text of its own) starts with the name.
    if (SlotRow(model, id)) return SlotLabel(names, model, id);
    // A setting the tree shows only as a part of another's item.
    if (const TreeRow* row = PartRow(model, id)) return LabelsOf(names, row->partNames).At(row->part);
    for (const ShownIn& shown : kShownIn)
        if (shown.id == id && ModelIn(model, shown.models)) return SlotLabel(names, model, shown.slot);
    return wxString();
}

wxString EntryLabel(const SettingCatalogue& names, ModelId model, int list, int entry) {
    if (entry < 0 || entry > 0xFF) return wxString();
    switch (list) {
    case 24: return SosEventCaption(entry);
    case 28: return WirelessUnitCaption(entry);
    case 58: return AssistanceNumberCaption(entry);
    case 59: {
        // The entry items show their number only: the list's caption goes first.
        const wxString label = SettingLabel(names, model, list);
        return label.empty() ? wxString() : label + " " + WhiteListEntryNumber(entry);
    }
    case 144: return InternalCommandCaption(entry);
    case 156: return MessageServerCaption(static_cast<unsigned>(entry));
    case 157:
    case 187: return EnvironmentCaption(names, entry);  // a mute button tone shows in its environment
    case 181: return FunctionKeyCaption(entry);
    default: return wxString();
    }
}

wxString FunctionKeyCaption(int key) {
    return _("Function key ") + wxString::Format("%u", static_cast<unsigned>(key + 1));
}

}  // namespace tree
