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

// A part of a bit-field byte: `width` bits from bit `shift` of the setting's
// byte (of a record setting: of its byte at `offset`). Each part is written
// here once; the codec's bit rows, the tree's and the editors' part items and
// the settings files' part attributes take its place from here.
struct BitField {
    std::uint8_t id;
    std::uint8_t shift;
    std::uint8_t width;
    std::uint8_t offset;
};

namespace fields {
// Status messages (14).
constexpr BitField kStatusManDown{14, 0, 1, 0};
constexpr BitField kStatusPowerOff{14, 1, 1, 0};
constexpr BitField kStatusPowerOn{14, 2, 1, 0};
constexpr BitField kStatusUndocked{14, 3, 1, 0};
constexpr BitField kStatusDocked{14, 4, 1, 0};
constexpr BitField kStatusLowBattery{14, 5, 2, 0};
constexpr BitField kStatusPreAlarm{14, 7, 1, 0};  // second family
// RSLP settings (34).
constexpr BitField kRslpResending{34, 0, 1, 0};
constexpr BitField kRslpGoogleFormat{34, 1, 1, 0};
// Amber alert (131).
constexpr BitField kAmberAck{131, 0, 1, 0};
constexpr BitField kAmberNumberType{131, 1, 1, 0};
constexpr BitField kAmberMode{131, 2, 4, 0};
// Beacon location (133); the byte travels whole.
constexpr BitField kBeaconLocation{133, 0, 1, 0};
constexpr BitField kBeaconTag{133, 1, 1, 0};
// Generic vibra mode (145, qdm01).
constexpr BitField kGenericVibra{145, 0, 1, 0};
constexpr BitField kGenericLight{145, 1, 1, 0};
// Self-test (146).
constexpr BitField kSelfTestEnable{146, 0, 1, 0};
constexpr BitField kSelfTestWaitAck{146, 1, 1, 0};
constexpr BitField kSelfTestPowerOffDocking{146, 2, 1, 0};
// Charging station actions (162).
constexpr BitField kChargerTurnOff{162, 0, 1, 0};
constexpr BitField kChargerTurnOn{162, 1, 1, 0};
// The clock and date formats in the show byte of the display record (164).
constexpr BitField kClockFormat{164, 0, 4, offsetof(DisplaySettings, show)};
constexpr BitField kDateFormat{164, 4, 4, offsetof(DisplaySettings, show)};
}  // namespace fields

// The bit number of a one-bit mask (a record's flag constant).
constexpr std::uint8_t BitOf(std::uint8_t mask) {
    std::uint8_t bit = 0;
    while (mask > 1) {
        mask = static_cast<std::uint8_t>(mask >> 1);
        ++bit;
    }
    return bit;
}

// Reads a number of `width` (1, 2 or 4) bytes stored low byte first; 0 for
// any other width.
std::uint32_t ReadStoredNumber(const std::uint8_t* field, std::size_t width);
// Writes `value` cut to `width` (1, 2 or 4) bytes, low byte first; other
// widths write nothing.
void WriteStoredNumber(std::uint8_t* field, std::size_t width, std::uint32_t value);

// Stores `text` into a text field of `width` bytes (a setting's field or a
// text inside a record): its ISO-8859-1 bytes, then NUL bytes up to the
// width. At most width - 1 bytes fit, or `width` when `mayBeFull`. False,
// and the field unchanged, when the text has a character the device cannot
// store (TypedTextToLatin1), holds a NUL character, or is longer than that.
bool StoreLatin1Text(void* field, std::size_t width, const wxString& text, bool mayBeFull = false);
