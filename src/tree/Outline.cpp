/*
 * Runs the settings tree's builder without a window, into a flat vector whose items link to parent
 * and children by index. BuildOutline drives the builder through its steps, and each item or mark
 * arrives through OutlineSink. Models whose build leaves pending items unpainted get a second
 * pass, PaintFromMarks, over the finished items. Outline::Text then writes the result out depth
 * first.
 */
#include "tree/Outline.h"

#include "models/QuibModel.h"
#include "tree/ItemMarks.h"
#include "tree/ItemSink.h"
#include "tree/SettingLabel.h"
#include "tree/TreeBuilder.h"

#include <cstdint>

namespace tree {
namespace {

// An item's id in the outline: its index plus one (an empty id is not ok).
wxTreeItemId IdOf(std::size_t index) { return wxTreeItemId(reinterpret_cast<void*>(static_cast<std::uintptr_t>(index + 1))); }

// Writes into an Outline it does not own, which must outlive it. Its ids hold positions, not
// addresses, so they stay good while the vector grows; after a clear, an old id may name a new
// item.
class OutlineSink : public ItemSink {
public:
    explicit OutlineSink(Outline& o) : out(o) {}

    void Clear() override { out.items.clear(); }
    wxTreeItemId AddRoot(const wxString& text) override {
        // Clearing here too keeps the root at index 0, where Outline::Text starts.
        out.items.clear();
        return Add(-1, text);
    }
    wxTreeItemId Append(const wxTreeItemId& parent, const wxString& text) override {
        const int at = IndexOf(parent);
        // An unknown or empty parent adds nothing and returns an empty id, on which the other
        // calls do nothing.
        return at < 0 ? wxTreeItemId() : Add(at, text);
    }
    wxTreeItemId AppendEntry(const wxTreeItemId& parent, const wxString& text, EntryKind kind, int list,
                             int index) override {
        const wxTreeItemId id = Append(parent, text);
        if (OutlineItem* item = At(id)) {
            item->entry = true;
            item->kind = kind;
            item->list = list;
            item->index = index;
            // The list number serves as setting and slot until a NoteSetting call replaces them.
            item->setting = list;
            item->slot = list;
        }
        return id;
    }
    void NoteSetting(const wxTreeItemId& id, int setting, int entry, int slot) override {
        if (OutlineItem* item = At(id)) {
            item->setting = setting;
            // A negative entry leaves the index alone, so one set by AppendEntry survives.
            if (entry >= 0) item->index = entry;
            item->slot = slot;
        }
    }
    void NoteNotRead(const wxTreeItemId& id) override {
        if (OutlineItem* item = At(id)) item->notRead = true;
    }
    void SetBold(const wxTreeItemId& id, bool bold) override {
        if (OutlineItem* item = At(id)) item->bold = bold;
    }
    void MarkPending(const wxTreeItemId& id) override {
        for (int at = IndexOf(id); at >= 0; at = out.items[at].parent) out.items[at].red = true;
    }
    wxString Text(const wxTreeItemId& id) const override {
        const int at = IndexOf(id);
        return at < 0 ? wxString() : out.items[at].text;
    }
    void SetText(const wxTreeItemId& id, const wxString& text) override {
        if (OutlineItem* item = At(id)) item->text = text;
    }

private:
    int IndexOf(const wxTreeItemId& id) const {
        // The id's value is the index plus one: 1 is the root, 0 is the empty id, and a value past
        // the item count is refused.
        const auto value = reinterpret_cast<std::uintptr_t>(id.GetID());
        return value >= 1 && value <= out.items.size() ? static_cast<int>(value - 1) : -1;
    }
    // The pointer is good only until the next Add, which may move the vector's items.
    OutlineItem* At(const wxTreeItemId& id) {
        const int at = IndexOf(id);
        return at < 0 ? nullptr : &out.items[at];
    }
    wxTreeItemId Add(int parent, const wxString& text) {
        OutlineItem item;
        item.text = text;
        item.parent = parent;
        out.items.push_back(item);
        const int index = static_cast<int>(out.items.size()) - 1;
        // The parent is reached by index after the push, since growth may have moved it.
        if (parent >= 0) out.items[parent].children.push_back(index);
        return IdOf(static_cast<std::size_t>(index));
    }

    Outline& out;
};

void AddText(const Outline& outline, int at, int depth, wxString& text) {
    const OutlineItem& item = outline.items[at];
    // A bold, unpainted item at depth 2 starts its line with "2 B- ".
    text << depth << ' ' << (item.bold ? 'B' : '-') << (item.red ? 'R' : '-') << ' ' << item.text;
    if (item.entry) text << "  {" << EntryKindName(item.kind) << '}';
    text << '\n';
    for (int child : item.children) AddText(outline, child, depth + 1, text);
}

// Paints, from the marks, the items whose value waits to be written, with
// their ancestors: for a model whose tree a build leaves plain and which
// paints its pending items afresh from the marks once a load or an edit
// shows them (RepaintPendingItems). An entry is pending when any setting it
// shows is, under the entry its edits mark (EntryMarkOf).
void PaintFromMarks(Outline& outline, QuibModel& model) {
    auto pending = [&model](int id, int index) {
        return model.IsSettingPending(id, index >= 0 ? EntryMarkOf(model, id, index) : 0);
    };
    for (std::size_t at = 0; at < outline.items.size(); ++at) {
        const OutlineItem& item = outline.items[at];
        // A line for something not read stays plain even if its setting has a pending bit.
        if (item.setting < 0 || item.notRead) continue;
        bool red = pending(item.setting, item.index);
        // A row's item can show further settings; each is asked under the same index, and the
        // first pending one ends the asking.
        for (int inside : SettingsShownIn(model.Model(), item.slot)) red = red || pending(inside, item.index);
        if (!red) continue;
        for (int up = static_cast<int>(at); up >= 0; up = outline.items[up].parent) outline.items[up].red = true;
    }
}

}  // namespace

wxString Outline::Text() const {
    wxString text;
    if (!items.empty()) AddText(*this, 0, 0, text);
    return text;
}

Outline BuildOutline(QuibModel& model) {
    Outline outline;
    OutlineSink sink(outline);
    TreeBuilder builder(model, sink, false);
    builder.EmptyTree();
    builder.AddRoot();
    builder.AddRows();
    builder.UpdateEditableItems();
    // Painting comes last because it needs the settings and parents of finished items.
    if (!builder.Traits().paintsPending) PaintFromMarks(outline, model);
    return outline;
}

}  // namespace tree
