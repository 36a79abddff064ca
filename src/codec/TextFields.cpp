/*
 * Moves texts between packet bytes and image fields, bounding each copy by the field's width. The
 * two Copy functions fill a field from a packet and treat a null source as zero arrived bytes,
 * which leaves an empty text. The Put functions go the other way, measuring the text with
 * Latin1FieldLength before copying it.
 */
#include "codec/TextFields.h"

#include <algorithm>
#include <cstring>

#include "device/DeviceIdentity.h"
#include "device/Latin1.h"

namespace codec {

void CopyTerminatedField(std::uint8_t* dest, const std::uint8_t* src, std::size_t width,
                         std::size_t available) {
    if (!dest || width == 0) return;
    const std::size_t arrived = src ? std::min(width, available) : 0;
    for (std::size_t i = 0; i < width; ++i) {
        // The arrival test comes first so that src is not read past its end: with width 16 and 5
        // bytes arrived, dest[5] becomes the NUL.
        if (i >= arrived || src[i] == 0x00 || src[i] == 0xFF) {
            dest[i] = 0x00;
            return;
        }
        dest[i] = src[i];
    }
}

void CopyUnchangedField(std::uint8_t* dest, const std::uint8_t* src, std::size_t width,
                        std::size_t available) {
    if (!dest || width == 0) return;
    const std::size_t arrived = src ? std::min(width, available) : 0;
    if (arrived) std::memcpy(dest, src, arrived);
    if (arrived < width) dest[arrived] = 0x00;
}

void PutPaddedText(std::uint8_t* out, const std::uint8_t* field, std::size_t width, std::size_t carried) {
    // CopyPaddedField reads its text up to a NUL; give it the text as the
    // image holds it, ended at its first 0xFF too.
    char text[256];
    const std::size_t n = std::min({Latin1FieldLength(field, width), carried, sizeof text - 1});
    std::memcpy(text, field, n);
    text[n] = '\0';
    CopyPaddedField(out, text, width);
}

void EndTextAt(std::uint8_t* text, std::size_t width, std::size_t kept) {
    if (text && kept < width && Latin1FieldLength(text, width) > kept) text[kept] = 0x00;
}

void PutNulFilledText(std::uint8_t* out, std::size_t sendWidth, const std::uint8_t* field,
                      std::size_t fieldWidth) {
    // A text of sendWidth bytes or more fills out completely, with no NUL after it.
    const std::size_t n = std::min(Latin1FieldLength(field, fieldWidth), sendWidth);
    std::memcpy(out, field, n);
}

}  // namespace codec
