// "GPS/GNSS" and "QUIB AGNSS".
#include "tree/TreeBuilder.h"

#include "models/QuibModel.h"

#include <wx/intl.h>

namespace tree {
namespace {

using namespace models;
using V = ValueForm;

constexpr int kAgnssMode = 120;
// Index in agnssModeWords ("OFF", "Long-Term AGNSS", "Legacy AGNSS") of a
// stored AGNSS mode (0 off, 1 legacy, 2 long-term).
constexpr int kAgnssModeLabelIndex[] = {0, 2, 1};

// The AGNSS mode in its three-way form; a mode beyond the three shows its number.
wxString AgnssModeWord(TreeBuilder& b, std::uint32_t v) {
    if (v >= sizeof kAgnssModeLabelIndex / sizeof kAgnssModeLabelIndex[0]) return wxString::Format("%u", v);
    return b.Model().agnssModeWords[kAgnssModeLabelIndex[v]];
}

// The AGNSS mode as on/off: off for 0, on for legacy and long-term.
wxString AgnssOnOffWord(TreeBuilder& b, std::uint32_t v) {
    if (v >= sizeof kAgnssModeLabelIndex / sizeof kAgnssModeLabelIndex[0]) return wxString::Format("%u", v);
    return b.Model().onOffWords[kAgnssModeLabelIndex[v] != 0 ? 1 : 0];
}

// The form follows the model's editor: three modes in qdm03 and in qdm01 on
// the hardware that has them, on/off elsewhere.
wxString AgnssModeText(TreeBuilder& b) {
    QuibModel& model = b.Model();
    const std::uint32_t v = b.Value(kAgnssMode);
    const bool threeWay = model.Model() == ModelId::qdm03 ||
                          model.MatchesHardwareCode();
    return model.SettingName(kAgnssMode) + " = " + (threeWay ? AgnssModeWord(b, v) : AgnssOnOffWord(b, v));
}

constexpr TreeRow kRows[] = {
    Group(kGpsGroup, kRoot, wxTRANSLATE("GPS/GNSS")).When(HasGps),
    Setting(13, kGpsGroup, V::Number),
    Setting(12, kGpsGroup, V::Number),
    Setting(170, kGpsGroup, V::OnOff).Field(fields::kEconomyEnabled).In(kSecondFamily),
    Setting(123, kGpsGroup, V::OnOff).When(HasManDownSensor),
    Setting(124, kGpsGroup, V::Number).When(HasManDownSensor),
    Setting(184, kGpsGroup, V::Number).In(kSecondFamily),
    Group(kAgnssGroupSlot, kGpsGroup, wxTRANSLATE("QUIB AGNSS")),
    Custom(kAgnssMode, kAgnssGroupSlot, AgnssModeText).Needs(kAgnssMode).Follows(kAgnssMode),
    Setting(151, kAgnssGroupSlot, V::Text),
    Setting(152, kAgnssGroupSlot, V::Number),
    Setting(153, kAgnssGroupSlot, V::Text),
    Setting(154, kAgnssGroupSlot, V::PinMask),
};

}  // namespace

RowSpan GpsRows() { return SpanOf(kRows); }

}  // namespace tree
