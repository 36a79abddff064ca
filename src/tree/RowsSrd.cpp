// "Short Range Devices (SRD)" with the wireless alarm buttons, setting 162,
// "NFC" and "Wi-Fi and BLE locations".
#include "tree/TreeBuilder.h"

#include "listdialogs/EntryLabels.h"
#include "models/QuibModel.h"
#include "codec/Records.h"

#include <wx/intl.h>

namespace tree {
namespace {

using namespace models;
using V = ValueForm;
using L = Labels;

// Used as the list's id when entries are fetched and as the slot of the item they hang under.
constexpr int kUnits = 28;
constexpr int kBeacons = 133;
constexpr int kCharging = 162;
// The mask alone is not enough for the Wi-Fi group: its row also asks HasWifiBle, so a model
// listed here can still go without it.
constexpr ModelMask kWifiModels = kQdm04_92 | kQdm04_93 | kQdm05_94;

// Every button of the list, also those not in use.
void AddWirelessUnits(TreeBuilder& b, const wxTreeItemId& group) {
    QuibModel& model = b.Model();
    // The count is asked again on every pass, and the index handed to AppendEntry is the entry's
    // place in the list.
    for (int i = 0; i < model.ListEntryCount(kUnits); ++i) {
        WirelessAlertUnitId* unit = model.Image().Entry<WirelessAlertUnitId>(kUnits, i);
        // The record is fetched only for this test. The first missing one ends the loop, so no
        // later entry is added, even if the count is higher.
        if (!unit) break;
        b.AppendEntry(group, EntryKind::WirelessUnit, kUnits, i);
    }
}

constexpr int kBeaconSwitch = kBeaconSwitchSlot;  // the beacon settings hang under it

// The second beacon part has two rows that share a slot and the same bits and differ only in the
// caption: label 1 in qdm01, label 2 in the others. "NFC" depends on 198, its one setting, so the
// group does not stand empty. Some rows hang under items of other tables: 162 under kGeneralGroup
// from GeneralRows and 180 under kManDownGroupSlot from ManDownRows, so those items have to be
// made first.
constexpr TreeRow kRows[] = {
    Group(kSrdGroupSlot, kRoot, wxTRANSLATE("Short Range Devices (SRD)")).When(HasSrd),
    Group(kUnits, kSrdGroupSlot, wxTRANSLATE(" QUIB Button wireless alarms"))
        .Needs(kUnits)
        .In(kFirstFamily)
        .Children(AddWirelessUnits),
    Heading(kUnits, kSrdGroupSlot).In(kSecondFamily).Children(AddWirelessUnits),
    Part(kBeaconSwitch, kSrdGroupSlot, L::BeaconParts, 0, kBeacons, V::OnOff)
        .Bits(fields::kBeaconLocation)
        .Needs(kBeacons),
    Part(kBeaconSwitch + 1, kSrdGroupSlot, L::BeaconParts, 1, kBeacons, V::OnOff)
        .Bits(fields::kBeaconTag)
        .Needs(kBeacons)
        .In(kQdm01),
    Part(kBeaconSwitch + 1, kSrdGroupSlot, L::BeaconParts, 2, kBeacons, V::OnOff)
        .Bits(fields::kBeaconTag)
        .Needs(kBeacons)
        .In(kAll & ~kQdm01),
    Setting(143, kBeaconSwitch, V::Label, L::OnOff),
    Setting(142, kBeaconSwitch, V::Number),
    Setting(141, kBeaconSwitch, V::Number),
    Setting(177, kBeaconSwitch, V::OnOff).FlagBit().In(kSecondFamily),
    Setting(192, kBeaconSwitch, V::Number).In(kSecondFamily),
    Group(kNfcGroup, kRoot, wxTRANSLATE("NFC")).Needs(198).In(kQdm05_94),
    Setting(198, kNfcGroup, V::OnOff).In(kQdm05_94),
    Heading(kCharging, kGeneralGroup).In(kAll & ~kQdm01),
    Part(kChargingPartSlot, kCharging, L::ChargingStationParts, 0, kCharging, V::OnOff).Bits(fields::kChargerTurnOff),
    Part(kChargingPartSlot + 1, kCharging, L::ChargingStationParts, 1, kCharging, V::OnOff)
        .Bits(fields::kChargerTurnOn),
    Setting(180, kManDownGroupSlot, V::OnOff).FlagBit().In(kQdm92Twins),
    Group(kWifiGroupSlot, kRoot, wxTRANSLATE("Wi-Fi and BLE locations")).In(kWifiModels).When(HasWifiBle),
    Setting(194, kWifiGroupSlot, V::OnOff).FlagBit().In(kWifiModels),
    Setting(195, kWifiGroupSlot, V::OnOff).FlagBit().In(kWifiModels),
    Setting(196, kWifiGroupSlot, V::Text).In(kWifiModels),
};

}  // namespace

// The span refers to the constant table above and copies no rows.
RowSpan SrdRows() { return SpanOf(kRows); }

}  // namespace tree
