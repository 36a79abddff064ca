#pragma once
// The settings tree as text, one line an item in tree order:
//   <depth> <B or -><R or -> <text>[  {<item-data class>}]
// B: bold (editable); R: painted as changed. The tests compare it with golden
// outlines per model.
#include <wx/string.h>

class wxTreeCtrl;

namespace tree {

wxString TreeOutline(const wxTreeCtrl& tree);

}  // namespace tree
