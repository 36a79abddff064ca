// The worker thread against the device emulator: events in order, commands
// acknowledged or failed, loss and return of the device, orderly shutdown.
#include "Emulator.h"
#include "EmulatedEntry.h"
#include "TestSupport.h"
#include "link/Discovery.h"
#include "link/WorkerLink.h"
#include "quib_config.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Records the worker's events as they are handled on the GUI thread.
class EventLog : public wxEvtHandler {
public:
    EventLog() {
        for (wxEventType t : {EVT_COMM_STARTED, EVT_COMM_DATA, EVT_COMM_DISCONNECTED, EVT_COMM_CONNECTED})
            Bind(wxEventTypeTag<LinkEvent>(t), &EventLog::OnEvent, this);
    }
    std::vector<wxEventType> types;
    std::vector<Bytes> data;
    std::vector<int> dataIds;
    int Count(wxEventType t) const { return (int)std::count(types.begin(), types.end(), t); }

private:
    void OnEvent(LinkEvent& e) {
        types.push_back(e.GetEventType());
        if (e.GetEventType() == EVT_COMM_DATA) {
            data.push_back(e.payload);
            dataIds.push_back(e.GetId());
            EXPECT_EQ(e.GetInt(), (int)e.payload.size());
        }
    }
};

LinkTiming FastTiming() {
    LinkTiming t;
    t.readTimeoutMs = 1;
    t.closedWaitMs = 5;
    t.closedSleepMs = 5;
    return t;
}

DeviceEntry EntryFor(std::uint16_t productId, const std::u16string& serial) {
    return testsupport::EmulatedEntry(productId, serial);
}

class WorkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        emu::Reset();
        emu::DeviceConfig c;
        c.productId = 8;
        c.serial = u"00012345";
        device = emu::Plug(c);
    }
    void TearDown() override {
        link.Stop();
        emu::SetCallLog(nullptr);
        emu::Reset();
    }
    bool WaitFor(wxEventType t, int count = 1) {
        return testsupport::PumpUntil([&] { return log.Count(t) >= count; });
    }
    int device = 0;
    EventLog log;
    WorkerLink link;
};

TEST_F(WorkerTest, ConnectsExchangesPacketsAndReportsData) {
    ASSERT_TRUE(link.Start(&log, EntryFor(8, u"00012345"), FastTiming()));
    ASSERT_TRUE(WaitFor(EVT_COMM_CONNECTED));
    ASSERT_GE(log.types.size(), 3u);
    EXPECT_EQ(log.types[0], EVT_COMM_DISCONNECTED);
    EXPECT_EQ(log.types[1], EVT_COMM_STARTED);
    EXPECT_EQ(log.types[2], EVT_COMM_CONNECTED);
    EXPECT_TRUE(link.IsDeviceOpen());

    const Bytes access{0x2C, 0xAA};
    EXPECT_EQ(link.SendAndWaitAck(access.data(), 2), 0);
    ASSERT_TRUE(WaitFor(EVT_COMM_DATA));
    EXPECT_EQ(log.data[0], (Bytes{76, 0xFF}));
    EXPECT_EQ(log.dataIds[0], 12345);
    // Two payloads in a row arrive in order.
    const Bytes a{0x01, 10, 1}, b{0x01, 11, 2};
    EXPECT_EQ(link.SendAndWaitAck(a.data(), 3), 0);
    EXPECT_EQ(link.SendAndWaitAck(b.data(), 3), 0);
    auto got = emu::ReceivedPackets(device);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[1], a);
    EXPECT_EQ(got[2], b);
    // A device packet that is not an acknowledgement, even one starting 0xFF.
    emu::SendFromDevice(device, {0xFF, 0x01});
    ASSERT_TRUE(WaitFor(EVT_COMM_DATA, 2));
    EXPECT_EQ(log.data[1], (Bytes{0xFF, 0x01}));
}

