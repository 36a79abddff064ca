#include "device/SettingCatalogue.h"
#include "tree/TreeRows.h"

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

}  // namespace tree
