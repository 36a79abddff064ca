#pragma once
// Settings named to the user as the tree names them: the item's label with
// the setting number after it, "Event start delay (29)".
#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>
#include <string>
#include <vector>

class qdm_device;

// The tree's label of setting `id` and its number in brackets; the number
// alone for a setting the tree has no label for.
wxString NamedSetting(const qdm_device& model, int id);

// Every id of `ids`, named, in order.
wxArrayString NamedSettings(const qdm_device& model, const std::vector<std::uint8_t>& ids);

// Every element of the model's settings file in `elements`, named by the
// setting it stands for (an element that stands for none keeps its own
// name; one the tree has no label for, its own name and the number), in
// order, each name once.
wxArrayString NamedFileElements(const qdm_device& model, const std::vector<std::string>& elements);
