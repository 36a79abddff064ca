#pragma once
// Where a build of the settings tree puts its items. The builder decides
// which items there are, under which parents, with which texts and marks;
// a sink only holds them: the settings window's tree control
// (tree/TreeWidget.cpp), or an outline in memory that needs no window
// (tree/Outline.h), which the "Differences" window and the console program
// read. So the tree and the outline are one build.
#include "listdialogs/EntryLabels.h"

#include <wx/string.h>
#include <wx/treebase.h>

namespace tree {

class ItemSink {
public:
    virtual ~ItemSink() = default;

    // Empties the sink (a build starts afresh).
    virtual void Clear() = 0;
    virtual wxTreeItemId AddRoot(const wxString& text) = 0;
    virtual wxTreeItemId Append(const wxTreeItemId& parent, const wxString& text) = 0;
    // A list entry's item: entry `index` of list `list`, of the dialog kind `kind`.
    virtual wxTreeItemId AppendEntry(const wxTreeItemId& parent, const wxString& text, EntryKind kind, int list,
                                     int index) = 0;
    // A line that says what the window has not got (plain, opens nothing).
    virtual void NoteNotRead(const wxTreeItemId& item) {}
    // The item shows a value of setting `setting` (entry `entry` of it; -1:
    // the setting's own value), from the row of slot `slot` (-1: none).
    virtual void NoteSetting(const wxTreeItemId& item, int setting, int entry, int slot) {}
    virtual void SetBold(const wxTreeItemId& item, bool bold) = 0;
    // Paints the item and every ancestor up to the root as changed.
    virtual void MarkPending(const wxTreeItemId& item) = 0;
    virtual wxString Text(const wxTreeItemId& item) const = 0;
    virtual void SetText(const wxTreeItemId& item, const wxString& text) = 0;
};

}  // namespace tree
