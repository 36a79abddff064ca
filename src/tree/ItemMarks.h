#pragma once
// The look of the settings tree's items: bold items are the editable ones, and
// an item whose setting waits to be written is painted, with every ancestor up
// to the root, in the modified colour.
#include <wx/colour.h>
#include <wx/treebase.h>

class qdm_device;
class wxTreeCtrl;

// The colour of a changed item and of its ancestors.
wxColour ModifiedItemColour();

// Paints the item and every ancestor up to and including the root. An empty
// item paints nothing.
void MarkItemModified(wxTreeCtrl& tree, const wxTreeItemId& item);

// Sets the item bold, and paints it when bit `entry` (its low byte) of the
// setting's pending word is set.
void UpdateItemMark(qdm_device& model, const wxTreeItemId& item, int id, int entry);
// The same for bit 0: a single setting, or a part item that follows it.
void UpdateScalarItemMark(qdm_device& model, const wxTreeItemId& item, int id);
