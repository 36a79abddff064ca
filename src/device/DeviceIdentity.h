#pragma once
// What a device tells about itself (product code, firmware version, revision,
// hardware code, radio module) and the questions the rest of the tool asks
// about it, plus small conversions between the device's byte texts and the
// user interface. `qdm_device` inherits this class; everything runs on the GUI
// thread.
#include <cstddef>
#include <cstdint>
#include <string>

#include <wx/string.h>

#include "device/InfoSink.h"
#include "device/WifiApRecord.h"

class wxEvtHandler;

// The radio module's information (information packet 77). Texts are not
// terminated: each ends at its first NUL or at the end of its field.
struct ModuleInfo {
    char moduleTag[4];
    std::uint16_t firstWord;
    char moduleVersion[7];
    std::uint16_t secondWord;
    std::uint32_t firstLong;
    std::uint32_t secondLong;
};

class DeviceIdentity {
public:
    static constexpr std::size_t kProductCodeChars = 19;
    static constexpr std::size_t kFirmwareChars = 16;
    static constexpr std::size_t kRevisionChars = 26;
    static constexpr std::size_t kHardwareCodeBytes = 24;
    static constexpr std::size_t kInfoFieldBytes = 26;   // ShowInfoText's field
    static constexpr int kIdentityScanLimit = 200;        // bytes of packet 0 looked at

    // Texts are narrow (ISO-8859-1), NUL-terminated, empty until the device
    // sends them. The extra byte is always the terminator.
    char productCode[kProductCodeChars + 1];        // e.g. "KXV94EU"
    char firmwareVersion[kFirmwareChars + 1];       // e.g. "KR4B.01.045.0000"
    char revisionText[kRevisionChars + 1];          // e.g. "Rev A12"
    std::uint8_t hardwareCode[kHardwareCodeBytes];  // information packet 61; all zero until then
    ModuleInfo moduleInfo;                          // information packet 77; all zero until then
    bool moduleInfoKnown = false;                   // packet 77 has arrived
    // Receiver of Wi-Fi access-point records; null unless a window registers
    // itself (and it must unregister before it is destroyed). Not owned.
    wxEvtHandler* scanResultWindow = nullptr;
    // Receiver of the device-information texts (the settings window's labels);
    // may be null. Not owned.
    InfoSink* infoSink = nullptr;

    DeviceIdentity();
    virtual ~DeviceIdentity() = default;
    DeviceIdentity(const DeviceIdentity&) = delete;
    DeviceIdentity& operator=(const DeviceIdentity&) = delete;

    // Whether the device has a feature of the given kind (kind 0: GPS/GNSS).
    // Each model answers from its hardware code.
    virtual bool HasFeature(unsigned int kind) = 0;
    // True once the device's hardware code has arrived (it never begins with
    // a NUL): until then its features, and the texts that depend on them,
    // are not known.
    bool HardwareCodeKnown() const { return hardwareCode[0] != 0; }

    // --- identity and firmware ---

    // Takes the identity packet apart: byte 0 is the packet id, then
    // NUL-terminated fields; field 0 is the product code, field 4 the firmware
    // version. Succeeds when the fifth NUL is followed by at least one more
    // byte within the first 200 bytes of the packet. On failure (too few
    // fields, a product code over 19 or a version over 16 characters, null or
    // short packet) both texts are left empty.
    bool SplitIdentityString(const std::uint8_t* packet, int length);

    wxString GetProductCode() const;

    // Character 3 of the firmware version is the variant letter. False while
    // no version is known.
    bool IsVariantN() const;
    bool IsVariantE() const;
    bool IsVariantA() const;
    bool IsVariantS() const;

    // True when the device's firmware is `reference` or later. Both texts have
    // the form "KR4B.01.045.0000": the major number (characters 5-6) decides
    // when it differs, otherwise the minor number (characters 8-10). Prefix,
    // variant and build number are not compared. Each number ends at its first
    // non-digit (0 when there is none); characters beyond a short text count as
    // absent. False while no firmware version is known; null reference: false.
    bool IsFirmwareAtLeast(const char* reference) const;

    // Feature bits of a hardware code: `codePair` points at characters 4-5 of
    // the hardware code; only the second character (character 5) decides.
    // 0 for an unknown character or a null pointer.
    static std::uint8_t FeatureMaskForHardware(const std::uint8_t* codePair);

    // The radio module's version text, built from hardwareCode and moduleInfo.
    // False (output unchanged) when the hardware has no module.
    bool FormatModuleId(wxString& output) const;

    // Shows the GPS firmware text (information packet 65) in the GPS label of
    // infoSink: the field's text (up to its first NUL or 0xFF), or "-" when the
    // field starts with 0xFF, is empty of bytes, or the device has no GPS
    // (HasFeature(0) false); "N/A" while the hardware code, which tells
    // whether it has, is not known. `available` bounds how many bytes of the
    // field exist (at most 26 are used). The field is kept, so that the text
    // can be shown again once the hardware code arrives (ShowInfoTextAgain).
    void ShowInfoText(const std::uint8_t* field, std::size_t available = kInfoFieldBytes);
    // Shows the GPS text of the field kept by ShowInfoText again; nothing
    // when none was shown.
    void ShowInfoTextAgain();

