#pragma once
// Settings named to the user as the tree names them: the item's label with
// the setting number after it, "Event start delay (29)".
#include "device/SkippedElement.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>
#include <vector>

class qdm_device;

// The tree's label of setting `id` and its number in brackets. A setting the
// model's tree does not show goes by the catalogue's name and says so:
// "Heartbeat interval, not shown in the tree (55)"; one that nothing names
// is its number alone.
wxString NamedSetting(const qdm_device& model, int id);

// Every id of `ids`, named, in order.
wxArrayString NamedSettings(const qdm_device& model, const std::vector<std::uint8_t>& ids);

// Every element of the model's settings file in `elements`, named by the
// setting it stands for (an element that stands for none keeps its own
// name; one that nothing names, its own name and the number), an element
// that gives one entry of a list by that entry as the tree names it
// ("Event 3 (24)"), in order, each name once.
wxArrayString NamedFileElements(const qdm_device& model, const std::vector<SkippedElement>& elements);
