/*
 * Reads numbers and texts from a settings image; both number readers pass through the same bit
 * cut.
 */
#include "tree/SettingValues.h"

#include "codec/FieldAccess.h"
#include "codec/SettingsImage.h"

namespace tree {
namespace {

// Shift 4 with 3 bits turns 0xB5 into 0xB, then 3.
std::uint32_t BitsOf(std::uint32_t v, int shift, int bits) {
    if (shift > 0 && shift < 32) v >>= shift;
    if (bits > 0 && bits < 32) v &= (1u << bits) - 1u;
    return v;
}

}  // namespace

std::uint32_t SettingValue(const SettingsImage& image, int id, int shift, int bits) {
    return BitsOf(image.Number(id), shift, bits);
}

std::uint32_t FieldValue(const SettingsImage& image, int id, int offset, int size, int shift, int bits) {
    // Checked before the casts below, which would wrap id 256 to 0 and read another setting.
    if (id < 0 || id > 255 || offset < 0 || offset > 255 || size < 1 || size > 4) return 0;
    const RecordField field{static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(offset),
                            static_cast<std::uint8_t>(size)};
    return BitsOf(image.Number(field), shift, bits);
}

wxString SettingText(const SettingsImage& image, int id) { return image.Text(id); }

}  // namespace tree
