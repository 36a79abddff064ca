// Framing, reassembly and the acknowledgement/resend schedule, stepped one
// worker cycle at a time.
#include "link/LinkCore.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

struct FakeIo : LinkCore::Io {
    std::vector<Bytes> reports;
    std::vector<Bytes> data;
    std::vector<std::pair<std::uint32_t, int>> releases;
    bool failWrites = false;
    int retransmissions = 0;
    int WriteReport(const std::uint8_t* r) override {
        if (failWrites) return -1;
        reports.emplace_back(r, r + frame::kReportSize);
        return frame::kReportSize;
    }
    void DeliverData(const std::uint8_t* p, int n) override { data.emplace_back(p, p + n); }
    void ReleaseSender(std::uint32_t t, int result) override { releases.push_back({t, result}); }
    void Retransmitting() override { ++retransmissions; }
};

Bytes Payload(int n, std::uint8_t first = 1) {
    Bytes p(n);
    std::iota(p.begin(), p.end(), first);
    return p;
}

Bytes Report(const Bytes& linkBytes) {
    Bytes r(frame::kReportDataSize, 0);
    std::copy(linkBytes.begin(), linkBytes.end(), r.begin());
    return r;
}

// Feeds link bytes as one report: padded with zeros to 64 bytes, as a device
// sends them, or exactly as given (a frame that goes on in the next report).
void Feed(LinkCore& core, const Bytes& linkBytes, bool pad = true) {
    Bytes r = pad ? Report(linkBytes) : linkBytes;
    core.FeedReport(r.data(), static_cast<int>(r.size()));
}

TEST(Frame, BuildsFramesWithFifteenBitCheck) {
    struct Case { Bytes payload; Bytes frame; } cases[] = {
        {{0x03, 0x78}, {0xBE, 0x02, 0x03, 0x78, 0x00, 0x7B}},
        {{0xFF}, {0xBE, 0x01, 0xFF, 0x00, 0xFF}},
        {{0x2C, 0xAA}, {0xBE, 0x02, 0x2C, 0xAA, 0x00, 0xD6}},
    };
    for (const Case& c : cases) EXPECT_EQ(frame::Build(c.payload.data(), (int)c.payload.size()), c.frame);
    // A sum of 0x0123 gives check bytes 0x01 0x23.
    Bytes p{0xFF, 0x24};
    Bytes f = frame::Build(p.data(), 2);
    EXPECT_EQ(f[4], 0x01);
    EXPECT_EQ(f[5], 0x23);
    // Lengths outside 1..127 are refused.
    Bytes big(128, 1);
    EXPECT_TRUE(frame::Build(big.data(), 128).empty());
    EXPECT_TRUE(frame::Build(big.data(), 0).empty());
    EXPECT_EQ(frame::Build(big.data(), 127).size(), 131u);
}

TEST(LinkCore, SplitsFramesIntoReportsAndRefusesBadLengths) {
    struct Case { int payload; int reports; } cases[] = {{60, 1}, {61, 2}, {124, 2}, {125, 3}, {127, 3}};
    for (const Case& c : cases) {
        FakeIo io;
        LinkCore core(io);
        core.OnDeviceOpened();
        Bytes p = Payload(c.payload);
        ASSERT_TRUE(core.FramePacket(p.data(), c.payload, 1));
        for (int i = 0; i < 5; ++i) core.PumpSend();
        // Only the frame's reports are written before the ack wait begins.
        ASSERT_EQ((int)io.reports.size(), c.reports) << c.payload;
        Bytes frameBytes = frame::Build(p.data(), c.payload), written;
        for (auto& r : io.reports) written.insert(written.end(), r.begin() + 1, r.end());
        EXPECT_TRUE(std::equal(frameBytes.begin(), frameBytes.end(), written.begin()));
        EXPECT_TRUE(std::all_of(written.begin() + frameBytes.size(), written.end(), [](auto b) { return b == 0; }));
        EXPECT_EQ(io.reports[0][0], 0) << "report id";
    }
    FakeIo io;
    LinkCore core(io);
    Bytes p = Payload(128);
    EXPECT_FALSE(core.FramePacket(p.data(), 128, 1));
    EXPECT_FALSE(core.FramePacket(p.data(), 0, 1));
    EXPECT_EQ(core.QueuedFrames(), 0u);
}

