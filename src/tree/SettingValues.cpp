#include "tree/SettingValues.h"

#include "models/codec/ByteOrder.h"
#include "models/codec/SettingsImage.h"

namespace tree {

std::uint32_t SettingValue(const SettingsImage& image, int id, int shift, int bits) {
    const std::uint8_t* field = image.Field(id);
    const std::size_t width = image.FieldSize(id);
    std::uint32_t v = 0;
    if (!field || width == 0) return 0;
    if (width >= 4)
        v = bytes::GetLE32(field);
    else if (width >= 2)
        v = bytes::GetLE16(field);
    else
        v = field[0];
    if (bits <= 0 || bits >= 32) return shift > 0 && shift < 32 ? v >> shift : v;
    return (v >> shift) & ((1u << bits) - 1u);
}

std::uint32_t FieldValue(const SettingsImage& image, int id, int offset, int size, int shift, int bits) {
    const std::uint8_t* field = image.Field(id);
    if (!field || offset < 0 || size < 1 || size > 4 ||
        static_cast<std::size_t>(offset + size) > image.FieldSize(id))
        return 0;
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | field[offset + i];
    if (bits <= 0 || bits >= 32) return shift > 0 && shift < 32 ? v >> shift : v;
    return (v >> shift) & ((1u << bits) - 1u);
}

wxString SettingText(const SettingsImage& image, int id) { return image.Text(id); }

}  // namespace tree
