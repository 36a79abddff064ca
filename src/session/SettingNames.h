#pragma once
// Settings named to the user as the device's tree names them: the item's
// label with the setting number after it, "Event start delay (29)".
#include "device/SkippedElement.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>
#include <vector>

class qdm_device;

// The label the device's tree gives setting `id` and its number in brackets
// (tree/SettingLabel.h: the tree of this device, its features, variant and
// firmware as they are; no two settings share a label). A setting of the
// model that the device's tree does not show goes by the catalogue's name and
// says so: "Heartbeat interval, not shown in the tree (55)"; a number that is
// no setting of the model says that: "Number 147, no setting of this model".
wxString NamedSetting(qdm_device& model, int id);

// True when `id` is a setting of the model: its packets carry it.
bool IsSettingOfModel(qdm_device& model, int id);

// Every id of `ids`, named, in order.
wxArrayString NamedSettings(qdm_device& model, const std::vector<std::uint8_t>& ids);

// Every element of the model's settings file in `elements`, named by the
// setting it stands for (an element that stands for none keeps its own
// name; one that nothing names, its own name and the number), an element
// that gives one entry of a list by that entry as the device's tree names it
// ("Event 3 (24)"), or, for an entry the tree does not show, by its list and
// number with a note saying so ("IP Servers, entry 4, not shown in the tree
// (156)"), in order, each name once. A value that elements give in parts
// (the tones) goes by its setting, as NamedSetting names it.
wxArrayString NamedFileElements(qdm_device& model, const std::vector<SkippedElement>& elements);
