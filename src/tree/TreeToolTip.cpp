#include "tree/TreeToolTip.h"

#include <wx/treectrl.h>

#include <memory>

namespace tree {
namespace {

struct ToolTipState {
    HelpLookup helpFor;
    wxTreeItemId shown;  // the item whose help the tooltip holds now
    wxString help;       // and that help
};

// The help of `item`, asked once while the mouse stays on it.
const wxString& HelpOf(ToolTipState& state, const wxTreeItemId& item) {
    if (item.IsOk() && state.shown.IsOk() && item == state.shown) return state.help;
    if (!item.IsOk() && !state.shown.IsOk()) return state.help;
    state.shown = item;
    state.help = item.IsOk() && state.helpFor ? state.helpFor(item) : wxString();
    return state.help;
}

void Show(wxTreeCtrl& tree, ToolTipState& state, const wxTreeItemId& item) {
    const wxTreeItemId before = state.shown;
    const wxString& help = HelpOf(state, item);
    const bool same = item.IsOk() ? before.IsOk() && before == item : !before.IsOk();
    if (same) return;
    if (help.empty())
        tree.UnsetToolTip();
    else
        tree.SetToolTip(help);
}

}  // namespace

void ShowHelpAsToolTip(wxTreeCtrl& tree, HelpLookup helpFor) {
    auto state = std::make_shared<ToolTipState>();
    state->helpFor = std::move(helpFor);
    wxTreeCtrl* control = &tree;
    tree.Bind(wxEVT_MOTION, [control, state](wxMouseEvent& event) {
        event.Skip();
        // Anywhere on an item's row counts as on the item, as the tree's own
        // tooltip request has it.
        int flags = 0;
        Show(*control, *state, control->HitTest(event.GetPosition(), flags));
    });
    // The generic tree asks for a tooltip itself on mouse moves (and, left to
    // its own answer, removes any tooltip but that of a cut label): answer it
    // with the same help.
    tree.Bind(wxEVT_TREE_ITEM_GETTOOLTIP, [state](wxTreeEvent& event) {
        const wxString& help = HelpOf(*state, event.GetItem());
        if (help.empty())
            event.Veto();
        else
            event.SetToolTip(help);
    });
    tree.Bind(wxEVT_LEAVE_WINDOW, [control, state](wxMouseEvent& event) {
        event.Skip();
        Show(*control, *state, wxTreeItemId());
    });
    // A rebuilt tree may give a new item the id of a deleted one: forget the
    // item shown when items go.
    tree.Bind(wxEVT_TREE_DELETE_ITEM, [state](wxTreeEvent& event) {
        event.Skip();
        if (state->shown.IsOk() && event.GetItem() == state->shown) {
            state->shown = wxTreeItemId();
            state->help.clear();
        }
    });
}

}  // namespace tree
