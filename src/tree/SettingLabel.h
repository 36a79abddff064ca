#pragma once
// What the settings tree calls a setting, without its value: the text before
// " = " of the setting's own item, the caption of a list's group, the part
// name where the setting shows only as a part of another item. Windows that
// name settings to the user take it from here, so that they and the tree
// never differ.
#include "codec/ModelId.h"

#include <wx/string.h>

class SettingCatalogue;

namespace tree {

// The label of setting `id` in a tree of `model` whose names come from
// `names` (the model's own catalogue); empty for an id no item and no name
// stands for.
wxString SettingLabel(const SettingCatalogue& names, ModelId model, int id);

}  // namespace tree
