// Feeds arbitrary report bytes to the link's receiver, with a frame queued
// for sending so that acknowledgements have something to release.
#include "link/LinkCore.h"

#include <cstddef>
#include <cstdint>

namespace {
struct NullIo : LinkCore::Io {
    int WriteReport(const std::uint8_t*) override { return 65; }
    void DeliverData(const std::uint8_t*, int) override {}
    void ReleaseSender(std::uint32_t, int) override {}
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    NullIo io;
    LinkCore core(io);
    core.OnDeviceOpened();
    const std::uint8_t payload[] = {0x03, 0x10};
    core.FramePacket(payload, 2, 1);
    std::size_t at = 0;
    while (at < size) {
        std::size_t n = size - at < 64 ? size - at : 64;
        core.FeedReport(data + at, static_cast<int>(n));
        core.PumpSend();
        core.EndCycle();
        at += n;
    }
    return 0;
}
