// The device emulator's own faults, driven through its hidapi functions
// frame by frame: random faults repeat with their seed and differ with
// another, acknowledgements are lost or corrupted on their own, and a device
// unplugged or plugged back is announced once, as the hot-plug monitor would,
// and a device that went (unplugged, rebooted) fails every handle opened
// before it went, also when it is back before the tool calls again.
#include "Emulator.h"
#include "link/Frame.h"
#include "quib_config.h"

#include <gtest/gtest.h>
#include <hidapi.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kSetting = 20;
constexpr int kReadWait = 30000;  // a queued report is due within a few ms; this only bounds a fault

class EmulatorFaults : public ::testing::Test {
protected:
    void SetUp() override { emu::Reset(); }
    void TearDown() override {
        if (handle) hid_close(handle);
        emu::Reset();
    }

    void PlugAndOpen(const emu::FaultRates& rates, std::uint32_t seed) {
        emu::SetSeed(seed);
        emu::DeviceConfig config;
        static_cast<emu::FaultRates&>(config) = rates;
        device = emu::Plug(config);
        emu::SetScalar(device, kSetting, {7});
        handle = hid_open(kFamilyVendorId, config.productId, L"00012345");
        ASSERT_NE(handle, nullptr);
    }

    // Sends one frame and takes what the device queued for it, in order:
    // "a" an acknowledgement, "v" the answer, "x" a frame with a bad check
    // value; nothing when the frame got no reply.
    std::string Exchange(const Bytes& payload) {
        const Bytes framed = frame::Build(payload.data(), static_cast<int>(payload.size()));
        std::uint8_t report[frame::kReportSize] = {};
        std::copy(framed.begin(), framed.end(), report + 1);
        EXPECT_EQ(hid_write(handle, report, sizeof report), static_cast<int>(sizeof report));
        std::string replies;
        Bytes delivered;
        frame::Receiver receiver([&](const std::uint8_t* p, int n) { delivered.assign(p, p + n); });
        // The device has handled the frame by now: what it queued is all it sends.
        for (int queued = emu::PendingReports(device); queued > 0; --queued) {
            std::uint8_t bytes[frame::kReportDataSize] = {};
            EXPECT_GT(hid_read_timeout(handle, bytes, sizeof bytes, kReadWait), 0);
            delivered.clear();
            receiver.FeedReport(bytes, sizeof bytes);
            if (delivered.empty())
                replies += 'x';
            else
                replies += delivered == Bytes{frame::kAckByte} ? 'a' : 'v';
        }
        return replies;
    }

    // The replies to `count` read requests, one word each.
    std::vector<std::string> ReadRequests(int count) {
        std::vector<std::string> replies;
        for (int i = 0; i < count; ++i) replies.push_back(Exchange({0x03, kSetting}));
        return replies;
    }

    int Handled() { return static_cast<int>(emu::ReceivedPackets(device).size()); }

    int device = 0;
    hid_device* handle = nullptr;
};

TEST_F(EmulatorFaults, RandomFaultsRepeatWithTheirSeedAndDifferWithAnother) {
    const emu::FaultRates rates{0.2, 0.3, 0.2, 0.2};
    auto run = [&](std::uint32_t seed) {
        emu::Reset();
        PlugAndOpen(rates, seed);
        auto replies = ReadRequests(64);
        hid_close(handle);
        handle = nullptr;
        return replies;
    };
    const auto first = run(1234);
    EXPECT_EQ(emu::Seed(), 1234u);
    EXPECT_EQ(run(1234), first);
    EXPECT_NE(run(1235), first);

    // Every kind of fault happened, and so did clean exchanges.
    auto count = [&](const std::string& word) { return std::count(first.begin(), first.end(), word); };
    EXPECT_GT(count(""), 0) << "request lost";
    EXPECT_GT(count("v") + count("x"), 0) << "acknowledgement lost";
    EXPECT_GT(count("xv") + count("xx"), 0) << "acknowledgement corrupted";
    EXPECT_GT(count("ax"), 0) << "answer corrupted";
    EXPECT_GT(count("av"), 0);

    // A seed set after plugging restarts the device's faults.
    emu::Reset();
    PlugAndOpen(rates, 99);
    emu::SetSeed(1234);
    EXPECT_EQ(ReadRequests(64), first);
}

