#pragma once
// Discovery of the family's devices through hidapi.
#include "link/DeviceEntry.h"

#include <cstdint>

constexpr int kMaxListedDevices = 20;
// Product ids in the order the device list shows them.
constexpr std::uint16_t kListedProductIds[] = {7, 4, 8, 9, 10, 11};
constexpr int kSerialTextChars = 19;
constexpr int kProductNameChars = 99;

struct DeviceTable {
    DeviceEntry entries[kMaxListedDevices];
    int count;
};

// Appends one entry per device of (vendorId, productId) that reports a
// non-empty serial number, while the table has room.
void EnumerateDevices(DeviceTable& table, std::uint16_t vendorId, std::uint16_t productId);
// Tries to open the entry's device and sets `busy` (1 when it cannot be opened).
void ProbeDeviceAvailable(DeviceEntry& entry);
// Clears the table and enumerates every product id of the family in list order.
void RefreshDeviceTable(DeviceTable& table, std::uint16_t vendorId);

// The leading integer of a serial text (white space, one sign, digits), 0 when none.
std::int32_t SerialTextToInt(const std::u16string& text);
