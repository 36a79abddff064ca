#pragma once
// The udev monitor's stand-in in the preloaded emulator (UdevStandIn.cpp).
#include <cstdint>
#include <string>

// Announces an emulated device's arrival or removal to every monitor the
// program has, with the events the kernel and udev send for a USB HID device.
void AnnounceThroughUdevStandIn(bool arrival, std::uint16_t vendorId, std::uint16_t productId,
                                const std::string& serial);
