#pragma once
// Builds a model's settings tree from its settings image and marks: empties
// the tree, adds the root (the device name) and walks the row stretches in
// creation order, then sets the editable look, selects the root and, where
// the model limits voice calls, shows the voice-call notice.
//
// Nothing is cached: one build per read, write or file load.
#include "listdialogs/EntryLabels.h"
#include "tree/TreeRows.h"
#include "tree/TreeTraits.h"

#include <wx/treebase.h>

#include <cstdint>
#include <map>
#include <vector>

class QuibModel;

namespace tree {

class ItemSink;

// Which settings a builder's rows and gates count as present: those that
// arrived (a build), or every one (judging where the device's tree shows a
// setting whatever arrived so far: then only the model, the device's features,
// variant and firmware decide; such a builder builds nothing and needs no tree).
enum class Presence : std::uint8_t { AsArrived, EverySetting };

class TreeBuilder {
public:
    // A builder that builds nothing (it judges rows and gates).
    explicit TreeBuilder(QuibModel& model, Presence presence = Presence::AsArrived);
    // A builder into `sink`. The items' ids go to the model's slots
    // (rootItem, groupItems, settingItem) when `modelSlots`, which only the
    // settings window's tree may fill; else to slots of the builder's own.
    TreeBuilder(QuibModel& model, ItemSink& sink, bool modelSlots);

    QuibModel& Model() { return model; }
    const TreeTraits& Traits() const { return traits; }

    // The id kept in a slot (an empty id for kNoSlot or a slot out of range).
    wxTreeItemId& SlotRef(int slot);
    wxTreeItemId SlotItem(int slot);

    // A setting's value as a 32-bit working value (bits shift..shift+bits-1
    // when bits is not 0); 0 when the model has no such setting.
    std::uint32_t Value(int id, int shift = 0, int bits = 0) const;
    // The value a row shows.
    std::uint32_t RowValue(const TreeRow& row) const;
    // True when setting `id` counts as present (see Presence).
    bool IsPresent(int id) const;
    // True when setting `id` (a value, or any entry of a list) is not present
    // but a read named it as not arrived, or the window has not got it
    // (SettingMarks::IsEntryNotGot): the tree shows it as "not read" in
    // place of leaving it out. Never for a builder that counts every setting
    // as present, and never after a complete read.
    bool IsNotRead(int id) const;
    // True when entry `entry` of list `id` (entry 0 of a single setting) is
    // one the window has not got, though other entries of the list may be
    // present: the tree shows that entry as "not read".
    bool IsEntryNotRead(int id, int entry) const;
    // Walks rows (a sub-table a children hook adds).
    void AddRows(const TreeRow* rows, std::size_t count);

    // Appends an item under `parent`; bold.
    wxTreeItemId Append(const wxTreeItemId& parent, const wxString& text);
    // Appends a line that tells what the window has not got: `text` (or
    // "not read" alone), plain, in no slot and with no dialog, so that no
    // editor opens on it.
    wxTreeItemId AppendNotRead(const wxTreeItemId& parent, const wxString& text = wxString());
    // Appends entry `entry` of list `listId`, of the dialog kind `kind` (the
    // tree's item carries that dialog), labelled as the kind labels it, with
    // the entry's look: the entry's pending mark in the models that paint
    // pending items, plain bold in the others.
    wxTreeItemId AppendEntry(const wxTreeItemId& parent, EntryKind kind, int listId, int entry);
    // Notes in the sink that `item` shows a value of setting `id` (entry
    // `entry`; -1: its own value), from the row of slot `slot`.
    void NoteSetting(const wxTreeItemId& item, int id, int entry, int slot = -1);
    // The look of a setting or part item that follows `markId`.
    void ApplyMark(const wxTreeItemId& item, int markId, ModelMask markModels);

    // Walks the rows of all stretches.
    void AddRows();
    void AddRow(const TreeRow& row);

