#pragma once
// Helpers shared by the benchmarks: an emulated device answering in real time.
#include "Emulator.h"
#include "link/Discovery.h"
#include "quib_config.h"

#include <wx/app.h>
#include <wx/utils.h>

#include <chrono>

inline DeviceEntry BenchEntry(std::uint16_t productId) {
    DeviceEntry e{};
    e.vendorId = kFamilyVendorId;
    e.productId = productId;
    e.serialNumber = 777;
    CopyToWideField(e.serialText, 31, u"777", 19);
    return e;
}

inline int PlugBenchDevice(std::uint16_t productId) {
    emu::Reset();
    emu::DeviceConfig c;
    c.productId = productId;
    c.serial = u"777";
    c.answerDelayMs = 1;  // the device answers within 1 ms
    return emu::Plug(c);
}

template <class Done>
bool PumpUntil(Done done, int timeoutMs = 5000) {
    const auto start = std::chrono::steady_clock::now();
    while (!done()) {
        wxTheApp->ProcessPendingEvents();
        if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(timeoutMs)) return false;
        wxMilliSleep(1);
    }
    return true;
}
