#pragma once
// The window side every model gets from the settings window: its settings tree,
// the editing of the tree's items and their help texts.
class qdm_device;

namespace tree {

// Hands the model its view (a model of another kind is left as it is).
void AttachTreeView(qdm_device* model);

}  // namespace tree
