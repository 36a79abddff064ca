#pragma once
// The help texts of the settings tree: one table for all six models, searched
// in order, the first row that matches the item deciding. A row names an item
// by the id its build kept (the root, a settingItem slot) or as a child of a
// group (the wireless alarm buttons, the IP servers); an empty slot matches
// nothing. The texts are catalogue keys, translated each time one is returned.
#include <wx/string.h>
#include <wx/treebase.h>

#include <vector>

#include "codec/ModelId.h"

class QuibModel;

namespace tree {

// The help text of `item` in the model's tree; empty when it has none.
wxString HelpText(QuibModel& model, const wxTreeItemId& item);

// The item a row of the table names, for the checks that hold the tables
// together: the root (slot -1), the item of a slot, or (childOf) any child of it.
struct HelpTextItem {
    short slot;
    bool childOf;
    ModelMask models;
};
std::vector<HelpTextItem> HelpTextItems();

}  // namespace tree
