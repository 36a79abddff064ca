// "RSLP" (the last child of "IP Servers") and "Internal RSLP Commands".
#include "tree/TreeBuilder.h"

#include <wx/intl.h>

namespace tree {
namespace {

using namespace models;

constexpr TreeRow kRows[] = {
    Group(kRslpGroup, 156, wxTRANSLATE("RSLP")),
    // qdm01 adds its internal commands after "ManDown Alarm" (ManDownRows).
    Group(144, kRslpGroup, wxTRANSLATE("Internal RSLP Commands")).Needs(144).In(kAll & ~kQdm01),
};

}  // namespace

RowSpan RslpRows() { return SpanOf(kRows); }

}  // namespace tree
