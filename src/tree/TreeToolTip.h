#pragma once
// Help texts as the tree's tooltip. wxGTK's tree never asks for an item's
// tooltip (it sends no tooltip event), so the tree's own tooltip follows the
// mouse instead: whenever the mouse moves onto another item, the tooltip
// becomes that item's help text, or goes when the item has none or the mouse
// is over no item.
#include <wx/string.h>
#include <wx/treebase.h>

#include <functional>

class wxTreeCtrl;

namespace tree {

using HelpLookup = std::function<wxString(const wxTreeItemId& item)>;

// Installs the tooltip on `tree` for the tree's life. `helpFor` is asked once
// for each item the mouse moves onto; an empty text shows no tooltip.
void ShowHelpAsToolTip(wxTreeCtrl& tree, HelpLookup helpFor);

}  // namespace tree