TEST_F(EmulatorFaults, EachFaultHitsItsOwnKindOfFrame) {
    struct Case {
        const char* name;
        emu::FaultRates rates;
        int handled;          // the request reached the device
        const char* replies;  // what came back
    };
    // Shares of: the tool's frames lost, answers corrupted, acknowledgements
    // lost, corrupted, answers sent with a damaged start byte.
    auto rates = [](double drop, double corrupt, double ackDrop, double ackCorrupt, double startCorrupt = 0) {
        return emu::FaultRates{drop, corrupt, ackDrop, ackCorrupt, startCorrupt};
    };
    const Case cases[] = {
        {"none", rates(0, 0, 0, 0), 1, "av"},
        {"request lost", rates(1, 0, 0, 0), 0, ""},
        {"answer corrupted", rates(0, 1, 0, 0), 1, "ax"},
        {"acknowledgement lost", rates(0, 0, 1, 0), 1, "v"},
        {"acknowledgement corrupted", rates(0, 0, 0, 1), 1, "xv"},
        {"answer's start byte damaged", rates(0, 0, 0, 0, 1), 1, "ax"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emu::Reset();
        if (handle) hid_close(handle);
        PlugAndOpen(c.rates, 1);
        EXPECT_EQ(Exchange({0x03, kSetting}), c.replies);
        EXPECT_EQ(Handled(), c.handled);
    }

    // Rates changed on a plugged device apply from the next frame; a setting
    // whose acknowledgement is lost is stored all the same.
    emu::SetFaultRates(device, rates(0, 0, 1, 0));
    EXPECT_EQ(Exchange({0x01, kSetting, 9}), "");
    Bytes stored;
    ASSERT_TRUE(emu::GetScalar(device, kSetting, stored));
    EXPECT_EQ(stored, Bytes{9});
}

// A device that answers late acknowledges at once: the acknowledgement of a
// later request overtakes an earlier request's answer, and the answers keep
// their order. (The delay is long enough that no busy machine comes near it.)
TEST_F(EmulatorFaults, LateAnswersAreOvertakenByAcknowledgements) {
    emu::DeviceConfig config;
    config.answerDelayMs = 3000;
    device = emu::Plug(config);
    emu::SetScalar(device, kSetting, {7});
    emu::SetScalar(device, kSetting + 1, {8});
    handle = hid_open(kFamilyVendorId, config.productId, L"00012345");
    ASSERT_NE(handle, nullptr);
    std::string order;
    frame::Receiver receiver([&](const std::uint8_t* p, int n) {
        order += n == 1 && p[0] == frame::kAckByte ? std::string("a") : "v" + std::to_string(p[1]);
    });
    auto send = [&](const Bytes& payload) {
        const Bytes framed = frame::Build(payload.data(), static_cast<int>(payload.size()));
        std::uint8_t report[frame::kReportSize] = {};
        std::copy(framed.begin(), framed.end(), report + 1);
        ASSERT_EQ(hid_write(handle, report, sizeof report), static_cast<int>(sizeof report));
    };
    auto take = [&] {
        std::uint8_t bytes[frame::kReportDataSize] = {};
        ASSERT_GT(hid_read_timeout(handle, bytes, sizeof bytes, kReadWait), 0);
        receiver.FeedReport(bytes, sizeof bytes);
    };
    send({0x03, kSetting});
    take();
    send({0x03, kSetting + 1});
    take();
    EXPECT_EQ(order, "aa") << "the second acknowledgement came before the first answer";
    take();
    take();
    EXPECT_EQ(order, "aav7v8");
}

TEST_F(EmulatorFaults, UnplugAndReplugAreAnnouncedOnceEach) {
    std::vector<emu::HotPlugNotice> notices;
    emu::SetHotPlugSink([&](const emu::HotPlugNotice& n) { notices.push_back(n); });
    PlugAndOpen(emu::FaultRates(), 1);

    emu::Unplug(device);
    emu::Unplug(device);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_FALSE(notices[0].arrival);
    EXPECT_EQ(notices[0].vendorId, kFamilyVendorId);
    EXPECT_EQ(notices[0].productId, 8);
    EXPECT_EQ(notices[0].serial, u"00012345");
    std::uint8_t bytes[frame::kReportDataSize];
    EXPECT_EQ(hid_read_timeout(handle, bytes, sizeof bytes, 0), -1) << "an open handle fails once the device is out";

    emu::Replug(device);
    emu::Replug(device);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_TRUE(notices[1].arrival);
    EXPECT_EQ(notices[1].serial, u"00012345");

    // Pulled out right after taking its third frame: that one is stored but
    // never acknowledged, and the pull is announced.
    hid_close(handle);
    handle = hid_open(kFamilyVendorId, 8, L"00012345");
    ASSERT_NE(handle, nullptr);
    emu::ClearReceivedPackets(device);
    emu::UnplugAfterFrames(device, 3);
    EXPECT_EQ(Exchange({0x01, kSetting, 1}), "a");
    EXPECT_EQ(Exchange({0x01, kSetting, 2}), "a");
    EXPECT_EQ(notices.size(), 2u);
    EXPECT_EQ(Exchange({0x01, kSetting, 3}), "");
    EXPECT_FALSE(emu::IsPlugged(device));
    ASSERT_EQ(notices.size(), 3u);
    EXPECT_FALSE(notices[2].arrival);
    EXPECT_EQ(Handled(), 3);
    Bytes stored;
    ASSERT_TRUE(emu::GetScalar(device, kSetting, stored));
    EXPECT_EQ(stored, Bytes{3});

    // Reset removes the sink.
    emu::Reset();
    emu::DeviceConfig config;
    emu::Unplug(emu::Plug(config));
    EXPECT_EQ(notices.size(), 3u);
}

// A device pulled and plugged back gets a new node: the handle opened before
// fails from then on, also when the device is back before the tool made any
// call (unplug and plug in quick succession), while one opened afterwards
// works. The same for a device pulled after taking a frame, and for one that
// rebooted while the tool was not looking.
TEST_F(EmulatorFaults, AHandleOpenedBeforeTheDeviceWentFailsAfterItIsBack) {
    enum Way { kUnplugAndPlug, kPulledAfterAFrame, kRebooted };
    for (const Way way : {kUnplugAndPlug, kPulledAfterAFrame, kRebooted}) {
        SCOPED_TRACE(way == kUnplugAndPlug ? "unplug and plug" : way == kPulledAfterAFrame ? "pulled after a frame"
                                                                                            : "rebooted");
        emu::Reset();
        if (handle) hid_close(handle);
        handle = nullptr;
        std::vector<emu::HotPlugNotice> notices;
        emu::SetHotPlugSink([&](const emu::HotPlugNotice& n) { notices.push_back(n); });
        emu::DeviceConfig config;
        config.rebootMs = 60000;  // back only when plugged again, however slow the machine
        device = emu::Plug(config);
        handle = hid_open(kFamilyVendorId, config.productId, L"00012345");
        ASSERT_NE(handle, nullptr);
        hid_device* old = handle;

        if (way == kUnplugAndPlug) {
            emu::Unplug(device);
            emu::Replug(device);
        } else if (way == kPulledAfterAFrame) {
            emu::UnplugAfterFrames(device, 1);
            EXPECT_EQ(Exchange({0x01, kSetting, 1}), "") << "pulled before it acknowledged";
            emu::Replug(device);
        } else {
            EXPECT_EQ(Exchange({0x16}), "a");
            // Down once its acknowledgement has left it: nothing opens then.
            hid_device* probe = nullptr;
            while ((probe = hid_open(kFamilyVendorId, config.productId, L"00012345")) != nullptr) hid_close(probe);
            emu::Replug(device);  // its reboot ends
        }
        ASSERT_TRUE(emu::IsPlugged(device));
        if (way != kRebooted) {
            ASSERT_EQ(notices.size(), 2u);
            EXPECT_FALSE(notices[0].arrival);
            EXPECT_TRUE(notices[1].arrival);
        }

        // A new node opens and works; the old handle fails, reading and writing.
        hid_device* fresh = hid_open(kFamilyVendorId, config.productId, L"00012345");
        ASSERT_NE(fresh, nullptr);
        std::uint8_t bytes[frame::kReportDataSize] = {};
        EXPECT_EQ(hid_read_timeout(old, bytes, sizeof bytes, 0), -1) << "the old handle still reads";
        std::uint8_t report[frame::kReportSize] = {};
        EXPECT_EQ(hid_write(old, report, sizeof report), -1) << "the old handle still writes";
        handle = fresh;
        hid_close(old);
        EXPECT_EQ(Exchange({0x01, kSetting, 2}), "a");
        Bytes stored;
        ASSERT_TRUE(emu::GetScalar(device, kSetting, stored));
        EXPECT_EQ(stored, Bytes{2});
        EXPECT_EQ(emu::OpenHandleCount(device), 1);
    }
}

}  // namespace
