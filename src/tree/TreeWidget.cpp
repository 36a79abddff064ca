// The settings window's tree control as the sink of a build: its items, the
// dialog each list entry's item carries, and the whole build of a model's
// tree with its deferral.
#include "tree/TreeBuilder.h"

#include "listdialogs/AssistanceNumberDialogs.h"
#include "listdialogs/EnvironmentDialog.h"
#include "listdialogs/InternalRSLPCommandDialog.h"
#include "listdialogs/MessageServerDialog.h"
#include "listdialogs/QuibSosEventDialog.h"
#include "listdialogs/WhiteListDialog.h"
#include "listdialogs/WirelessAlertUnitDialog.h"
#include "models/QuibModel.h"
#include "tree/ItemMarks.h"
#include "tree/ItemSink.h"

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/treectrl.h>

#include <set>

namespace tree {
namespace {

// Trees being built now, and those whose build was asked for meanwhile.
std::set<const wxTreeCtrl*> g_building;
// Being a set, it folds repeated requests for one tree into a single further build.
std::set<const wxTreeCtrl*> g_rebuildAsked;

// The dialog of entry `i` of the kind's list, over the record in the model's
// image (its parent: the settings window); null when the image holds no such
// entry.
ListEntryDialog* MakeEntryDialog(QuibModel& model, EntryKind kind, int i) {
    SettingsImage& image = model.Image();
    wxWindow* parent = model.GetOwner();
    switch (kind) {
    case EntryKind::SosEvent:
        if (auto* r = image.Entry<SosEventRecord>(24, i)) return new QuibSosEventDialog(parent, model, r, i);
        break;
    case EntryKind::AssistanceNumber:
        if (auto* r = image.Entry<AssistanceNumberRecord>(58, i)) return new AssistanceNumberDialog(parent, model, r, i);
        break;
    // Reads the same records as the plain kind; the kind alone decides which dialog class edits
    // them.
    case EntryKind::AssistanceNumberExt:
        if (auto* r = image.Entry<AssistanceNumberRecord>(58, i)) return new AssNumberExtDialog(parent, model, r, i);
        break;
    case EntryKind::WhiteList:
        if (auto* r = image.Entry<WhiteListRecord>(59, i))
            return new WhiteListDialog(parent, model, r, static_cast<std::uint8_t>(i));
        break;
    case EntryKind::InternalCommand:
        if (auto* r = image.Entry<InternalCommandRecord>(144, i)) return new InternalRSLPCommandDialog(parent, model, *r, i);
        break;
    case EntryKind::MessageServer:
        if (auto* r = image.Entry<MessageServerRecord>(156, i))
            return new MessageServerDialog(parent, *r, static_cast<std::uint8_t>(i), model, false);
        break;
    case EntryKind::MessageServerEx:
        if (auto* r = image.Entry<MessageServerRecord>(156, i))
            return new MessageServerDialogEx(parent, *r, static_cast<std::uint8_t>(i), model);
        break;
    case EntryKind::Environment:
        if (auto* r = image.Entry<EnvironmentRecord>(157, i)) return new EnvironmentDialog(parent, model, r, i);
        break;
    case EntryKind::WirelessUnit:
        if (auto* r = image.Entry<WirelessAlertUnitId>(28, i))
            return new WirelessAlertUnitDialog(parent, r, static_cast<std::uint16_t>(i), model);
        break;
    }
    // Reached when the image gave no record; the caller then appends an item that carries no
    // dialog.
    return nullptr;
}

// Carries out the builder's calls on the real control. It holds references only, so the model and
// the control must outlive it; the functions below create one on the stack for a single pass.
class TreeCtrlSink : public ItemSink {
public:
    TreeCtrlSink(QuibModel& m, wxTreeCtrl& t) : model(m), tree(t) {}