TEST(LinkCore, ReceivesFramesAcrossAndWithinReports) {
    FakeIo io;
    LinkCore core(io);
    core.OnDeviceOpened();
    Bytes a{0x2C, 0x01}, b = Payload(70, 10);
    Bytes fa = frame::Build(a.data(), 2), fb = frame::Build(b.data(), 70);
    // A complete frame followed by the start of another in the same report.
    Bytes first = fa;
    first.insert(first.end(), fb.begin(), fb.begin() + (64 - fa.size()));
    Feed(core, first);
    ASSERT_EQ(io.data.size(), 1u);
    EXPECT_EQ(io.data[0], a);
    Feed(core, Bytes(fb.begin() + (64 - fa.size()), fb.end()));
    ASSERT_EQ(io.data.size(), 2u);
    EXPECT_EQ(io.data[1], b);

    // Check high byte with bit 7 set is accepted; a wrong check is dropped.
    Bytes p{0xFF, 0x24};
    Bytes f = frame::Build(p.data(), 2);
    f[4] |= 0x80;
    Feed(core, f);
    EXPECT_EQ(io.data.size(), 3u);
    EXPECT_EQ(core.DamagedFrames(), 0u) << "frames received whole, and the zeros after them, are no damage";
    f[5] ^= 1;
    Feed(core, f);
    EXPECT_EQ(io.data.size(), 3u);
    EXPECT_EQ(core.DamagedFrames(), 1u) << "a frame thrown away is counted";

    // Stray bytes, zero and oversized lengths: nothing delivered, next frame fine.
    Feed(core, {0x00, 0xBE, 0x02, 0x01, 0x02, 0x00, 0x03});
    Feed(core, {0xBE, 0x00, 0xBE, 0x80, 0xBE, 0x01, 0x00, 0x00, 0x00});
    ASSERT_EQ(io.data.size(), 4u);
    EXPECT_EQ(io.data[3], Bytes{0x00}) << "a lone 0x00 is data, not an acknowledgement";
    EXPECT_EQ(core.ReceiveState(), 0);
    EXPECT_EQ(core.DamagedFrames(), 4u) << "the two bad lengths and the refused report too";
}

