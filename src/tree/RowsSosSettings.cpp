// "QUIB SOS Settings" and its "SOS Texts".
#include "tree/TreeBuilder.h"

#include <wx/intl.h>

namespace tree {
namespace {

using namespace models;
using V = ValueForm;
using L = Labels;

// Setting 15 has three alternative rows: the older models always show its label, the newer ones
// on/off or the label, depending on HasUiKeys and LacksUiKeys, which must stay opposites. The
// second ripcord part hangs under 168 and takes its caption from there, but shows the value of
// 169, hence its own Needs(169). Text 27 is unconditional in qdm01 and elsewhere depends on
// HasSrd. Other tables hang items under kSosGroup too, such as "SOS Events" and setting 146, so
// the group must be made before theirs.
constexpr TreeRow kRows[] = {
    Group(kSosGroup, kRoot, wxTRANSLATE("QUIB SOS Settings")),
    // With UI keys the newer models use the SOS key as a switch only.
    Setting(15, kSosGroup, V::Label, L::SosKeyActivation).In(kFirstFamily),
    Setting(15, kSosGroup, V::OnOff).In(kSecondFamily).When(HasUiKeys),
    Setting(15, kSosGroup, V::Label, L::SosKeyActivation).In(kSecondFamily).When(LacksUiKeys),
    Setting(121, kSosGroup, V::OnOff),
    Setting(129, kSosGroup, V::OnOff),
    Setting(122, kSosGroup, V::OnOff),
    Setting(140, kSosGroup, V::OffOrNumber),
    Setting(32, kSosGroup, V::Text),
    Setting(29, kSosGroup, V::Number),
    Setting(31, kSosGroup, V::Number),
    Setting(30, kSosGroup, V::Number),
    Setting(33, kSosGroup, V::Number),
    Setting(21, kSosGroup, V::OnOff),
    Setting(20, kSosGroup, V::OnOff),
    Setting(19, kSosGroup, V::Number),
    Setting(22, kSosGroup, V::Number).In(kQdm01).Bold(),
    Heading(168, kSosGroup).In(kQdm04Twins),
    Part(kRipcordEnabledSlot, 168, L::RipcordParts, 0, 168, V::OffOrNumber).In(kQdm04Twins),
    Part(kRipcordReplugSlot, 168, L::RipcordParts, 1, 169, V::OnOff).In(kQdm04Twins).Needs(169),
    Setting(16, kSosGroup, V::Number),
    Setting(18, kSosGroup, V::Number),
    Setting(17, kSosGroup, V::Number).When(HasGps),
    Setting(23, kSosGroup, V::Number).In(kQdm01).Bold(),
    Group(kSosTextsGroup, kSosGroup, wxTRANSLATE("SOS Texts")),
    Setting(25, kSosTextsGroup, V::Text),
    Setting(26, kSosTextsGroup, V::Text),
    Setting(27, kSosTextsGroup, V::Text).In(kQdm01),
    Setting(27, kSosTextsGroup, V::Text).In(kAll & ~kQdm01).When(HasSrd),
    Setting(138, kSosTextsGroup, V::Text),
    Setting(171, kSosTextsGroup, V::Text).In(kQdm04Twins),
};

}  // namespace

// Hands out the table itself, so the order of its rows is the order given to the caller.
RowSpan SosSettingsRows() { return SpanOf(kRows); }

}  // namespace tree
