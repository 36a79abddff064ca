#pragma once
// Field access by setting id: the one way the codec, the tree, the editors
// and the settings files read and write the fields of a settings image. The
// accessors themselves are members of SettingsImage (SettingsImage.h); this
// header holds what they share with code that edits records in place.
//
// Kinds of field (FieldKindOf):
//  - Number: a field of 1, 2 or 4 bytes, stored low byte first whatever order
//    it travels in, read and written as an unsigned 32-bit working value
//    (8-bit flags, choices, bit-field bytes and counts included). Signed
//    values (the time-zone offset) are the caller's to convert.
//  - Text: ISO-8859-1 bytes, ended by the field's width, a NUL or 0xFF; read
//    and written only through the one ISO-8859-1 codec (device/Latin1.h).
//    A text keeps room for its NUL (at most width - 1 bytes) unless the
//    setting may be full without one (PIN code 4, setting 32, setting 196).
//  - Bytes: raw bytes of fixed width (the IPv4 addresses 52 and 53); the PIN
//    code and the file-server texts 151, 153, 154 are both Text and Bytes.
//  - Record: a structured field (Records.h) reached with SettingsImage::Record
//    and, for settings 164 and 170, by named RecordField.
//  - List: entries reached with SettingsImage::Entry.
#include <cstddef>
#include <cstdint>

#include <wx/string.h>

#include "codec/Records.h"

enum class FieldKind : std::uint8_t { None, Number, Text, Bytes, Record, List };

// A number inside a record setting: its setting id, byte offset and width.
struct RecordField {
    std::uint8_t id;
    std::uint8_t offset;
    std::uint8_t width;  // 1, 2 or 4
};

// The numbers of the display record (164) and the economy record (170) by name.
namespace fields {
constexpr RecordField kDisplayOnTime{164, offsetof(DisplaySettings, display_on_time), 4};
constexpr RecordField kDisplayShow{164, offsetof(DisplaySettings, show), 1};  // low nibble clock, high date
constexpr RecordField kClockShowTime{164, offsetof(DisplaySettings, clock_show_time), 4};
constexpr RecordField kTimeOffset{164, offsetof(DisplaySettings, time_offset), 4};  // signed seconds
constexpr RecordField kTimezone{164, offsetof(DisplaySettings, timezone), 2};
constexpr RecordField kClockContrast{164, offsetof(DisplaySettings, clock_contrast), 1};
constexpr RecordField kOrientation{164, offsetof(DisplaySettings, orientation), 1};
constexpr RecordField kDaylightSaving{164, offsetof(DisplaySettings, dst), 1};
constexpr RecordField kEconomyEnabled{170, offsetof(RealtimeEconomyMode, enabled), 1};
constexpr RecordField kEconomyParam1{170, offsetof(RealtimeEconomyMode, param1), 4};
constexpr RecordField kEconomyParam2{170, offsetof(RealtimeEconomyMode, param2), 4};
constexpr RecordField kEconomyParam3{170, offsetof(RealtimeEconomyMode, param3), 4};
}  // namespace fields

// Reads a number of `width` (1, 2 or 4) bytes stored low byte first; 0 for
// any other width.
std::uint32_t ReadStoredNumber(const std::uint8_t* field, std::size_t width);
// Writes `value` cut to `width` (1, 2 or 4) bytes, low byte first; other
// widths write nothing.
void WriteStoredNumber(std::uint8_t* field, std::size_t width, std::uint32_t value);

// Stores `text` into a text field of `width` bytes (a setting's field or a
// text inside a record): its ISO-8859-1 bytes, then NUL bytes up to the
// width. At most width - 1 bytes fit, or `width` when `mayBeFull`. False,
// and the field unchanged, when the text has a character outside ISO-8859-1,
// holds a NUL character, or is longer than that.
bool StoreLatin1Text(void* field, std::size_t width, const wxString& text, bool mayBeFull = false);
