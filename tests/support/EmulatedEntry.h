#pragma once
// The device-list entry of an emulated device, as discovery would make it.
#include "link/Discovery.h"
#include "quib_config.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace testsupport {

inline DeviceEntry EmulatedEntry(std::uint16_t productId, const std::u16string& serial,
                                 const std::u16string& productName = u"Emulated") {
    DeviceEntry e{};
    e.vendorId = kFamilyVendorId;
    e.productId = productId;
    e.serialNumber = SerialTextToInt(serial);
    CopyToWideField(e.serialText, 31, serial, kSerialTextChars);
    CopyToWideField(e.productName, 100, productName, kProductNameChars);
    return e;
}

// A 16-byte text field as the device answers it: text, NUL, 0xFF filler.
inline std::vector<std::uint8_t> NameField(const char* name) {
    std::vector<std::uint8_t> field(16, 0xFF);
    const std::size_t n = std::min<std::size_t>(std::strlen(name), field.size());
    std::memcpy(field.data(), name, n);
    if (n < field.size()) field[n] = 0;
    return field;
}

}  // namespace testsupport