TEST_F(WorkerTest, UnacknowledgedFrameFailsAndTheNextOneGoesThrough) {
    ASSERT_TRUE(link.Start(&log, EntryFor(8, u"00012345"), FastTiming()));
    ASSERT_TRUE(WaitFor(EVT_COMM_CONNECTED));
    emu::SwallowNextAcks(device, 3);
    const Bytes p{0x03, 0x10};
    EXPECT_EQ(link.SendAndWaitAck(p.data(), 2), -1) << "given up after three transmissions";
    EXPECT_EQ(emu::ReceivedPackets(device).size(), 3u);
    EXPECT_EQ(link.SendAndWaitAck(p.data(), 2), 0);
    // A wait that runs out fails, and the late release does not end the next one.
    emu::SetSilent(device, true);
    EXPECT_EQ(link.SendAndWaitAck(p.data(), 2, 50), -1);
    emu::SetSilent(device, false);
    EXPECT_EQ(link.SendAndWaitAck(p.data(), 2), 0);
    // Payload lengths outside 1..127 are refused at once.
    Bytes big(128, 1);
    EXPECT_EQ(link.SendAndWaitAck(big.data(), 128), -1);
    EXPECT_EQ(link.PostPayload(big.data(), 0), -1);
}

// The emulator's calls that find devices, as the call log names them.
std::mutex g_callsMutex;
std::vector<std::string> g_calls;
void RecordCall(const char* line) {
    std::lock_guard<std::mutex> lock(g_callsMutex);
    g_calls.emplace_back(line);
}
// Records the emulator's calls from now on, and none before.
void StartCallLog() {
    {
        std::lock_guard<std::mutex> lock(g_callsMutex);
        g_calls.clear();
    }
    emu::SetCallLog(&RecordCall);
}
bool SearchFoundNothing() {
    std::lock_guard<std::mutex> lock(g_callsMutex);
    for (const std::string& call : g_calls)
        if (call.rfind("enumerate", 0) == 0 && call.size() > 4 && call.compare(call.size() - 4, 4, "-> 0") == 0)
            return true;
    return false;
}
// The searches and opens recorded, in order, each as its kind and result
// ("enumerate -> 1", "open -> 0").
std::vector<std::string> Looks() {
    std::lock_guard<std::mutex> lock(g_callsMutex);
    std::vector<std::string> looks;
    for (const std::string& call : g_calls) {
        const std::size_t space = call.find(' ');
        const std::size_t arrow = call.find(" -> ");
        const std::string kind = call.substr(0, space);
        if ((kind == "enumerate" || kind == "open") && arrow != std::string::npos)
            looks.push_back(kind + call.substr(arrow));
    }
    return looks;
}

// A device that drops off the link but stays on the bus and can be opened
// (a read error) is looked for at once after the loss and opened at that
// first look: one search of the bus and one open, with nobody asking for a
// search.
TEST_F(WorkerTest, LostDeviceStillOpenableIsOpenedAtTheFirstLookAfterTheLoss) {
    ASSERT_TRUE(link.Start(&log, EntryFor(8, u"00012345"), FastTiming()));
    ASSERT_TRUE(WaitFor(EVT_COMM_CONNECTED));
    StartCallLog();
    emu::BreakOpenHandles(device);
    ASSERT_TRUE(WaitFor(EVT_COMM_DISCONNECTED, 2));
    ASSERT_TRUE(WaitFor(EVT_COMM_CONNECTED, 2));
    EXPECT_EQ(Looks(), (std::vector<std::string>{"enumerate -> 1", "open -> 1"}));
    const Bytes p{0x03, 0x10};
    EXPECT_EQ(link.SendAndWaitAck(p.data(), 2), 0);
    EXPECT_EQ(emu::OpenHandleCount(device), 1);
}

