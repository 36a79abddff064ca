#pragma once
// A settings window compared with a file as the user compares it: "Compare
// with file..." in the menu of the tree's root, the file chosen through the
// window's chooser, and the "Differences" window that runs modally over it;
// and the lines of a settings tree as the comparison's rows name them.
#include "ScriptedFileDialogs.h"
#include "TestSupport.h"
#include "session/Differences.h"
#include "session/DifferencesDialog.h"
#include "session/SettingsDialog.h"

#include <gtest/gtest.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/treectrl.h>

#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace testsupport {

// "Compare with file..." in the menu of `on`'s tree root (in the language of
// the translations installed), choosing `path`: the "Differences" window it
// opens runs modally over `on`, and `act` works it while it runs (its boxes
// take the modal answers scripted inside `act`); then it is closed. False
// (and the test failed) when no such window opened.
inline bool CompareWithFile(SettingsDialog& on, ScriptedFileDialogs& dialogs, const wxString& path,
                            const std::function<void(DifferencesDialog&)>& act) {
    std::unique_ptr<wxMenu> menu = on.MakeImportMenu(on.GetTree()->GetRootItem());
    EXPECT_NE(menu, nullptr);
    if (!menu) return false;
    const int id = menu->FindItem(wxGetTranslation(wxS("Compare with file...")));
    EXPECT_NE(id, wxNOT_FOUND);
    bool opened = false;
    ExpectModal(Answer(wxID_CLOSE, [&](wxDialog* dialog) {
        auto* window = dynamic_cast<DifferencesDialog*>(dialog);
        ASSERT_NE(window, nullptr) << dialog->GetTitle().utf8_string();
        EXPECT_EQ(window->GetParent(), &on);
        EXPECT_EQ(window->GetTitle(), wxGetTranslation(wxS("Differences")));
        opened = true;
        act(*window);
    }));
    dialogs.Choose(path);
    wxCommandEvent pick(wxEVT_MENU, id);
    pick.SetEventObject(menu.get());
    menu->ProcessEvent(pick);
    EXPECT_TRUE(opened) << "no Differences window opened";
    return opened;
}

// Every item of the tree, in tree order.
inline void AddTreeItems(const wxTreeCtrl& tree, const wxTreeItemId& item, std::vector<wxTreeItemId>& out) {
    out.push_back(item);
    wxTreeItemIdValue cookie;
    for (wxTreeItemId c = tree.GetFirstChild(item, cookie); c.IsOk(); c = tree.GetNextChild(item, cookie))
        AddTreeItems(tree, c, out);
}
inline std::vector<wxTreeItemId> TreeItems(const wxTreeCtrl& tree) {
    std::vector<wxTreeItemId> items;
    if (tree.GetRootItem().IsOk()) AddTreeItems(tree, tree.GetRootItem(), items);
    return items;
}

// The groups above `item` as a row names them: each ancestor below the root
// by its name (a value's name, before " = "), " > " between them.
inline wxString TreeGroupOf(const wxTreeCtrl& tree, const wxTreeItemId& item) {
    wxString group;
    for (wxTreeItemId at = tree.GetItemParent(item); at.IsOk() && at != tree.GetRootItem();
         at = tree.GetItemParent(at)) {
        const wxString label = tree.GetItemText(at).BeforeFirst('=').Trim();
        group = group.empty() ? label : label + wxS(" > ") + group;
    }
    return group;
}

// The item under `group` whose line is the item `item` showing `value`:
// "item = value" for a value, "item: value" for a list entry, the value
// alone for a line without a name. Not IsOk() when the tree has none.
inline wxTreeItemId TreeItemShowing(const wxTreeCtrl& tree, const wxString& group, const wxString& item,
                                    const wxString& value) {
    for (const wxTreeItemId& at : TreeItems(tree)) {
        const wxString text = tree.GetItemText(at);
        const bool shows = item.empty() ? text == value
                                        : text == item + wxS(" = ") + value || text == item + wxS(": ") + value;
        if (shows && TreeGroupOf(tree, at) == group) return at;
    }
    return wxTreeItemId();
}

}  // namespace testsupport