    void Clear() override {
        // Deleting the items deletes the list-entry dialogs they own.
        if (tree.GetRootItem().IsOk()) tree.DeleteAllItems();
    }
    wxTreeItemId AddRoot(const wxString& text) override { return tree.AddRoot(text); }
    wxTreeItemId Append(const wxTreeItemId& parent, const wxString& text) override {
        return tree.AppendItem(parent, text);
    }
    // Hands the dialog to the control as the item's data, so the tree owns it and deletes it with
    // the item. The unnamed number is not needed here: the index alone finds the record.
    wxTreeItemId AppendEntry(const wxTreeItemId& parent, const wxString& text, EntryKind kind, int, int index) override {
        ListEntryDialog* dialog = MakeEntryDialog(model, kind, index);
        const wxTreeItemId item = tree.AppendItem(parent, text, -1, -1, dialog);
        // The item's id exists only after the append, so the dialog can't get it in its
        // constructor.
        if (dialog) dialog->item = item;
        return item;
    }
    void SetBold(const wxTreeItemId& item, bool bold) override { tree.SetItemBold(item, bold); }
    void MarkPending(const wxTreeItemId& item) override { MarkItemModified(tree, item); }
    wxString Text(const wxTreeItemId& item) const override { return tree.GetItemText(item); }
    void SetText(const wxTreeItemId& item, const wxString& text) override { tree.SetItemText(item, text); }

private:
    QuibModel& model;
    wxTreeCtrl& tree;
};

}  // namespace

// Rebuilds the whole tree, and is written to be called again while it runs: an inner call for the
// same tree only leaves a request, and the outer loop makes another pass. Three calls during one
// pass thus cost one more pass, not three.
void BuildSettingsTree(QuibModel& model) {
    wxTreeCtrl* tree = model.GetTree();
    if (!tree) return;
    // Also true while a BuildDeferral holds the tree; its destructor then runs the build.
    if (g_building.count(tree)) {
        g_rebuildAsked.insert(tree);
        return;
    }
    g_building.insert(tree);
    do {
        // Cleared before the pass, not after it, so that a request made during the pass is still
        // there for the loop's test.
        g_rebuildAsked.erase(tree);
        TreeCtrlSink sink(model, *tree);
        TreeBuilder builder(model, sink, true);
        tree->Freeze();
        builder.EmptyTree();
        // Reset before the rows are added, so that the test after the yield doesn't see a notice
        // left from an earlier pass.
        if (builder.Traits().voiceCallLimit) model.voiceCallNoticePending = 0;
        builder.AddRoot();
        builder.AddRows();
        builder.UpdateEditableItems();
        tree->Thaw();
        tree->SelectItem(model.rootItem);
        if (builder.Traits().voiceCallLimit) {
            // Let the tree show itself before the notice. A build asked for
            // from these events runs after this one.
            if (wxTheApp) wxTheApp->Yield(true);
            if (model.voiceCallNoticePending)
                wxMessageBox(_("A total amount of voice call numbers is limited to 6!"), _("Notice!"),
                             wxOK | wxCENTRE, nullptr);
        }
    } while (g_rebuildAsked.count(tree));
    // Released only when no request is left. Until then the events handled by the yield or the
    // message box can't start a second build inside this one.
    g_building.erase(tree);
}

// Marks the tree as being built without building it, so that calls of BuildSettingsTree within the
// scope only leave a request. If a build or another deferral already holds the mark, this one owns
// nothing and its end changes nothing.
BuildDeferral::BuildDeferral(QuibModel& m) : model(m), owner(false) {
    const wxTreeCtrl* tree = model.GetTree();
    if (tree && !g_building.count(tree)) {
        g_building.insert(tree);
        owner = true;
    }
}

BuildDeferral::~BuildDeferral() {
    if (!owner) return;
    // The tree is asked for again, not remembered, so the model must still have the same control
    // here for the mark to be found.
    const wxTreeCtrl* tree = model.GetTree();
    // The mark must go before the build starts, or BuildSettingsTree would merely note the request
    // again and return.
    g_building.erase(tree);
    if (g_rebuildAsked.count(tree)) BuildSettingsTree(model);
}

// Runs only the last step of a full build over the items already there: nothing is cleared or
// added by this function, and a model without a tree is left alone.
void UpdateEditableItems(QuibModel& model) {
    if (!model.GetTree()) return;
    TreeCtrlSink sink(model, *model.GetTree());
    TreeBuilder(model, sink, true).UpdateEditableItems();
}

}  // namespace tree
