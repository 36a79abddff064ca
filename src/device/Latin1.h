#pragma once
// The one ISO-8859-1 codec for device texts. Every text the device stores or
// sends (names, numbers, firmware strings, passwords) is one byte per
// character; these helpers turn such bytes into wxString and back without ever
// going through the locale's narrow conversion (UTF-8 here, which would turn
// bytes 0x80..0xFF into an empty string).
#include <cstddef>
#include <cstdint>
#include <string>

#include <wx/string.h>

// Exactly `length` bytes, one character each (byte b becomes U+00bb).
// NUL bytes are kept as characters; use Latin1FieldToString for text fields.
wxString Latin1ToString(const void* bytes, std::size_t length);

// A NUL-terminated narrow text (null pointer: empty text).
wxString Latin1CStringToString(const char* text);

// Length of the text held in a fixed field: it ends at the field's width, at
// its first NUL or at its first 0xFF, whichever comes first.
std::size_t Latin1FieldLength(const void* field, std::size_t width);

// The text held in a fixed field (see Latin1FieldLength). Never reads past
// `width` bytes, so fields filled to their width without a terminator are safe.
wxString Latin1FieldToString(const void* field, std::size_t width);

// wxString to bytes. A character above U+00FF has no ISO-8859-1 byte and
// becomes '?'; *allRepresentable (when given) tells whether that happened.
std::string StringToLatin1(const wxString& text, bool* allRepresentable = nullptr);

// A text typed for the device, as the bytes it is stored as. False (and
// `bytes` emptied) when the device cannot store it: a character has no
// ISO-8859-1 byte, or is U+00FF (byte 0xFF). The device pads its texts with
// 0xFF and every text is read up to the first one, so a stored 0xFF would
// silently end the text there. Every place where the user types a device
// text decides through this.
bool TypedTextToLatin1(const wxString& typed, std::string& bytes);

// The ISO-8859-1 byte for one character, '?' when there is none.
std::uint8_t Latin1ByteFor(wxUniChar::value_type codePoint, bool* representable = nullptr);

// Writes at most destSize - 1 bytes of `text` (converted as StringToLatin1)
// into `dest` and terminates it with a NUL. Returns the number of text bytes
// written. destSize 0 writes nothing. *allRepresentable reports '?'
// substitutions; text cut at the field's end still counts as representable.
std::size_t StringToLatin1Field(const wxString& text, char* dest, std::size_t destSize,
                                bool* allRepresentable = nullptr);
