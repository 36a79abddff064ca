#pragma once
// The window side of a model. The models library knows nothing of windows:
// the tree a model fills, the help texts it shows and the editing of its items
// live in the layers above, and the settings window hands a model this view
// (session/TreeView.h). Without a view a model builds no tree, edits nothing
// and has no help texts.
#include <wx/string.h>
#include <wx/treebase.h>

class QuibModel;

class ModelView {
public:
    virtual ~ModelView() = default;
    virtual void BuildSettingsTree(QuibModel& model) = 0;
    virtual int EditItem(QuibModel& model, const wxTreeItemId& item) = 0;
    virtual wxString GetHelpText(QuibModel& model, const wxTreeItemId& item) = 0;
};
