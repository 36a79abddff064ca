#pragma once
// The look of the settings tree's items: bold items are the editable ones, and
// an item whose setting waits to be written is painted, with every ancestor up
// to the root, in the modified colour.
#include <wx/colour.h>
#include <wx/treebase.h>

class ListEntryDialog;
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

// The entry under which an accepted edit of list entry `index` marks setting
// `id`: the index in a list, 0 for a setting that is no list (the
// environments' tones travel as one value).
int EntryMarkOf(qdm_device& model, int id, int index);
// Whether anything the entry's dialog edits is pending (each setting it marks,
// under EntryMarkOf).
bool IsEntryPending(qdm_device& model, const ListEntryDialog& dialog);
