// Painting a tree afresh from the marks (RepaintPendingItems).
#include "tree/TreeBuilder.h"

#include "listdialogs/ListEntryDialog.h"
#include "models/QuibModel.h"
#include "tree/ItemMarks.h"

#include <wx/treectrl.h>

#include <array>
#include <vector>

namespace tree {
namespace {

constexpr int kUiKeys = 181;  // the setting the function-key items show

// The settings the item of each slot shows in this model: those of the rows
// that create it (the pending mark a row follows, else the setting it shows).
using SlotSettings = std::array<std::vector<int>, kSettingSlots>;

SlotSettings SettingsOfSlots(const QuibModel& model) {
    SlotSettings shows;
    for (const RowSpan& span : AllRowSpans()) {
        for (std::size_t i = 0; i < span.count; ++i) {
            const TreeRow& row = span.rows[i];
            if (row.slot < 0 || row.slot >= kSettingSlots || row.text == TextForm::Expand) continue;
            if (!ModelIn(model.Model(), row.models)) continue;
            const int id = row.markId >= 0 ? row.markId : row.id;
            if (id >= 0) shows[row.slot].push_back(id);
        }
    }
    for (int k = 0; k < kFunctionKeySlotCount; ++k) shows[kFunctionKeySlot + k].push_back(kUiKeys);
    return shows;
}

class Painter {
public:
    Painter(QuibModel& m, wxTreeCtrl& t) : model(m), tree(t), shows(SettingsOfSlots(m)) {}

    // Paints `item` and everything below it; true when `item` is painted.
    bool Paint(const wxTreeItemId& item) {
        bool painted = ShowsPending(item);
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree.GetFirstChild(item, cookie); child.IsOk();
             child = tree.GetNextChild(item, cookie))
            painted = Paint(child) || painted;
        tree.SetItemTextColour(item, painted ? ModifiedItemColour() : wxNullColour);
        return painted;
    }

private:
    bool ShowsPending(const wxTreeItemId& item) {
        if (auto* dialog = dynamic_cast<ListEntryDialog*>(tree.GetItemData(item))) return IsEntryPending(model, *dialog);
        for (int slot = 0; slot < kSettingSlots; ++slot) {
            if (!model.settingItem[slot].IsOk() || model.settingItem[slot] != item) continue;
            for (int id : shows[slot])
                if (model.IsSettingPending(id, 0)) return true;
        }
        return false;
    }

    QuibModel& model;
    wxTreeCtrl& tree;
    const SlotSettings shows;
};

}  // namespace

void RepaintPendingItems(QuibModel& model) {
    wxTreeCtrl* tree = model.GetTree();
    if (!tree || !tree->GetRootItem().IsOk()) return;
    tree->Freeze();
    Painter(model, *tree).Paint(tree->GetRootItem());
    tree->Thaw();
}

}  // namespace tree