// A report the link refuses, or whose rest it drops, held a frame that is
// lost: it counts as damage, however the frame was hurt. Only the zeros that
// pad a report after its frames are no damage.
TEST(LinkCore, EveryReportRefusedOrCutShortCountsAsDamage) {
    Bytes payload{0x3A, 0x00, 0x11, 0x22};
    const Bytes whole = frame::Build(payload.data(), 4);
    struct Case {
        const char* what;
        Bytes report;
        std::uint32_t damaged;
    };
    Bytes badStart = whole;
    badStart[0] ^= 0x01;
    Bytes zeroStart = whole;
    zeroStart[0] = 0x00;
    Bytes junkAfter = whole;
    junkAfter.insert(junkAfter.end(), {0x00, 0x00, 0x7E});
    const Case cases[] = {
        {"a frame whole, then padding", whole, 0},
        {"a damaged start byte", badStart, 1},
        {"a start byte lost to zero", zeroStart, 1},
        {"a frame, then bytes that start none", junkAfter, 1},
        {"a report of padding alone", Bytes{}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeIo io;
        LinkCore core(io);
        core.OnDeviceOpened();
        Feed(core, c.report);
        EXPECT_EQ(core.DamagedFrames(), c.damaged);
        EXPECT_EQ(io.data.size(), c.report == whole || c.report == junkAfter ? 1u : 0u);
    }
}

TEST(LinkCore, ForgetsAHalfFrameAfterTwoHundredQuietCycles) {
    FakeIo io;
    LinkCore core(io);
    core.OnDeviceOpened();
    Feed(core, {0xBE, 0x05, 0x01}, false);
    for (int i = 0; i < 201; ++i) core.EndCycle();
    EXPECT_NE(core.ReceiveState(), 0);
    EXPECT_EQ(core.DamagedFrames(), 0u);
    core.EndCycle();
    EXPECT_EQ(core.ReceiveState(), 0);
    EXPECT_EQ(core.DamagedFrames(), 1u) << "the forgotten frame is counted";
    Bytes p{0x10, 0x20};
    Feed(core, frame::Build(p.data(), 2));
    ASSERT_EQ(io.data.size(), 1u);
    EXPECT_EQ(io.data[0], p);
}

// Runs idle cycles and returns the cycle numbers at which reports were written.
std::vector<int> IdleCycles(LinkCore& core, FakeIo& io, int cycles) {
    std::vector<int> writes;
    for (int i = 0; i < cycles; ++i) {
        std::size_t before = io.reports.size();
        core.PumpSend();
        if (io.reports.size() != before) writes.push_back(i);
    }
    return writes;
}

TEST(LinkCore, ResendsTwiceThenGivesUpWithAFailure) {
    FakeIo io;
    LinkCore core(io);
    core.OnDeviceOpened();
    Bytes p{0x03, 0x10};
    core.FramePacket(p.data(), 2, 7);
    core.FramePacket(p.data(), 2, 8);
    std::vector<int> writes = IdleCycles(core, io, 400);
    // Sent at cycle 0; the 101st silent cycle after each transmission times it
    // out and the next cycle sends it again; after the third the next frame
    // starts in the cycle after the give-up.
    ASSERT_GE(writes.size(), 4u);
    EXPECT_EQ(writes[0], 0);
    EXPECT_EQ(writes[1], 102);
    EXPECT_EQ(writes[2], 204);
    EXPECT_EQ(writes[3], 306);
    ASSERT_EQ(io.releases.size(), 1u);
    EXPECT_EQ(io.releases[0], std::make_pair(7u, -1));
    // The second frame's first transmission is no retransmission.
    EXPECT_EQ(io.retransmissions, 2) << "each frame sent again is told";
}

TEST(LinkCore, AcknowledgementReleasesOnlyTheFrameThatAwaitsIt) {
    FakeIo io;
    LinkCore core(io);
    core.OnDeviceOpened();
    const Bytes ack = frame::Build(Bytes{0xFF}.data(), 1);
    // An acknowledgement with nothing awaiting it changes nothing.
    Feed(core, ack);
    EXPECT_TRUE(io.releases.empty());

    Bytes big = Payload(100);
    core.FramePacket(big.data(), 100, 1);
    core.PumpSend();  // first report of two: not yet awaiting an ack
    Feed(core, ack);
    EXPECT_TRUE(io.releases.empty());
    core.PumpSend();
    Feed(core, ack);
    ASSERT_EQ(io.releases.size(), 1u);
    EXPECT_EQ(io.releases[0], std::make_pair(1u, 0));
    // A duplicate acknowledgement does not release the next frame.
    Bytes p{0x03, 0x04};
    core.FramePacket(p.data(), 2, 2);
    Feed(core, ack);
    EXPECT_EQ(io.releases.size(), 1u);
    core.PumpSend();
    Feed(core, ack);
    ASSERT_EQ(io.releases.size(), 2u);
    EXPECT_EQ(io.releases[1], std::make_pair(2u, 0));
    EXPECT_EQ(core.QueuedFrames(), 0u);
}

TEST(LinkCore, LossFailsEveryQueuedSenderAndOpenStartsFresh) {
    FakeIo io;
    LinkCore core(io);
    core.OnDeviceOpened();
    Bytes big = Payload(100);
    core.FramePacket(big.data(), 100, 1);
    core.FramePacket(big.data(), 100, 2);
    core.PumpSend();  // half of frame 1 on the wire
    Feed(core, {0xBE, 0x10, 0x01});  // half a frame from the device
    core.OnDeviceLost();
    EXPECT_EQ(io.releases, (std::vector<std::pair<std::uint32_t, int>>{{1, -1}, {2, -1}}));
    EXPECT_EQ(core.QueuedFrames(), 0u);

    // Frames queued while closed go out from their first byte once opened.
    core.FramePacket(big.data(), 100, 3);
    io.reports.clear();
    EXPECT_EQ(IdleCycles(core, io, 3).size(), 0u) << "nothing is sent while closed";
    core.OnDeviceOpened();
    EXPECT_EQ(core.ReceiveState(), 0);
    IdleCycles(core, io, 2);
    ASSERT_EQ(io.reports.size(), 2u);
    EXPECT_EQ(io.reports[0][1], 0xBE);
    EXPECT_EQ(core.RetryCount(), 0);
}

TEST(LinkCore, FailedWriteIsReported) {
    FakeIo io;
    LinkCore core(io);
    core.OnDeviceOpened();
    Bytes p{1};
    core.FramePacket(p.data(), 1, 1);
    io.failWrites = true;
    EXPECT_EQ(core.PumpSend(), -1);
}

}  // namespace
