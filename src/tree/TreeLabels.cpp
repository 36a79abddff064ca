#include "device/SettingCatalogue.h"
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

// The first row of the model's tree that keeps its item in the slot of `id`.
const TreeRow* OwnItemRow(ModelId model, int id) {
    for (const RowSpan& span : AllRowSpans())
        for (std::size_t i = 0; i < span.count; ++i)
            if (span.rows[i].slot == id && ModelIn(model, span.rows[i].models)) return &span.rows[i];
    return nullptr;
}

// The first part row of the model's tree that shows setting `id`.
const TreeRow* PartRow(ModelId model, int id) {
    for (const RowSpan& span : AllRowSpans())
        for (std::size_t i = 0; i < span.count; ++i) {
            const TreeRow& row = span.rows[i];
            if (row.text == TextForm::Part && row.id == id && ModelIn(model, row.models)) return &row;
        }
    return nullptr;
}

}  // namespace

wxString SettingLabel(const SettingCatalogue& names, ModelId model, int id) {
    if (id < 0 || id >= SettingCatalogue::kSettingCount) return wxString();
    // A setting's own item: a list's group shows its caption; every other
    // item (a value, a heading, a text of its own) starts with the name.
    if (const TreeRow* row = OwnItemRow(model, id))
        if (row->text == TextForm::Caption) return wxString(wxGetTranslation(row->caption)).Trim(false).Trim(true);
    if (!names.settingNames[id].empty()) return names.settingNames[id];
    // A setting the tree shows only as a part of another's item.
    if (const TreeRow* row = PartRow(model, id)) return LabelsOf(names, row->partNames).At(row->part);
    return wxString();
}

}  // namespace tree
