#pragma once
// The device-list entry of an emulated device, as discovery would make it.
#include "link/Discovery.h"
#include "quib_config.h"

#include <string>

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

}  // namespace testsupport
