#pragma once
// How the tree reads settings out of a settings image: a number as a 32-bit
// working value (optionally a run of its bits) and a text field as text.
#include <cstdint>

#include <wx/string.h>

class SettingsImage;

namespace tree {

// Bits shift..shift+bits-1 of the setting's value (all of it when bits is 0);
// 0 when the model has no such setting.
std::uint32_t SettingValue(const SettingsImage& image, int id, int shift = 0, int bits = 0);
// Bits of the `size` bytes (1 to 4, low byte first) at `offset` of the
// setting's field; 0 when the field does not hold them.
std::uint32_t FieldValue(const SettingsImage& image, int id, int offset, int size, int shift = 0, int bits = 0);
// The setting's text (ends at the field's width, a NUL or 0xFF).
wxString SettingText(const SettingsImage& image, int id);

}  // namespace tree
