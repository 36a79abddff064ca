// A device unplugged and plugged back while its settings window works, end to
// end: the emulator pulls the device at a chosen frame of a read or a write
// and announces its going and coming as the hot-plug monitor does (nothing
// here announces anything by hand). A read cut off stops and waits for the
// device, with nothing reported done; a write cut off keeps what the device
// did not take pending; once the device is back the window takes it up again
// and a new read, or the rest of the write (through lost acknowledgements),
// goes through.
#include "e2e_fixture.h"

#include "link/UsbNotices.h"

#include <wx/app.h>

#include <algorithm>
#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace {

using e2e::Bytes;
using D = SettingsDialog;
using Key = std::pair<int, int>;  // setting id, list entry (0 for a value)

// Every USB notice a registered window receives for the device's product.
class NoticeLog : public wxEvtHandler {
public:
    NoticeLog() {
        Bind(EVT_USB_NOTICE, [this](UsbNoticeEvent& event) {
            if (MatchUsbArrival(&event.Notice(), 8)) arrivals.push_back(event.Notice().arrival);
            event.Skip();
        });
        handle = RegisterUsbNotification(this);
    }
    ~NoticeLog() override { UnregisterUsbNotification(handle); }
    std::vector<bool> arrivals;  // in order: false a removal, true an arrival

private:
    UsbNotificationHandle* handle = nullptr;
};

class HotPlugEndToEnd : public e2e::EndToEndTest {
protected:
    void SetUp() override {
        e2e::EndToEndTest::SetUp();
        // The emulator's notices reach the windows as the udev monitor's do: on
        // the GUI thread, whichever thread pulled the device.
        emu::SetHotPlugSink([](const emu::HotPlugNotice& n) {
            wxTheApp->CallAfter(
                [n] { AnnounceUsbNotice(MakeUsbNotice(n.arrival, n.vendorId, n.productId, n.serial)); });
        });
    }

    // The device is pulled once it has taken `frames` more frames; the wait
    // window that follows sees the window as the cut left it (`whileAway`)
    // and plugs the device back. Runs `session` to its end and waits until
    // the window has the device again.
    void CutOffAndBack(int frames, const std::function<void()>& session, const std::function<void()>& whileAway) {
        const int waitsBefore = waitWindows;
        awaitedLinkUps = linkUps + 1;
        emu::UnplugAfterFrames(device, frames);
        onWaitWindow = [this, whileAway](wxDialog* dialog) {
            // The captures go with the hook: copied first.
            const int pulled = device;
            const std::function<void()> check = whileAway;
            onWaitWindow = nullptr;
            EXPECT_FALSE(emu::IsPlugged(pulled));
            check();
            dialog->CallAfter([pulled] { emu::Replug(pulled); });
        };
        session();
        ASSERT_TRUE(SessionEnded());
        EXPECT_EQ(waitWindows, waitsBefore + 1) << "the lost device is waited for";
        ASSERT_TRUE(WaitUntilIdle()) << "the device is back in the window";
        EXPECT_EQ(notices.arrivals, (std::vector<bool>{false, true}));
    }

    // The settings and list entries the model has marked to be written.
    std::set<Key> Pending() {
        std::set<Key> keys;
        for (int id = 0; id < 256; ++id) {
            const int entries = std::max(1, Model().ListEntryCount(id));
            for (int entry = 0; entry < entries; ++entry)
                if (Model().IsSettingPending(id, entry)) keys.insert({id, entry});
        }
        return keys;
    }

    // The settings and list entries the device was sent, and how many write
    // packets it took in all.
    std::set<Key> Written(int* packets = nullptr) {
        std::set<Key> keys;
        int n = 0;
        for (const Bytes& p : Sent()) {
            if (p.size() >= 3 && p[0] == 0x01) keys.insert({p[1], 0});
            else if (p.size() >= 4 && p[0] == 0x02) keys.insert({p[1], p[2]});
            else continue;
            ++n;
        }
        if (packets) *packets = n;
        return keys;
    }

    // Every setting and list entry the device holds that a write sends
    // becomes a change to write.
    void MarkAllTheDeviceHolds() {
        Bytes stored;
        for (int id = WriteSettingsDialog::kFirstId; id <= static_cast<int>(WriteSettingsDialog::kLastId); ++id) {
            const auto setting = static_cast<std::uint8_t>(id);
            const int entries = Model().ListEntryCount(id);
            if (entries == 0 && emu::GetScalar(device, setting, stored)) Model().MarkSettingChanged(id, 0);
            for (int entry = 0; entry < entries; ++entry)
                if (emu::GetEntry(device, setting, static_cast<std::uint8_t>(entry), stored))
                    Model().MarkSettingChanged(id, entry);
        }
    }

