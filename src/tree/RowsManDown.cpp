// "ManDown Alarm" with "ManDown+" and "ManDown++", and the amber-alert item.
#include "tree/TreeBuilder.h"

#include "models/QuibModel.h"

#include <wx/intl.h>

namespace tree {
namespace {

using namespace models;
using V = ValueForm;
using L = Labels;

// The rows of setting 36 and of the amber mode use this mask twice, once with IsNotVariantE and
// once with IsVariantE, so one row of each pair fits a given device. A model added here needs both
// forms to make sense for it.
constexpr ModelMask kVariantModels = kQdm03 | kQdm92Twins;  // variant E shows short forms
constexpr ModelMask kAllButQdm01 = kAll & ~kQdm01;

bool HasManDownPlusPlus(TreeBuilder& b) {
    // A setting that was not read counts like a present one, so the group still appears when a
    // read got neither 166 nor 167. With the presence tests alone it would vanish, and its "not
    // read" lines would have no parent.
    return b.IsPresent(166) || b.IsPresent(167) || b.IsNotRead(166) || b.IsNotRead(167);
}
bool IsVariantE(TreeBuilder& b) { return b.Model().IsVariantE(); }
// The exact opposite of IsVariantE, as a function of its own because each row names its test as a
// function.
bool IsNotVariantE(TreeBuilder& b) { return !b.Model().IsVariantE(); }
// From this firmware qdm04 and qdm04_93 show the amber-alert mode by name.
bool HasAmberModeNames(TreeBuilder& b) { return b.Model().IsFirmwareAtLeast("KR4B.01.050.0000"); }
// Being the plain negation, it leaves exactly one of the two kQdm04Twins rows for the amber mode
// fitting, whatever the firmware: the one with mode names or the on/off one.
bool LacksAmberModeNames(TreeBuilder& b) { return !HasAmberModeNames(b); }

// Label 0 of AmberAlertParts names the parent item and carries no value. The parts below it take
// labels 1 (mode), 2 (number type) and 3 (acknowledgement) from the same list, so its order
// matters.
wxString AmberAlertCaption(TreeBuilder& b) { return LabelsOf(b.Model(), Labels::AmberAlertParts).At(0); }

// "Alerts when" is stored from 1 (horizontal); a value outside 1..3 shows its number.
wxString AlertsWhenText(TreeBuilder& b) {
    constexpr int kAlertsWhen = 35;
    const std::uint32_t v = b.Value(kAlertsWhen);
    // The range test has to come before the index: v is unsigned, so a stored 0 would wrap in v -
    // 1. A stored 1 gives word 0 and 3 gives word 2, while 0 or 4 appears as the number itself.
    const wxString word = v >= 1 && v <= 3 ? b.Model().alertsWhenWords[v - 1] : wxString::Format("%u", v);
    return b.Model().SettingName(kAlertsWhen) + " = " + word;
}

// Seconds shown as whole minutes.
wxString MinutesText(TreeBuilder& b, int id) {
    // The division is on whole numbers and drops the rest: 150 seconds show as 2 and 59 seconds as
    // 0.
    return b.Model().SettingName(id) + " = " + wxString::Format("%u", b.Value(id) / 60u);
}
// Custom rows name a text function that takes the builder alone, so each setting shown in minutes
// has a small wrapper that fixes its id.
wxString PreAlarmTimeText(TreeBuilder& b) { return MinutesText(b, 136); }
wxString AmberTimeText(TreeBuilder& b) { return MinutesText(b, 161); }

// Serves both as the setting's id and as the parent that the amber parts and settings 134 to 193
// hang under.
constexpr int kAmber = 131;

// Rows that repeat a slot are alternatives: their masks and tests must exclude each other, or a
// device would show the item twice. For example, a variant E device in kVariantModels gets the
// on/off amber mode and neither the acknowledgement nor the number type. "ManDown+" comes without
// a test in the newer models, but in qdm03 only when 163 is there. The row for 144 hangs under
// kRslpGroup, an item RslpRows makes, so that item has to exist before this row is reached.
constexpr TreeRow kRows[] = {
    Group(kManDownGroupSlot, kRoot, wxTRANSLATE("ManDown Alarm")).When(HasManDownSensor),
    Setting(36, kManDownGroupSlot, V::Label, L::SensorModes).In(kQdm01 | kQdm04Twins),
    Setting(36, kManDownGroupSlot, V::Label, L::SensorModes).In(kVariantModels).When(IsNotVariantE),
    Setting(36, kManDownGroupSlot, V::BoolLabel, L::SensorModes).In(kVariantModels).When(IsVariantE),
    Setting(40, kManDownGroupSlot, V::Number),
    Custom(35, kManDownGroupSlot, AlertsWhenText).Needs(35).Follows(35),
    Setting(38, kManDownGroupSlot, V::Number),
    Setting(39, kManDownGroupSlot, V::Number),
    Setting(41, kManDownGroupSlot, V::Number),
    Setting(42, kManDownGroupSlot, V::Number),
    Setting(165, kManDownGroupSlot, V::BoolLabel, L::AlertCycleRepeat).In(kAllButQdm01),
    Setting(183, kManDownGroupSlot, V::Number).In(kQdm04Twins),
    Group(kManDownPlusGroupSlot, kManDownGroupSlot, wxTRANSLATE("ManDown+")).In(kSecondFamily),
    Group(kManDownPlusGroupSlot, kManDownGroupSlot, wxTRANSLATE("ManDown+")).In(kQdm03).Needs(163),
    Setting(163, kManDownPlusGroupSlot, V::Number).In(kAllButQdm01),
    Group(kManDownPlusPlusGroup, kManDownGroupSlot, wxTRANSLATE("ManDown++")).In(kSecondFamily).When(HasManDownPlusPlus),
    Setting(166, kManDownPlusPlusGroup, V::OnOff).In(kSecondFamily),
    Setting(167, kManDownPlusPlusGroup, V::OnOff).In(kSecondFamily),
    Group(144, kRslpGroup, wxTRANSLATE("Internal RSLP Commands")).Needs(144).In(kQdm01).Children(AddInternalCommands),
    Custom(kAmber, kRoot, AmberAlertCaption).In(kQdm01),
    Custom(kAmber, kRoot, AmberAlertCaption).In(kAllButQdm01).When(IsNotVariantS),
    // Its parts: the mode, then (where shown) the acknowledgement and the number type.
    Part(kAmberModeSlot, kAmber, L::AmberAlertParts, 1, kAmber, V::Label, L::AmberAlertModes)
        .Bits(fields::kAmberMode).Needs(kAmber).In(kQdm01),
    Part(kAmberModeSlot, kAmber, L::AmberAlertParts, 1, kAmber, V::Label, L::AmberAlertModes)
        .Bits(fields::kAmberMode).Needs(kAmber).In(kVariantModels).When(IsNotVariantE),
    Part(kAmberModeSlot, kAmber, L::AmberAlertParts, 1, kAmber, V::OnOff)
        .Bits(fields::kAmberMode).Needs(kAmber).In(kVariantModels).When(IsVariantE),
    Part(kAmberModeSlot, kAmber, L::AmberAlertParts, 1, kAmber, V::Label, L::AmberAlertModes)
        .Bits(fields::kAmberMode).Needs(kAmber).In(kQdm04Twins).When(HasAmberModeNames),
    Part(kAmberModeSlot, kAmber, L::AmberAlertParts, 1, kAmber, V::OnOff)
        .Bits(fields::kAmberMode).Needs(kAmber).In(kQdm04Twins).When(LacksAmberModeNames),
    Part(kAmberAckSlot, kAmber, L::AmberAlertParts, 3, kAmber, V::Label, L::OnOff)
        .Bits(fields::kAmberAck).Needs(kAmber).In(kQdm01),
    Part(kAmberAckSlot, kAmber, L::AmberAlertParts, 3, kAmber, V::Label, L::OnOff)
        .Bits(fields::kAmberAck).Needs(kAmber).In(kVariantModels).When(IsNotVariantE),
    Part(kAmberNumberTypeSlot, kAmber, L::AmberAlertParts, 2, kAmber, V::Label, L::AmberNumberTypes)
        .Bits(fields::kAmberNumberType).Needs(kAmber).In(kQdm01),
    Part(kAmberNumberTypeSlot, kAmber, L::AmberAlertParts, 2, kAmber, V::Label, L::AmberNumberTypes)
        .Bits(fields::kAmberNumberType).Needs(kAmber).In(kVariantModels).When(IsNotVariantE),
    Setting(134, kAmber, V::Text),
    Setting(193, kAmber, V::Text).In(kQdm04Twins),
    Setting(135, kAmber, V::Text).In(kAll & ~kQdm04_93),
    Custom(136, kAmber, PreAlarmTimeText).Needs(136).Follows(136),
    Setting(137, kAmber, V::Number).In(kAll & ~kQdm04_93),
    Custom(161, kAmber, AmberTimeText).Needs(161).Follows(161).In(kAllButQdm01),
};

}  // namespace

// The table has static storage, so the span stays valid after the call.
RowSpan ManDownRows() { return SpanOf(kRows); }

}  // namespace tree
