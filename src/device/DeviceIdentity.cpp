/*
 * Turns the raw bytes a device reports into texts and answers, and converts between its byte
 * fields and the user interface's strings. SplitIdentityString fills the version text that the
 * variant tests and IsFirmwareAtLeast read afterwards. After the constructor zeroes them,
 * hardwareCode and moduleInfo are only read here: FormatModuleId needs both, the GPS text needs
 * hardwareCode. ShowInfoText keeps its field before display, so ShowInfoTextAgain can rebuild the
 * label from kept state alone once the hardware code is there. The free functions after the class
 * methods hold no state.
 */
#include "device/DeviceIdentity.h"

#include <algorithm>
#include <cstring>

#include <wx/intl.h>

#include "device/Latin1.h"

namespace {

// Feature bits per hardware-code character 5. The first row's key is two 0xFF
// bytes (a hardware code that was never programmed).
struct FeatureRow {
    // Only key[1] is compared in a lookup. It differs in every row, so the order of the rows does
    // not matter.
    std::uint8_t key[2];
    std::uint8_t bits;
};
constexpr FeatureRow kHardwareFeatureTable[30] = {
    {{0xFF, 0xFF}, 0x1F}, {{'0', '1'}, 0x15}, {{'0', '2'}, 0x17}, {{'0', '3'}, 0x14},
    {{'0', '4'}, 0x16},   {{'0', '5'}, 0x17}, {{'0', '6'}, 0x1F}, {{'0', '7'}, 0x17},
    {{'0', '8'}, 0x9F},   {{'0', '9'}, 0x1D}, {{'0', 'A'}, 0x14}, {{'0', 'B'}, 0x1C},
    {{'0', 'C'}, 0x1D},   {{'0', 'D'}, 0x15}, {{'0', 'E'}, 0x15}, {{'0', 'F'}, 0x17},
    {{'0', 'G'}, 0x14},   {{'0', 'H'}, 0x16}, {{'0', 'I'}, 0x17}, {{'0', 'J'}, 0x1F},
    {{'0', 'K'}, 0x1D},   {{'0', 'L'}, 0x14}, {{'0', 'M'}, 0x1C}, {{'0', 'N'}, 0x1D},
    {{'0', 'O'}, 0x15},   {{'0', 'P'}, 0x15}, {{'0', 'Q'}, 0x07}, {{'0', 'R'}, 0x0F},
    {{'0', 'S'}, 0x1E},   {{'0', 'T'}, 0x8F},
};

// Hardware-code characters 5 that name a device with a radio module.
constexpr char kModuleHardware[] = "89MN6RSTBCJK";

// Character i of a text bounded by `size` bytes; 0 beyond its end.
char CharAt(const char* text, std::size_t size, std::size_t i) {
    // Walks from the start instead of testing only position i, because a NUL before i ends the
    // text and the bytes behind it must not count.
    for (std::size_t k = 0; k <= i; ++k) {
        if (k >= size || text[k] == '\0') return '\0';
    }
    return text[i];
}

// Decimal number of at most `digits` characters starting at `pos`, ending at
// the first non-digit; 0 when there is none.
int NumberAt(const char* text, std::size_t size, std::size_t pos, std::size_t digits) {
    // "045" gives 45 and "04A" gives 4. Callers ask for at most three digits, so the value cannot
    // overflow.
    int value = 0;
    for (std::size_t k = 0; k < digits; ++k) {
        const char c = CharAt(text, size, pos + k);
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Index 3 of "KR4B.01.045.0000" is 'B'. An empty or shorter version yields NUL there, which equals
// none of the letters asked for.
bool VariantIs(const char (&version)[DeviceIdentity::kFirmwareChars + 1], char letter) {
    return CharAt(version, sizeof version, 3) == letter;
}

}  // namespace

// The arrays have no initialisers in the class, so they must be cleared here: HardwareCodeKnown
// and IsFirmwareAtLeast take a zero first byte to mean that nothing has arrived.
DeviceIdentity::DeviceIdentity() {
    std::memset(productCode, 0, sizeof productCode);
    std::memset(firmwareVersion, 0, sizeof firmwareVersion);
    std::memset(revisionText, 0, sizeof revisionText);
    std::memset(hardwareCode, 0, sizeof hardwareCode);
    std::memset(&moduleInfo, 0, sizeof moduleInfo);
}

bool DeviceIdentity::SplitIdentityString(const std::uint8_t* packet, int length) {
    // Split into scratch buffers and only then commit, so that a failed split
    // never leaves half a product code or an unterminated version behind.
    char product[sizeof productCode] = {};
    char version[sizeof firmwareVersion] = {};
    // Cleared ahead of the argument check, so even a null or one-byte packet wipes the texts of an
    // earlier split.
    std::memset(productCode, 0, sizeof productCode);
    std::memset(firmwareVersion, 0, sizeof firmwareVersion);
    if (!packet || length <= 1) return false;

    const int limit = std::min(length, kIdentityScanLimit);
    int field = 0;
    std::size_t count = 0;
    for (int pos = 1; pos < limit; ++pos) {
        // Tested before the next byte is read, which is why the fifth NUL alone is not enough: if
        // it is the last byte scanned, the loop ends and the split fails.
        if (field == 5) {
            std::memcpy(productCode, product, sizeof productCode);
            std::memcpy(firmwareVersion, version, sizeof firmwareVersion);
            return true;
        }
        const std::uint8_t byte = packet[pos];
        if (byte == 0) {
            ++field;
            count = 0;
            continue;
        }
        // Fields 1 to 3 are skipped, with no limit on their length except the scan limit. The
        // scratch buffers start zeroed and are one byte longer than the count allowed, so the
        // texts need no explicit terminator.
        if (field == 0) {
            if (count >= kProductCodeChars) return false;
            product[count++] = static_cast<char>(byte);
        } else if (field == 4) {
            if (count >= kFirmwareChars) return false;
            version[count++] = static_cast<char>(byte);
        }
    }
    return false;
}

wxString DeviceIdentity::GetProductCode() const {
    return Latin1FieldToString(productCode, kProductCodeChars);
}

bool DeviceIdentity::IsVariantN() const { return VariantIs(firmwareVersion, 'N'); }
bool DeviceIdentity::IsVariantE() const { return VariantIs(firmwareVersion, 'E'); }
bool DeviceIdentity::IsVariantA() const { return VariantIs(firmwareVersion, 'A'); }
bool DeviceIdentity::IsVariantS() const { return VariantIs(firmwareVersion, 'S'); }

// Against a reference of 01.050, a device with 01.045 fails on the minor number (45 < 50), while
// 02.001 passes on the major number alone. Equal versions pass.
bool DeviceIdentity::IsFirmwareAtLeast(const char* reference) const {
    if (!reference || firmwareVersion[0] == '\0') return false;
    const std::size_t ownSize = sizeof firmwareVersion;
    // Includes the terminating NUL, so reading a short reference ends inside its own storage.
    const std::size_t refSize = std::strlen(reference) + 1;
    const int deviceMajor = NumberAt(firmwareVersion, ownSize, 5, 2);
    const int referenceMajor = NumberAt(reference, refSize, 5, 2);
    if (deviceMajor != referenceMajor) return deviceMajor > referenceMajor;
    return NumberAt(firmwareVersion, ownSize, 8, 3) >= NumberAt(reference, refSize, 8, 3);
}

std::uint8_t DeviceIdentity::FeatureMaskForHardware(const std::uint8_t* codePair) {
    if (!codePair) return 0;
    for (const FeatureRow& row : kHardwareFeatureTable) {
        // The first character of the pair is ignored: "0K" and "1K" both give 0x1D.
        if (row.key[1] == codePair[1]) return row.bits;
    }
    return 0;
}

bool DeviceIdentity::FormatModuleId(wxString& output) const {
    const char c5 = static_cast<char>(hardwareCode[5]);
    // The NUL test must come first, since strchr also finds the terminator of its list and would
    // accept an unset hardware code. From here on the result is true, even when the text only says
    // that the module is unknown.
    if (c5 == '\0' || !std::strchr(kModuleHardware, c5)) return false;

    const wxString tag = Latin1FieldToString(moduleInfo.moduleTag, sizeof moduleInfo.moduleTag);
    // The version may fill all seven bytes without a NUL, so its length is bounded by the field.
    const std::size_t versionLength =
        strnlen(moduleInfo.moduleVersion, sizeof moduleInfo.moduleVersion);
    const wxString version = Latin1ToString(moduleInfo.moduleVersion, versionLength);
    const std::uint8_t c10 = hardwareCode[10];

    // An unsigned comparison: letters and bytes of 0x80 and above take this branch too, while
    // codes below '0', including 0, end in the last one.
    if (c10 > '1') {
        // The version right-aligned in at least six characters.
        const wxString padded = wxString(' ', version.length() < 6 ? 6 - version.length() : 0) +
                                version;
        const char kind = versionLength > 2 ? moduleInfo.moduleVersion[2] : '\0';
        if (kind == '.') {
            // "01.045" becomes "VM8R.01.045.0000".
            output = "VM8R." + padded + ".0000";
        } else if (kind == 'O' || kind == 'A') {
            // "01O045" carries the major and minor number around a letter;
            // the letter's place becomes the point between them.
            wxString text = (kind == 'O' ? "VM8O." : "VM8R.") + padded +
                            (kind == 'O' ? ".0000" : ".0001");
            // Index 7 is the third character after the five-character prefix, so
            // "VM8O.01O045.0000" becomes "VM8O.01.045.0000".
            text[7] = '.';
            output = text;
        } else {
            output = "VM8?.??.???.0000";
        }
    } else if (c10 == '0') {
        output = tag == "KELV" ? tag + "." + version : wxString("KELV.1.0.0");
    } else if (c10 == '1') {
        output = _("Undefined version");
    } else {
        output = _("Unknown module");
    }
    return true;
}

void DeviceIdentity::ShowInfoText(const std::uint8_t* field, std::size_t available) {
    // A null field counts as zero bytes but is still recorded as known, so the label then shows
    // "-". The clamp keeps the copy within gpsField.
    const std::size_t width = field ? std::min(available, kInfoFieldBytes) : 0;
    if (width > 0) std::memcpy(gpsField, field, width);
    gpsFieldLength = width;
    gpsFieldKnown = true;
    ShowInfoTextAgain();
}

void DeviceIdentity::ShowInfoTextAgain() {
    if (!gpsFieldKnown) return;
    wxString text = "-";
    // Checked before the hardware code: a field without content shows "-" even while the features
    // are still unknown. The same "-" remains when the code is known but HasFeature(0) is false.
    if (gpsFieldLength > 0 && gpsField[0] != 0xFF) {
        if (!HardwareCodeKnown())
            text = _("N/A");
        else if (HasFeature(0))
            text = Latin1FieldToString(gpsField, gpsFieldLength);
    }
    if (infoSink) infoSink->SetInfoText(InfoLabel::GpsFirmware, text);
}

wxString DeviceIdentity::CondenseVersionText(const std::uint8_t* code) {
    if (!code) return wxString();
    // The highest index is 23, so the caller must supply 24 bytes unless a picked position holds a
    // NUL earlier. A NUL at a skipped position, such as 6 to 13, does not end the text.
    static constexpr int kPicked[] = {0, 1, 2, 3, 4, 5, 14, 15, 18, 19, 20, 21, 22, 23};
    char text[sizeof kPicked / sizeof kPicked[0]];
    std::size_t n = 0;
    for (int index : kPicked) {
        if (code[index] == 0) break;
        text[n++] = static_cast<char>(code[index]);
    }
    return Latin1ToString(text, n);
}

wxString DeviceIdentity::StoreRevisionText(const std::uint8_t* field, std::size_t available) {
    // At most 25 characters; the 26th byte is always the end.
    const std::size_t width = std::min<std::size_t>(available, kRevisionChars - 1);
    std::size_t length = 0;
    if (field) {
        while (length < width && field[length] != 0) ++length;
    }
    wxString text = Latin1ToString(field, length);
    // The replacement is shorter than the word, so the result always fits revisionText:
    // "REVISIONA12" shrinks from 11 characters to 7, "Rev A12".
    text.Replace("REVISION", "Rev ");
    std::memset(revisionText, 0, sizeof revisionText);
    StringToLatin1Field(text, revisionText, sizeof revisionText);
    return text;
}

void DeviceIdentity::PostRecordEvent(const WifiApRecord& record) {
    if (!scanResultWindow) return;
    // A cross-cast: it succeeds only if the window's actual class also derives from
    // WifiApReceiver, and gives null otherwise.
    if (auto* receiver = dynamic_cast<WifiApReceiver*>(scanResultWindow)) {
        receiver->PostApRecord(record);
    } else {
        QueueWifiApRecord(scanResultWindow, record);
    }
}

// --- text and value helpers ---

void CopyPaddedField(std::uint8_t* field, const char* text, std::size_t width) {
    if (!field) return;
    std::size_t n = 0;
    if (text) {
        while (n < width && text[n] != '\0') {
            field[n] = static_cast<std::uint8_t>(text[n]);
            ++n;
        }
    }
    // With width 6, "AB" becomes 41 42 00 FF FF FF. A text of six characters fills the field and
    // gets no NUL, so readers must bound it by the width.
    if (n < width) field[n++] = 0x00;
    if (n < width) std::memset(field + n, 0xFF, width - n);
}

bool CopyFieldUntilFF(std::uint8_t* dest, const std::uint8_t* field, std::size_t width) {
    // All bytes count as present, so only a null field can reach the cut-short case.
    return CopyFieldUntilFF(dest, field, width, width);
}

bool CopyFieldUntilFF(std::uint8_t* dest, const std::uint8_t* field, std::size_t width,
                      std::size_t available) {
    if (!dest) return false;
    if (!field) available = 0;
    const std::size_t present = std::min(width, available);
    for (std::size_t i = 0; i < present; ++i) {
        if (field[i] == 0xFF) {
            dest[i] = 0x00;
            return true;
        }
        dest[i] = field[i];
    }
    // With width 4 and two bytes 31 32 available, dest gets 31 32 00 and its fourth byte stays as
    // it was.
    if (present < width) {
        // The field was cut short: its end counts as a 0xFF.
        dest[present] = 0x00;
        return true;
    }
    return false;
}

namespace {

// One UTF-16 text as wxString: a surrogate pair (a character beyond U+FFFF)
// becomes one character, which NarrowCopy then replaces by '?'.
wxString FromUtf16(const std::u16string& text) {
    std::wstring wide;
    wide.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // The length test keeps a high surrogate at the very end from reading past the text; an
        // unpaired one passes through unchanged. D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
        // 0x1F600.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        wide.push_back(static_cast<wchar_t>(c));
    }
    return wxString(wide);
}

}  // namespace

bool NarrowCopyN(char* dest, std::size_t destSize, const wxString& text, std::size_t n) {
    // n characters and the NUL, never more than the destination holds.
    const std::size_t room = n < destSize ? n + 1 : destSize;
    bool all = true;
    StringToLatin1Field(text, dest, room, &all);
    return all;
}

bool NarrowCopy(char* dest, std::size_t destSize, const wxString& text) {
    return NarrowCopyN(dest, destSize, text, destSize);
}

bool NarrowCopy(char* dest, std::size_t destSize, const std::u16string& text) {
    return NarrowCopy(dest, destSize, FromUtf16(text));
}

bool NarrowCopyN(char* dest, std::size_t destSize, const std::u16string& text, std::size_t n) {
    return NarrowCopyN(dest, destSize, FromUtf16(text), n);
}

std::size_t CopyToWide(wchar_t* dest, std::size_t destSize, const std::uint8_t* text,
                       std::size_t n) {
    if (!dest || destSize == 0) return 0;
    std::size_t count = 0;
    if (text) {
        // Both bounds are tested before the byte is read, and the + 1 reserves the terminator's
        // place.
        while (count < n && count + 1 < destSize && text[count] != 0) {
            dest[count] = static_cast<wchar_t>(text[count]);   // ISO-8859-1
            ++count;
        }
    }
    dest[count] = L'\0';
    return count;
}

wxString FormatIpAddress(const std::uint8_t* bytes) {
    if (!bytes) return "0.0.0.0";
    return wxString::Format("%u.%u.%u.%u", unsigned(bytes[0]), unsigned(bytes[1]),
                            unsigned(bytes[2]), unsigned(bytes[3]));
}

bool IsValidPinCode(const char* text) {
    if (!text) return false;
    const std::size_t length = std::strlen(text);
    if (length == 0) return true;
    if (length != 4) return false;
    return std::all_of(text, text + 4, [](char c) { return c >= '0' && c <= '9'; });
}

bool IsValidPinCode(const wxString& text) {
    if (text.empty()) return true;
    if (text.length() != 4) return false;
    // The length is already known to be four here; digits of other scripts fail the range test.
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        const auto c = (*it).GetValue();
        if (c < '0' || c > '9') return false;
    }
    return true;
}

int FindBytes(const std::uint8_t* data, std::size_t dataSize, const std::uint8_t* pattern,
              std::size_t length, int positions) {
    // Rejecting a pattern longer than the data keeps the unsigned subtraction below from wrapping.
    // An empty pattern matches at position 0.
    if (!data || (!pattern && length > 0) || positions <= 0 || length > dataSize) return -1;
    const std::size_t lastStart = dataSize - length;   // last position whose bytes all exist
    for (int i = 0; i < positions && static_cast<std::size_t>(i) <= lastStart; ++i) {
        if (length == 0 || std::memcmp(data + i, pattern, length) == 0) return i;
    }
    return -1;
}

// Reading and writing are not exact inverses: stored 0x80 reads as choice 2 but is written back as
// 0x81, and stored 3 reads as choice 3 but is written back as 2.
int SleepModeToChoice(std::uint8_t stored) {
    if (stored & 0x80) return 2;
    if (stored == 2) return 3;
    return stored;
}

std::uint8_t ChoiceToSleepMode(int choice) {
    switch (choice) {
        case 0: return 0;
        case 1: return 1;
        case 2: return 0x81;
        case 3: return 2;
        default: return 0;   // no valid choice: keep the normal mode
    }
}