    // Characters 0-5, 14-15 and 18-23 of the 24-byte hardware code, as text
    // (ends early at a NUL).
    static wxString CondenseVersionText(const std::uint8_t* code);

    // Stores the revision text (information packet 64): at most 25 bytes of
    // `field`, of which `available` exist, ending at a NUL; every "REVISION" is
    // shortened to "Rev ". Returns the stored text.
    wxString StoreRevisionText(const std::uint8_t* field, std::size_t available);

    // Hands a copy of the record to scanResultWindow. A window that implements
    // WifiApReceiver decides itself (PostApRecord); any other handler gets an
    // EVT_WIFI_AP_RECORD event queued. Nothing when no window is registered.
    void PostRecordEvent(const WifiApRecord& record);

private:
    // The GPS firmware field last shown, for ShowInfoTextAgain.
    std::uint8_t gpsField[kInfoFieldBytes] = {};
    std::size_t gpsFieldLength = 0;
    bool gpsFieldKnown = false;
};

// --- text and value helpers (no device state) ---

// Packet form of a fixed text field of `width` bytes: the text (up to its
// first NUL, at most `width` bytes; never read beyond that), then a NUL when
// room is left, then 0xFF in every remaining byte.
void CopyPaddedField(std::uint8_t* field, const char* text, std::size_t width);
inline void CopyPaddedField(std::uint8_t* field, const std::uint8_t* text, std::size_t width) {
    CopyPaddedField(field, reinterpret_cast<const char*>(text), width);
}

// Copies a received field into `dest` (both `width` bytes), byte by byte; the
// first 0xFF is stored as NUL and ends the copy (result true; later bytes of
// dest keep their contents). Without 0xFF all bytes are copied and no NUL is
// added (result false). NUL bytes are copied like any other byte.
bool CopyFieldUntilFF(std::uint8_t* dest, const std::uint8_t* field, std::size_t width);
// The same for a field of which only `available` bytes arrived: the missing
// bytes count as if a 0xFF followed the last one that did.
bool CopyFieldUntilFF(std::uint8_t* dest, const std::uint8_t* field, std::size_t width,
                      std::size_t available);
inline bool CopyFieldUntilFF(char* dest, const std::uint8_t* field, std::size_t width) {
    return CopyFieldUntilFF(reinterpret_cast<std::uint8_t*>(dest), field, width);
}
inline bool CopyFieldUntilFF(char* dest, const std::uint8_t* field, std::size_t width,
                             std::size_t available) {
    return CopyFieldUntilFF(reinterpret_cast<std::uint8_t*>(dest), field, width, available);
}

// Wide text into a narrow field of destSize bytes (e.g. the 16-byte device
// name): ISO-8859-1, a character above U+00FF becomes '?'; at most
// destSize - 1 characters, always NUL-terminated. Returns false when a
// character had to be replaced.
bool NarrowCopy(char* dest, std::size_t destSize, const wxString& text);
bool NarrowCopy(char* dest, std::size_t destSize, const std::u16string& text);
// As NarrowCopy, at most n characters (and never more than destSize - 1).
bool NarrowCopyN(char* dest, std::size_t destSize, const wxString& text, std::size_t n);
bool NarrowCopyN(char* dest, std::size_t destSize, const std::u16string& text, std::size_t n);
inline bool NarrowCopy(std::uint8_t* dest, std::size_t destSize, const wxString& text) {
    return NarrowCopy(reinterpret_cast<char*>(dest), destSize, text);
}
inline bool NarrowCopyN(std::uint8_t* dest, std::size_t destSize, const wxString& text,
                        std::size_t n) {
    return NarrowCopyN(reinterpret_cast<char*>(dest), destSize, text, n);
}

// Widens at most n bytes of `text` (ending early at a NUL) into `dest`, one
// ISO-8859-1 character per byte, never more than destSize - 1 characters, and
// terminates it. Returns the number of characters copied. destSize 0 or a
// null text copies nothing.
std::size_t CopyToWide(wchar_t* dest, std::size_t destSize, const std::uint8_t* text,
                       std::size_t n);

// "a.b.c.d" of four bytes, first byte first.
wxString FormatIpAddress(const std::uint8_t* bytes);

// True for the empty text and for exactly four characters '0'..'9'.
bool IsValidPinCode(const char* text);
bool IsValidPinCode(const wxString& text);

// First position i in 0..positions-1 where the `length` pattern bytes equal
// data[i..i+length-1], looking only at the `dataSize` bytes of data; -1 when
// there is none.
int FindBytes(const std::uint8_t* data, std::size_t dataSize, const std::uint8_t* pattern,
              std::size_t length, int positions);

// The sleep mode (setting 128) is stored in a form of its own: choice 2
// ("Medium with LCD off") is stored as 0x81 (any byte with bit 7 set reads as
// choice 2), choice 3 ("Heavy") as 2. Other stored values read as themselves,
// so an unknown byte shows as its number (the catalogue's LabelFor).
int SleepModeToChoice(std::uint8_t stored);
// Choices 0..3; any other choice (no selection, -1) is stored as 0.
std::uint8_t ChoiceToSleepMode(int choice);
