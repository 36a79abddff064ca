// "Environment" (under "General Settings") and setting 146.
#include "tree/TreeBuilder.h"

#include <wx/intl.h>

namespace tree {
namespace {

using namespace models;

constexpr TreeRow kRows[] = {
    Group(157, kGeneralGroup, wxTRANSLATE("Environment")).Needs(157).In(kAll & ~kQdm01),
};

}  // namespace

RowSpan EnvironmentRows() { return SpanOf(kRows); }

}  // namespace tree
