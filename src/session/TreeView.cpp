#include "session/TreeView.h"

#include "editing/EditDispatch.h"
#include "models/ModelView.h"
#include "models/QuibModel.h"
#include "tree/HelpTexts.h"
#include "tree/TreeBuilder.h"

namespace tree {
namespace {

class TreeView : public ModelView {
public:
    void BuildSettingsTree(QuibModel& model) override { tree::BuildSettingsTree(model); }
    int EditItem(QuibModel& model, const wxTreeItemId& item) override { return ::EditItem(model, item); }
    wxString GetHelpText(QuibModel& model, const wxTreeItemId& item) override { return tree::HelpText(model, item); }
};

}  // namespace

void AttachTreeView(qdm_device* model) {
    static TreeView view;
    if (auto* quib = dynamic_cast<QuibModel*>(model)) quib->SetView(&view);
}

}  // namespace tree
