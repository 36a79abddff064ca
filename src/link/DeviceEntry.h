#pragma once
// One device of the family as found on the USB bus. A plain record copied by
// value from the device list to the settings window, the model and the worker.
#include <cstdint>
#include <string>

struct DeviceEntry {
    std::uint16_t vendorId;       // 0 for "no device" (a settings file)
    std::uint16_t productId;      // 4, 7, 8, 9, 10 or 11; 0 for "no device"
    std::int32_t serialNumber;    // serial text as an integer, used as the id of data events
    char16_t serialText[31];      // first 19 characters of the serial string, zero filled
    char16_t productName[100];    // product string (at most 99 characters), "GUARDSMAN" for id 4
    std::uint8_t busy;            // 1 when the device could not be opened at discovery
    std::uint8_t pad;
};
static_assert(sizeof(DeviceEntry) == 272, "DeviceEntry keeps its record size");

// An all-zero entry stands for no device.
inline DeviceEntry NoDeviceEntry() { return DeviceEntry{}; }

// The serial and product name fields as UTF-16 text (up to the first NUL).
std::u16string EntrySerialText(const DeviceEntry& entry);
std::u16string EntryProductName(const DeviceEntry& entry);
// Copies text into a fixed wide field: at most `maxChars` characters, rest zero.
void CopyToWideField(char16_t* field, std::size_t fieldSize, const std::u16string& text,
                     std::size_t maxChars);