    // Whole steps (see Build).
    void EmptyTree();
    void AddRoot();
    void UpdateEditableItems();

private:
    wxString RowText(const TreeRow& row);
    // The text of a row's item whose value the window has not got:
    // "<name> = not read".
    wxString NotReadRowText(const TreeRow& row);
    wxString ValueText(const TreeRow& row) const;
    // The item the rows under `slot` hang on: the slot's item, or the "not
    // read" line a row of that slot became (which keeps no slot, so that no
    // editor opens on it, but still holds what the window got under it).
    wxTreeItemId ParentItem(int slot);
    // What an item whose lock waits for the settings `notGot` adds to its
    // text: " (locked until <name> is read)"; nothing for no setting.
    wxString LockReason(const std::vector<int>& notGot) const;

    // Bold, and painted when bit `entry` of the setting's pending word is set.
    void MarkEntry(const wxTreeItemId& item, int id, int entry);

    QuibModel& model;
    ItemSink* sink;
    const TreeTraits& traits;
    Presence presence;
    // The slots: the model's, or these.
    wxTreeItemId* rootSlot;
    wxTreeItemId* groupSlots;
    wxTreeItemId* settingSlots;
    wxTreeItemId ownRoot;
    wxTreeItemId ownGroups[kSosTextsGroup - kGeneralGroup];
    std::vector<wxTreeItemId> ownSettings;
    wxTreeItemId buildOnly[kSlotEnd - kSosTextsGroup];
    wxTreeItemId noSlot;
    std::map<int, wxTreeItemId> notReadLines;  // by the slot their row would have filled
};

// The text of entry `index` of the kind's list, as the tree labels it.
wxString EntryText(QuibModel& model, EntryKind kind, int index);

// The whole build of a model's tree (no tree: nothing). A build asked for
// while one runs (from the events processed in its closing step) runs once
// that build has ended.
void BuildSettingsTree(QuibModel& model);

// Paints every item of the model's tree afresh from the marks, without a
// rebuild: an item is painted when anything it shows (a setting, a part of
// one, a list entry) is pending, or when one of its children is painted; every
// other item takes the plain colour. The bold look stays as it is. For a tree
// whose rebuild paints nothing (the first family): after a write cut short,
// and after a rebuild that shows a loaded or imported file.
void RepaintPendingItems(QuibModel& model);

// While one lives, builds of the model's tree wait (a list-entry dialog runs
// its modal loop over an item of the tree); the last one to go runs the build
// that was asked for meanwhile.
class BuildDeferral {
public:
    explicit BuildDeferral(QuibModel& model);
    ~BuildDeferral();
    BuildDeferral(const BuildDeferral&) = delete;
    BuildDeferral& operator=(const BuildDeferral&) = delete;

private:
    QuibModel& model;
    bool owner;
};

// The model's own rule for the bold look of items whose editability depends
// on other settings; also run after every edit.
void UpdateEditableItems(QuibModel& model);

// The entries of "Internal RSLP Commands" (a children hook; qdm01 creates the
// group in another stretch than the other models).
void AddInternalCommands(TreeBuilder& b, const wxTreeItemId& group);

// Named gates the rows use.
bool HasGps(TreeBuilder& b);          // feature kind 0
bool HasManDownSensor(TreeBuilder& b);// feature kind 2
bool HasSrd(TreeBuilder& b);          // feature kind 3
bool HasWifiBle(TreeBuilder& b);      // feature kind 6
bool IsVariantA(TreeBuilder& b);
bool IsNotVariantS(TreeBuilder& b);
bool HasUiKeys(TreeBuilder& b);       // setting 181 present, or not read (the model has it)
bool LacksUiKeys(TreeBuilder& b);
bool HasManDownPreAlarmFirmware(TreeBuilder& b);  // firmware KR4B.01.065 or later

// Which list entries the device's tree shows, whatever the entries hold.
// The assistance numbers from the first: how many.
int AssistanceNumbersShown(TreeBuilder& b);
// Message server `slot` (the newer models keep the fourth, the device's own, out of the tree).
bool ShowsServerSlot(TreeBuilder& b, int slot);
// Environment profile `profile` (setting 157): true when the device has it
// (the newer models show it only once it arrived or was loaded, too).
bool DeviceHasProfile(TreeBuilder& b, int profile);

// Secrets (the PIN code, the GPRS and AGNSS passwords) show as eight
// asterisks in the tree, also after an edit, and are typed into hidden fields.
bool IsMaskedSetting(int id);
wxString MaskedText(const wxString& text);  // "********", or nothing for an empty text

}  // namespace tree
