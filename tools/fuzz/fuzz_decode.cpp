// Feeds arbitrary device packets to a model's decoder. The first byte picks
// the model; the rest is a sequence of packets, each preceded by its length,
// decoded in order into one fresh model so that state carried between packets
// (marks, list entries, identity) is exercised too.
#include "models/Models.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {
std::unique_ptr<qdm_device> MakeModel(std::uint8_t selector) {
    return CreateModel(static_cast<ModelId>(selector % kModelCount), nullptr, nullptr, DeviceEntry{});
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    static const char* model = std::getenv("QUIB_FUZZ_MODEL");  // pin one model: 0 .. kModelCount - 1
    const std::uint8_t selector = model ? static_cast<std::uint8_t>(std::atoi(model)) : data[0];
    auto device = MakeModel(selector);
    std::size_t at = 1;
    while (at < size) {
        std::size_t length = data[at++] & 0x7F;  // a device packet is at most 127 bytes
        if (length > size - at) length = size - at;
        // Copy into a buffer of exactly the packet's size, so any read past
        // the packet is caught.
        std::unique_ptr<std::uint8_t[]> packet(new std::uint8_t[length ? length : 1]);
        for (std::size_t i = 0; i < length; ++i) packet[i] = data[at + i];
        device->DecodePacket(packet.get(), static_cast<int>(length));
        at += length;
    }
    // Everything decoded must also encode without harm.
    for (int id = 0; id < 200; ++id) {
        device->ListEntryCount(id);
        device->GetDeviceName();
    }
    return 0;
}
