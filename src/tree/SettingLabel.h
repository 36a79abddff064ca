#pragma once
// What the settings tree calls a setting, without its value: the text before
// " = " of the setting's own item, the caption of a list's group, the part
// name where the setting shows only as a part of another item, the caption of
// the item a setting shows inside (a list whose entries show it, the part
// whose editor edits it). Windows that name settings to the user take it from
// here, so that they and the tree never differ.
#include "codec/ModelId.h"

#include <wx/string.h>

class SettingCatalogue;

namespace tree {

// The label of setting `id` in a tree of `model` whose names come from
// `names` (the model's own catalogue); empty for an id no tree of the model
// shows. The device name (3) is the root's whole text: its label is the
// catalogue's name.
wxString SettingLabel(const SettingCatalogue& names, ModelId model, int id);

// What the tree calls entry `entry` of list `list` (24, 28, 58, 59, 144, 156,
// 157, the UI keys 181, the mute button tones 187, by their environment): the
// entry item's caption before its values ("Event 3", "IP Servers EMG",
// "Function key 2"), or the list's label and the entry's number where the
// item shows no more than the number ("White List 3"). Empty for any other
// list, and for an entry outside 0..255.
wxString EntryLabel(const SettingCatalogue& names, ModelId model, int list, int entry);

// The item text of function key `key` (from 0) before " = ": "Function key 1".
wxString FunctionKeyCaption(int key);

}  // namespace tree