// A device still rebooting when the worker looks after the loss is on the
// bus but cannot be opened yet: the worker keeps looking and opens it once it
// is back, with nobody asking for a search.
TEST_F(WorkerTest, LostDeviceStillRebootingIsOpenedOnceBackWithoutASearchRequest) {
    emu::Reset();
    emu::DeviceConfig c;
    c.productId = 8;
    c.serial = u"00012345";
    c.rebootMs = 600000;  // back only when plugged in again, below
    device = emu::Plug(c);
    ASSERT_TRUE(link.Start(&log, EntryFor(8, u"00012345"), FastTiming()));
    ASSERT_TRUE(WaitFor(EVT_COMM_CONNECTED));
    StartCallLog();
    const Bytes reboot{0x16};
    EXPECT_EQ(link.SendAndWaitAck(reboot.data(), 1), 0);
    ASSERT_TRUE(WaitFor(EVT_COMM_DISCONNECTED, 2));
    // Two looks, each finding the device and failing to open it.
    ASSERT_TRUE(testsupport::PumpUntil([] { return Looks().size() >= 4; }));
    std::vector<std::string> looks = Looks();
    EXPECT_EQ(std::vector<std::string>(looks.begin(), looks.begin() + 4),
              (std::vector<std::string>{"enumerate -> 1", "open -> 0", "enumerate -> 1", "open -> 0"}));
    EXPECT_EQ(log.Count(EVT_COMM_CONNECTED), 1);

    emu::Replug(device);  // the reboot is over
    ASSERT_TRUE(WaitFor(EVT_COMM_CONNECTED, 2)) << "found again once back, no search asked for";
    looks = Looks();
    ASSERT_GE(looks.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(looks.end() - 2, looks.end()),
              (std::vector<std::string>{"enumerate -> 1", "open -> 1"}));
    EXPECT_FALSE(SearchFoundNothing());
    const Bytes p{0x03, 0x10};
    EXPECT_EQ(link.SendAndWaitAck(p.data(), 2), 0);
    EXPECT_EQ(emu::OpenHandleCount(device), 1);
}

// A device that is gone when the worker looks after the loss is not looked
// for again until a search is asked for; a sender waiting on it fails.
TEST_F(WorkerTest, LostDeviceAbsentWhenLookedForWaitsForASearchRequest) {
    ASSERT_TRUE(link.Start(&log, EntryFor(8, u"00012345"), FastTiming()));
    ASSERT_TRUE(WaitFor(EVT_COMM_CONNECTED));
    StartCallLog();
    emu::Unplug(device);
    ASSERT_TRUE(WaitFor(EVT_COMM_DISCONNECTED, 2));
    EXPECT_FALSE(link.IsDeviceOpen());
    // The worker's one look after the loss found nothing: it now waits.
    ASSERT_TRUE(testsupport::PumpUntil(SearchFoundNothing));
    emu::SetCallLog(nullptr);
    emu::Replug(device);
    testsupport::PumpFor(50);
    EXPECT_EQ(log.Count(EVT_COMM_CONNECTED), 1) << "no search without a request";
    link.RequestDeviceSearch();
    ASSERT_TRUE(WaitFor(EVT_COMM_CONNECTED, 2));
    const Bytes p{0x03, 0x10};
    EXPECT_EQ(link.SendAndWaitAck(p.data(), 2), 0);
    // A search request while open changes nothing.
    link.RequestDeviceSearch();
    testsupport::PumpFor(30);
    EXPECT_EQ(log.Count(EVT_COMM_CONNECTED), 2);
    EXPECT_EQ(emu::OpenHandleCount(device), 1);
}

TEST_F(WorkerTest, UnpluggedMidFrameReleasesTheSenderWithAFailure) {
    ASSERT_TRUE(link.Start(&log, EntryFor(8, u"00012345"), FastTiming()));
    ASSERT_TRUE(WaitFor(EVT_COMM_CONNECTED));
    emu::SetSilent(device, true);
    std::thread unplug([&] {
        wxMilliSleep(30);
        emu::Unplug(device);
    });
    const Bytes p{0x03, 0x10};
    EXPECT_EQ(link.SendAndWaitAck(p.data(), 2, 5000), -1);
    unplug.join();
}

TEST_F(WorkerTest, PayloadQueuedWhileAbsentIsSentOnceTheDeviceOpens) {
    emu::Unplug(device);
    ASSERT_TRUE(link.Start(&log, EntryFor(8, u"00012345"), FastTiming()));
    ASSERT_TRUE(WaitFor(EVT_COMM_STARTED));
    EXPECT_EQ(log.types[0], EVT_COMM_DISCONNECTED);
    const Bytes p{0x01, 12, 7};
    EXPECT_EQ(link.SendAndWaitAck(p.data(), 3, 50), -1) << "nobody acknowledges while absent";
    emu::Replug(device);
    link.RequestDeviceSearch();
    ASSERT_TRUE(WaitFor(EVT_COMM_CONNECTED));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return emu::ReceivedPackets(device).size() == 1; }));
    EXPECT_EQ(emu::ReceivedPackets(device)[0], p);
}

