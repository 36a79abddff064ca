#pragma once
// What happens when the user activates a bold (editable) item of the settings
// tree: the root expands or collapses the whole tree, a list entry opens the
// dialog it carries, and any other item goes to the setting editors. After
// any edit the model's editable look is brought up to date.
#include <wx/treebase.h>

class QuibModel;

// The model's EditItem. Returns 1 when something was changed, else 0.
int EditItem(QuibModel& model, const wxTreeItemId& item);

// The steps, each true when the item was its kind (whatever the user did).
// The root: expands the whole tree, or collapses it when it is all expanded.
bool EditRootItem(QuibModel& model, const wxTreeItemId& item, bool& changed);
// A list entry (its parent is the group of a list setting): shows the entry's
// dialog; on OK relabels the item, paints it and marks the entry pending
// under each of the dialog's settings.
bool EditListEntry(QuibModel& model, const wxTreeItemId& item, bool& changed);
// A setting or part item: its setting editor (EditSettingItem.cpp).
bool EditSettingItem(QuibModel& model, const wxTreeItemId& item, bool& changed);