    int ReadRequests() {
        int n = 0;
        for (const Bytes& p : Sent()) n += p.size() == 2 && p[0] == 0x03;
        return n;
    }

    NoticeLog notices;
};

TEST_F(HotPlugEndToEnd, ReadCutOffWaitsForTheDeviceAndReadsAgainOnceItIsBack) {
    ASSERT_NO_FATAL_FAILURE(PlugAndRead(ModelId::qdm04, e2e::kAllGroups));
    const int fullRead = ReadRequests();
    emu::ClearReceivedPackets(device);

    // The access request and 40 read requests reach the device, the last
    // one unanswered: the read stops and the window waits for the device,
    // with nothing of the read kept, shown or offered to save or write. Once
    // the device is back, the window says that the read was cut short.
    testsupport::ExpectModal(settingsrig::ReadCutShortBox());
    ASSERT_NO_FATAL_FAILURE(CutOffAndBack(41, [this] { Click(D::ID_BUTTON5); }, [this] {
        EXPECT_EQ(ReadRequests(), 40);
        EXPECT_EQ(Tree().GetCount(), 0u);
        EXPECT_FALSE(Enabled(D::ID_BUTTON4));
        EXPECT_FALSE(window->IsWriteEnabled());
        EXPECT_EQ(testsupport::PendingModalAnswers(), 1u) << "nothing said before the device is back";
    }));
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u) << "the read cut short was not reported";
    EXPECT_EQ(Tree().GetCount(), 0u);
    EXPECT_FALSE(Enabled(D::ID_BUTTON4));
    EXPECT_FALSE(Enabled(D::ID_BUTTON2));

    // Back: a new read walks every setting again and ends as a finished read.
    emu::ClearReceivedPackets(device);
    ReadAll();
    EXPECT_EQ(ReadRequests(), fullRead);
    EXPECT_GT(Tree().GetCount(), 100u);
    EXPECT_TRUE(Enabled(D::ID_BUTTON4));
    EXPECT_TRUE(Enabled(D::ID_BUTTON2));
}

TEST_F(HotPlugEndToEnd, WriteCutOffKeepsTheRestPendingAndEndsThroughLostAcknowledgements) {
    ASSERT_NO_FATAL_FAILURE(PlugAndRead(ModelId::qdm04, e2e::kAllGroups));
    // What the device holds once the window has written everything in one go.
    MarkAllTheDeviceHolds();
    WriteAll();
    const std::string writtenInOneGo = emu::DumpFixture(device);

    MarkAllTheDeviceHolds();
    const std::set<Key> changes = Pending();
    ASSERT_GT(changes.size(), 100u);
    emu::ClearReceivedPackets(device);

    // The access request and 40 writes reach the device; the 40th is stored
    // but never acknowledged. No word of success; what was acknowledged is
    // done, the rest stays pending, and once the device is back the window
    // says that the write was cut short.
    testsupport::ExpectModal(settingsrig::WriteCutShortBox());
    ASSERT_NO_FATAL_FAILURE(CutOffAndBack(41, [this] { Click(D::ID_BUTTON2); }, [] {
        EXPECT_EQ(testsupport::PendingModalAnswers(), 1u) << "nothing said before the device is back";
    }));
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u) << "the write cut short was not reported";
    const std::set<Key> sent = Written();
    ASSERT_EQ(sent.size(), 40u);
    std::set<Key> pendingAfterCut = Pending();
    std::set<Key> expected;
    for (const Key& key : changes)
        if (!sent.count(key)) expected.insert(key);
    // The last write the device took (writes go in the order of their keys).
    expected.insert(*sent.rbegin());
    EXPECT_EQ(pendingAfterCut, expected);
    EXPECT_TRUE(Enabled(D::ID_BUTTON2)) << "the rest can be written again";

    // Back, and the acknowledgements of the device now get lost or garbled
    // now and then (a fixed seed: the same ones on every run). The write sends
    // each of them again, and ends with all written.
    emu::ClearReceivedPackets(device);
    emu::SetSeed(20240611);
    emu::FaultRates lossy;
    lossy.ackDropRate = 0.02;
    lossy.ackCorruptRate = 0.02;
    emu::SetFaultRates(device, lossy);
    WriteAll();
    int packets = 0;
    EXPECT_EQ(Written(&packets), pendingAfterCut);
    EXPECT_GT(packets, static_cast<int>(pendingAfterCut.size())) << "no acknowledgement was lost: nothing was retried";
    EXPECT_FALSE(Model().HasPendingSettings());
    // Nothing was garbled or lost on the way, nor written twice to harm.
    EXPECT_EQ(emu::DumpFixture(device), writtenInOneGo);
}

}  // namespace
