// "GPS/GNSS" and "QUIB AGNSS".
#include "tree/TreeBuilder.h"

#include <wx/intl.h>

namespace tree {
namespace {

constexpr TreeRow kRows[] = {
    Group(kGpsGroup, kRoot, wxTRANSLATE("GPS/GNSS")).When(HasGps),
    Group(kAgnssGroupSlot, kGpsGroup, wxTRANSLATE("QUIB AGNSS")),
};

}  // namespace

RowSpan GpsRows() { return SpanOf(kRows); }

}  // namespace tree
