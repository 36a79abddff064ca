#include "editing/EditDispatch.h"

#include "tree/ItemMarks.h"
#include "listdialogs/ListEntryDialog.h"
#include "models/QuibModel.h"
#include "tree/TreeBuilder.h"

#include <wx/treectrl.h>

namespace {

// The list settings whose group item holds the entries.
constexpr int kListGroups[] = {24, 28, 58, 59, 144, 156, 157};

bool IsListGroup(QuibModel& model, const wxTreeItemId& parent) {
    if (!parent.IsOk()) return false;
    for (int id : kListGroups) {
        const wxTreeItemId& group = model.settingItem[id];
        // An empty slot names no item, and never matches one.
        if (group.IsOk() && group == parent) return true;
    }
    return false;
}

bool AllExpanded(wxTreeCtrl& tree, const wxTreeItemId& item) {
    if (tree.ItemHasChildren(item) && !tree.IsExpanded(item)) return false;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree.GetFirstChild(item, cookie); child.IsOk(); child = tree.GetNextChild(item, cookie))
        if (!AllExpanded(tree, child)) return false;
    return true;
}

}  // namespace

bool EditRootItem(QuibModel& model, const wxTreeItemId& item, bool&) {
    wxTreeCtrl* tree = model.GetTree();
    if (!tree || !model.rootItem.IsOk() || item != model.rootItem) return false;
    if (AllExpanded(*tree, item))
        tree->CollapseAllChildren(item);
    else
        tree->ExpandAllChildren(item);
    return true;
}

bool EditListEntry(QuibModel& model, const wxTreeItemId& item, bool& changed) {
    wxTreeCtrl* tree = model.GetTree();
    if (!tree || !IsListGroup(model, tree->GetItemParent(item))) return false;
    auto* dialog = dynamic_cast<ListEntryDialog*>(tree->GetItemData(item));
    if (!dialog) return true;  // an entry without its dialog is left alone
    // No rebuild may delete the dialog while it runs, nor the item before it
    // is relabelled.
    tree::BuildDeferral deferral(model);
    if (dialog->ShowModal() != wxID_OK) return true;
    const int index = dialog->GetIndex() & 0xFF;
    tree->SetItemText(item, dialog->BuildLabel(model));
    // Only what the edit changed is marked: an OK that changed nothing
    // leaves the entry as it was.
    const std::vector<int> edited = dialog->ChangedSettings();
    if (edited.empty()) return true;
    MarkItemModified(*tree, item);
    // A setting that is no list (the environments' tones, 159, travel as one
    // value) is written by its entry 0: mark that, or it would stay pending
    // and never be sent.
    for (int id : edited) model.MarkSettingChanged(id, EntryMarkOf(model, id, index));
    changed = true;
    return true;
}

int EditItem(QuibModel& model, const wxTreeItemId& item) {
    if (!item.IsOk() || !model.GetTree()) return 0;
    bool changed = false;
    // A setting of its own comes first: some settings hang below a list
    // setting's item (the white-list mode below the white list).
    if (!EditRootItem(model, item, changed) && !EditSettingItem(model, item, changed))
        EditListEntry(model, item, changed);
    tree::UpdateEditableItems(model);
    return changed ? 1 : 0;
}
