// "GPRS Settings" and "IP Servers".
#include "tree/TreeBuilder.h"

#include <wx/intl.h>

namespace tree {
namespace {

constexpr TreeRow kRows[] = {
    Group(kGprsGroupSlot, kRoot, wxTRANSLATE("GPRS Settings")),
    Group(156, kRoot, wxTRANSLATE("IP Servers")),
};

}  // namespace

RowSpan GprsRows() { return SpanOf(kRows); }

}  // namespace tree
