/*
 * Turns the model's pending bits into bold and coloured tree items. The functions only add marks:
 * an item whose setting is no longer pending keeps its colour here.
 */
#include "tree/ItemMarks.h"

#include "device/qdm_device.h"
#include "listdialogs/ListEntryDialog.h"

#include <wx/treectrl.h>

wxColour ModifiedItemColour() { return wxColour(255, 50, 50); }

void MarkItemModified(wxTreeCtrl& tree, const wxTreeItemId& item) {
    const wxColour colour = ModifiedItemColour();
    // The climb ends when the root's parent comes back as an empty id.
    for (wxTreeItemId at = item; at.IsOk(); at = tree.GetItemParent(at)) tree.SetItemTextColour(at, colour);
}

void UpdateItemMark(qdm_device& model, const wxTreeItemId& item, int id, int entry) {
    wxTreeCtrl* tree = model.GetTree();
    if (!tree || !item.IsOk()) return;
    tree->SetItemBold(item, true);
    if (model.IsSettingPending(id, entry & 0xFF)) MarkItemModified(*tree, item);
}

void UpdateScalarItemMark(qdm_device& model, const wxTreeItemId& item, int id) {
    UpdateItemMark(model, item, id, 0);
}

bool IsEntryPending(qdm_device& model, const ListEntryDialog& dialog) {
    const int index = dialog.GetIndex() & 0xFF;
    // An entry's dialog may mark several settings; one pending setting is enough.
    for (int id : dialog.MarkedSettings())
        if (model.IsSettingPending(id, EntryMarkOf(model, id, index))) return true;
    return false;
}