// A link that waits as long as it may in every idle state: whatever goes
// through must have woken the worker, not been found by a look in passing.
LinkTiming SleepyTiming() {
    LinkTiming t;
    t.readTimeoutMs = 1;   // the link's rules count cycles; keep them short
    t.activeForMs = 0;     // never "flowing": idle waits are the long ones
    t.idleWaitMs = 600000;
    t.closedWaitMs = 600000;
    t.closedSleepMs = 600000;
    return t;
}

TEST_F(WorkerTest, ARequestWakesAnIdleLinkAndStopWakesEveryWait) {
    ASSERT_TRUE(link.Start(&log, EntryFor(8, u"00012345"), SleepyTiming()));
    ASSERT_TRUE(WaitFor(EVT_COMM_CONNECTED));
    const Bytes p{0x03, 0x10};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(link.SendAndWaitAck(p.data(), 2), 0) << i;
    // A payload nobody waits for goes out as well.
    link.PostPayload(p.data(), 2);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return emu::ReceivedPackets(device).size() == 6; }));
    link.Stop();
    EXPECT_FALSE(link.HasWorker());
    wxCriticalSectionLocker lock(link.DeviceLock());
    EXPECT_EQ(link.Shared().threadAlive, 0) << "joined: the thread object is gone";
}

TEST_F(WorkerTest, ABusyDeviceFailsWaitingSendersAtOnceAndKeepsTheRest) {
    emu::SetOpenable(device, false);
    LinkTiming timing = SleepyTiming();
    timing.closedSleepMs = 1;  // the worker tries to open the device again and again
    ASSERT_TRUE(link.Start(&log, EntryFor(8, u"00012345"), timing));
    ASSERT_TRUE(WaitFor(EVT_COMM_STARTED));
    const Bytes waited{0x03, 0x11}, posted{0x03, 0x12};
    EXPECT_EQ(link.SendAndWaitAck(waited.data(), 2, kAckWaitMs), -1);
    link.PostPayload(posted.data(), 2);
    emu::SetOpenable(device, true);
    ASSERT_TRUE(WaitFor(EVT_COMM_CONNECTED));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return emu::ReceivedPackets(device).size() == 1; }));
    EXPECT_EQ(emu::ReceivedPackets(device)[0], posted);
}

TEST(WorkerLifecycle, StopsCleanlyInEveryState) {
    emu::Reset();
    emu::DeviceConfig c;
    const int device = emu::Plug(c);
    {  // stopped before it ran a single pass
        EventLog log;
        WorkerLink link;
        ASSERT_TRUE(link.Start(&log, EntryFor(8, u"00012345"), FastTiming()));
        link.Stop();
        EXPECT_FALSE(link.HasWorker());
    }
    {  // stopped while the device is open: the device is closed
        EventLog log;
        WorkerLink link;
        ASSERT_TRUE(link.Start(&log, EntryFor(8, u"00012345"), FastTiming()));
        ASSERT_TRUE(testsupport::PumpUntil([&] { return link.IsDeviceOpen(); }));
        const Bytes p{0x03, 0x10};
        link.PostPayload(p.data(), 2);
        link.PostPayload(p.data(), 2);
    }
    EXPECT_EQ(emu::OpenHandleCount(device), 0);
    {  // stopped while the device is absent, with the default timing
        emu::Unplug(device);
        EventLog log;
        WorkerLink link;
        ASSERT_TRUE(link.Start(&log, EntryFor(8, u"00012345")));
        testsupport::PumpFor(20);
    }
    {  // stopped in the middle of the longest waits there are
        EventLog log;
        WorkerLink link;
        ASSERT_TRUE(link.Start(&log, EntryFor(8, u"00012345"), SleepyTiming()));
        ASSERT_TRUE(testsupport::PumpUntil([&] { return log.Count(EVT_COMM_STARTED) == 1; }));
        link.Stop();
    }
    {  // no worker for an entry that names no device
        WorkerLink link;
        EXPECT_FALSE(link.Start(nullptr, DeviceEntry{}));
        const Bytes p{0x03, 0x10};
        EXPECT_EQ(link.SendAndWaitAck(p.data(), 2), -1);
        EXPECT_EQ(link.RequestDeviceSearch(), 0);
    }
    emu::Reset();
}

}  // namespace
