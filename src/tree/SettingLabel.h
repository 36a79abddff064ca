#pragma once
// What the settings tree of one device calls its settings and list entries,
// without their values: the text before " = " of the setting's own item, the
// caption of a list's group, the part name where the setting shows only as a
// part of another item, the caption of an entry. Windows that name settings to
// the user take them from here, so that they and the tree never differ.
//
// The tree judged is the device's as it is: its model, its hardware
// features, its firmware variant and version decide which items it has
// (every gate of the tree's rows is asked). What arrived so far does not:
// the windows name settings because they are missing, so every setting
// counts as present.
#include "device/SettingCatalogue.h"

#include <wx/string.h>

#include "codec/ModelId.h"

#include <array>
#include <map>
#include <utility>
#include <vector>

class QuibModel;

namespace tree {

class SettingLabels {
public:
    explicit SettingLabels(QuibModel& model);

    // The label of setting `id` in the device's tree; empty when the tree
    // does not show it. No two settings and entries share a label: where the
    // tree shows the same text for two, each goes by its text in the item
    // that holds it ("Motion sensitivity in GPS/GNSS"); a setting that shows
    // inside another's item goes by that item's text and what it is there
    // ("Assistance Numbers, texts"); the device name, the root's whole text,
    // says so.
    wxString Shown(int id) const;

    // True when `id` is a setting of the model (its packets carry it).
    bool IsSetting(int id) const;

    // The name of a setting of the model that the device's tree does not
    // show: the catalogue's name; where two such settings share it, with the
    // item that holds it in another device's tree of the model. Empty for
    // any other id, and for a setting the catalogue has no name for.
    wxString Unshown(int id) const;

    // What the device's tree calls entry `entry` of list `list` (24, 28, 58,
    // 59, 144, 156, 157, the UI keys 181, the mute button tones 187, by their
    // environment): the entry item's caption before its values ("Event 3",
    // "IP Servers EMG", "Function key 2"), or the list's label and the
    // entry's number where the item shows no more than the number ("White
    // List 3"). Empty for an entry the tree does not show, and for any other
    // list.
    wxString Entry(int list, int entry) const;

private:
    std::array<wxString, SettingCatalogue::kSettingCount> shown;
    std::array<wxString, SettingCatalogue::kSettingCount> unshown;
    std::array<bool, SettingCatalogue::kSettingCount> settings{};
    std::map<std::pair<int, int>, wxString> entries;
};

// The item text of function key `key` (from 0) before " = ": "Function key 1".
wxString FunctionKeyCaption(int key);

// The settings of `model` that have no item of their own but show inside the
// item of slot `slot` (a list's entries: the slot is the list's id): the
// environments' tones, the servers' backup numbers, the response headers.
std::vector<int> SettingsShownIn(ModelId model, int slot);

}  // namespace tree
