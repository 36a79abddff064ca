/*
 * Walks a tree control depth first, each parent before its children, appending one line per item
 * to a single string passed down by reference.
 */
#include "tree/TreeOutline.h"

#include "tree/ItemMarks.h"
#include "listdialogs/ListEntryDialog.h"

#include <wx/treectrl.h>

namespace tree {
namespace {

void AddItem(const wxTreeCtrl& tree, const wxTreeItemId& item, int depth, wxString& out) {
    // Judged by the item's colour alone, so it reports what was painted, not the model's pending
    // marks.
    const bool red = tree.GetItemTextColour(item) == ModifiedItemColour();
    out << depth << ' ' << (tree.IsBold(item) ? 'B' : '-') << (red ? 'R' : '-') << ' ' << tree.GetItemText(item);
    // The cast gives null for an item without data or with another data class; its line then has
    // no braces.
    if (auto* dialog = dynamic_cast<ListEntryDialog*>(tree.GetItemData(item))) out << "  {" << dialog->KindName() << '}';
    out << '\n';
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree.GetFirstChild(item, cookie); child.IsOk(); child = tree.GetNextChild(item, cookie))
        AddItem(tree, child, depth + 1, out);
}

}  // namespace

wxString TreeOutline(const wxTreeCtrl& tree) {
    wxString out;
    const wxTreeItemId root = tree.GetRootItem();
    if (root.IsOk()) AddItem(tree, root, 0, out);
    return out;
}

}  // namespace tree
