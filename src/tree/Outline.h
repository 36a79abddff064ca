#pragma once
// The settings tree as data: the items a build of the model's tree makes,
// with their texts and marks, held in memory with no window. The settings
// window's tree and this outline are one build (TreeBuilder over an
// ItemSink), so they show the same items, texts and marks; the
// "Differences" window and the console program read this one.
#include "listdialogs/EntryLabels.h"

#include <wx/string.h>

#include <vector>

class QuibModel;

namespace tree {

struct OutlineItem {
    wxString text;
    int parent = -1;              // index of the parent item; -1 for the root
    std::vector<int> children;    // in the tree's order
    bool bold = false;            // editable
    bool red = false;             // painted as changed (pending)
    bool notRead = false;         // a line that says what the window has not got
    bool entry = false;           // a list entry's item
    EntryKind kind = EntryKind::SosEvent;  // an entry's dialog kind
    int list = -1;                // an entry's list
    int index = -1;               // an entry's index in its list; a function key's among the keys
    int setting = -1;             // the setting (an entry's: its list) whose value the item shows
    int slot = -1;                // the slot of the row that made the item (an entry's: its list)
};

struct Outline {
    std::vector<OutlineItem> items;  // items[0] is the root, when there is one

    // One line an item in tree order, as TreeOutline prints a tree control:
    //   <depth> <B or -><R or -> <text>[  {<dialog class>}]
    wxString Text() const;
};

// The outline of the model's tree as a build makes it now. The model's own
// tree and its item slots are left as they are.
Outline BuildOutline(QuibModel& model);

}  // namespace tree
