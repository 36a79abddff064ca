// "ManDown Alarm" with "ManDown+" and "ManDown++", and the amber-alert item.
#include "tree/TreeBuilder.h"

#include "models/QuibModel.h"

#include <wx/intl.h>

namespace tree {
namespace {

using namespace models;

bool HasManDownPlusPlus(TreeBuilder& b) {
    return b.Model().IsSettingPresent(166) || b.Model().IsSettingPresent(167);
}

wxString AmberAlertCaption(TreeBuilder& b) { return LabelsOf(b.Model(), Labels::AmberAlertParts).At(0); }

constexpr TreeRow kRows[] = {
    Group(kManDownGroupSlot, kRoot, wxTRANSLATE("ManDown Alarm")).When(HasManDownSensor),
    Group(kManDownPlusGroupSlot, kManDownGroupSlot, wxTRANSLATE("ManDown+")).In(kSecondFamily),
    Group(kManDownPlusGroupSlot, kManDownGroupSlot, wxTRANSLATE("ManDown+")).In(kQdm03).Needs(163),
    Group(kManDownPlusPlusGroup, kManDownGroupSlot, wxTRANSLATE("ManDown++")).In(kSecondFamily).When(HasManDownPlusPlus),
    Group(144, kRslpGroup, wxTRANSLATE("Internal RSLP Commands")).Needs(144).In(kQdm01),
    Custom(131, kRoot, AmberAlertCaption).In(kQdm01),
    Custom(131, kRoot, AmberAlertCaption).In(kAll & ~kQdm01).When(IsNotVariantS),
};

}  // namespace

RowSpan ManDownRows() { return SpanOf(kRows); }

}  // namespace tree
