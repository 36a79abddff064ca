/*
 * Converts between single-byte device texts and wxString by mapping each byte to the code point of
 * the same value. Reading goes through Latin1ToString, with the field and C-string variants first
 * working out the length; writing goes through Latin1ByteFor, which settles the '?' substitution
 * for both the string and the fixed-field writer.
 */
#include "device/Latin1.h"

#include <cstring>

wxString Latin1ToString(const void* bytes, std::size_t length) {
    if (!bytes || length == 0) return wxString();
    // Unsigned access matters: a plain char may be signed, and 0xE9 would then widen to a negative
    // value instead of U+00E9.
    const auto* p = static_cast<const unsigned char*>(bytes);
    std::wstring wide;
    wide.reserve(length);
    for (std::size_t i = 0; i < length; ++i) wide.push_back(static_cast<wchar_t>(p[i]));
    return wxString(wide);
}

wxString Latin1CStringToString(const char* text) {
    if (!text) return wxString();
    return Latin1ToString(text, std::strlen(text));
}

std::size_t Latin1FieldLength(const void* field, std::size_t width) {
    if (!field) return 0;
    const auto* p = static_cast<const unsigned char*>(field);
    std::size_t n = 0;
    while (n < width && p[n] != 0x00 && p[n] != 0xFF) ++n;
    return n;
}

wxString Latin1FieldToString(const void* field, std::size_t width) {
    return Latin1ToString(field, Latin1FieldLength(field, width));
}

std::uint8_t Latin1ByteFor(wxUniChar::value_type codePoint, bool* representable) {
    const bool fits = codePoint <= 0xFF;
    if (representable) *representable = fits;
    return fits ? static_cast<std::uint8_t>(codePoint) : static_cast<std::uint8_t>('?');
}

std::string StringToLatin1(const wxString& text, bool* allRepresentable) {
    std::string out;
    out.reserve(text.length());
    bool all = true;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        bool fits = true;
        // One byte is produced per character, so a replaced character does not shift those after
        // it.
        out.push_back(static_cast<char>(Latin1ByteFor((*it).GetValue(), &fits)));
        all = all && fits;
    }
    if (allRepresentable) *allRepresentable = all;
    return out;
}

bool TypedTextToLatin1(const wxString& typed, std::string& bytes) {
    // Cast to char so that it compares equal to the stored bytes whether char is signed or not.
    constexpr char kFillByte = static_cast<char>(0xFF);
    bool all = true;
    bytes = StringToLatin1(typed, &all);
    if (all && bytes.find(kFillByte) == std::string::npos) return true;
    bytes.clear();
    return false;
}

std::size_t StringToLatin1Field(const wxString& text, char* dest, std::size_t destSize,
                                bool* allRepresentable) {
    bool all = true;
    std::size_t n = 0;
    if (dest && destSize > 0) {
        // Stops at destSize - 1 characters, leaving room for the NUL. Characters past that point
        // are not examined, so they cannot clear the flag.
        for (wxString::const_iterator it = text.begin(); it != text.end() && n + 1 < destSize;
             ++it) {
            bool fits = true;
            dest[n++] = static_cast<char>(Latin1ByteFor((*it).GetValue(), &fits));
            all = all && fits;
        }
        dest[n] = '\0';
    }
    if (allRepresentable) *allRepresentable = all;
    return n;
}
