// Discovery of the family's devices and the matching of USB notices.
#include "Emulator.h"
#include "TestSupport.h"
#include "link/Discovery.h"
#include "link/UsbNotices.h"
#include "quib_config.h"

#include <gtest/gtest.h>

namespace {

// Checks how plugged devices become table entries, and how USB notices are matched and handed to
// registered windows. The discovery tests plug emulated devices, refresh a DeviceTable for one
// vendor id and read the entries back. The notice tests build their notices directly and plug
// nothing. Plugged devices outlive a single test body, so both discovery tests reset the emulator
// before plugging and again at the end.
emu::DeviceConfig Device(std::uint16_t pid, std::u16string serial, std::u16string name = u"Phone") {
    emu::DeviceConfig c;
    c.productId = pid;
    c.serial = std::move(serial);
    c.productName = std::move(name);
    return c;
}

TEST(Discovery, ListsDevicesInFamilyOrderWithTheirFields) {
    emu::Reset();
    emu::Plug(Device(8, u"00000042", u"QDM04"));
    emu::Plug(Device(4, u"123abc", u"Anything"));
    // Leading blanks and a sign are accepted in the number: this text reads as -17, while "123abc"
    // above stops at the first letter and gives 123.
    emu::Plug(Device(7, u"  -17", u"QDM03"));
    auto noSerial = Device(9, u"");
    noSerial.hasSerial = false;
    emu::Plug(noSerial);
    emu::Plug(Device(9, u""));                          // empty serial: not listed either
    auto busy = Device(10, u"77");
    busy.openable = false;
    emu::Plug(busy);
    emu::Plug(Device(11, u"12345678901234567890123", std::u16string(150, u'N')));
    auto other = Device(8, u"5");
    // XOR with a nonzero mask yields a different id whatever the family's vendor id is.
    other.vendorId = kFamilyVendorId ^ 0x1111;           // another vendor
    emu::Plug(other);

    DeviceTable table;
    RefreshDeviceTable(table, kFamilyVendorId);
    // Eight devices are plugged; the two without a usable serial and the one of another vendor
    // drop out, leaving five. The assertion stops the test before entries beyond the count are
    // read.
    ASSERT_EQ(table.count, 5);
    const DeviceEntry* e = table.entries;
    EXPECT_EQ(e[0].productId, 7);
    EXPECT_EQ(e[0].serialNumber, -17);
    EXPECT_EQ(e[1].productId, 4);
    EXPECT_EQ(EntryProductName(e[1]), u"GUARDSMAN");
    EXPECT_EQ(e[1].serialNumber, 123);
    EXPECT_EQ(e[2].productId, 8);
    EXPECT_EQ(EntryProductName(e[2]), u"QDM04");
    EXPECT_EQ(e[2].busy, 0);
    EXPECT_EQ(e[3].productId, 10);
    EXPECT_EQ(e[3].busy, 1);
    // Serial cut to 19 characters: the device cannot be opened by it.
    EXPECT_EQ(EntrySerialText(e[4]), u"1234567890123456789");
    EXPECT_EQ(e[4].busy, 1);
    // The 150-character name is cut to 99, which leaves index 99 for the terminating zero.
    EXPECT_EQ(EntryProductName(e[4]).size(), 99u);
    EXPECT_EQ(e[4].productName[99], 0);
    emu::Reset();
}

TEST(Discovery, KeepsAtMostTwentyDevices) {
    emu::Reset();
    for (int i = 0; i < 25; ++i) emu::Plug(Device(8, u"1" + std::u16string(1, char16_t(u'A' + i))));
    DeviceTable table;
    RefreshDeviceTable(table, kFamilyVendorId);
    EXPECT_EQ(table.count, 20);
    // Serials run from 1A to 1Y in plug order; index 19 is u'A' + 19, or T, so the first twenty
    // are kept and the last five dropped.
    EXPECT_EQ(EntrySerialText(table.entries[19]), u"1T");
    emu::Reset();
    // Refreshing the same table with nothing plugged must clear the old count of 20, not add to
    // it.
    RefreshDeviceTable(table, kFamilyVendorId);
    EXPECT_EQ(table.count, 0);
}

TEST(UsbNotices, MatchFamilyAndProduct) {
    const UsbNotice ours = MakeUsbNotice(true, kFamilyVendorId, 7, u"ABC");
    EXPECT_NE(MatchUsbArrival(&ours, 0), nullptr);
    EXPECT_NE(MatchUsbArrival(&ours, 7), nullptr);
    EXPECT_EQ(MatchUsbArrival(&ours, 8), nullptr);
    EXPECT_EQ(MatchUsbArrival(nullptr, 0), nullptr);
    const UsbNotice other = MakeUsbNotice(true, kFamilyVendorId ^ 0x0101, 7);
    EXPECT_EQ(MatchUsbArrival(&other, 0), nullptr);
    // Lower-case vendor text does not match; a product text before the vendor text does not count.
    UsbNotice lower = ours;
    for (auto& c : lower.deviceName) c = (c >= u'A' && c <= u'F') ? c + 32 : c;
    EXPECT_EQ(MatchUsbArrival(&lower, 0), nullptr);
    char text[64];
    std::snprintf(text, sizeof text, "USB#PID_0007&VID_%04X#", kFamilyVendorId);
    UsbNotice swapped;
    for (char* p = text; *p; ++p) swapped.deviceName.push_back(*p);
    // Product 0 accepts any product, so the vendor text alone is enough here.
    EXPECT_NE(MatchUsbArrival(&swapped, 0), nullptr);
    EXPECT_EQ(MatchUsbArrival(&swapped, 7), nullptr);
}

TEST(UsbNotices, ReachRegisteredWindowsOnly) {
    struct Listener : wxEvtHandler {
        std::vector<UsbNotice> got;
        Listener() { Bind(EVT_USB_NOTICE, [this](UsbNoticeEvent& e) { got.push_back(e.Notice()); }); }
    } a, b;
    UsbNotificationHandle* ha = RegisterUsbNotification(&a);
    UsbNotificationHandle* hb = RegisterUsbNotification(&b);
    // Both windows are registered now; the second notice follows the removal of b, hence two for a
    // and one for b.
    AnnounceUsbNotice(MakeUsbNotice(true, kFamilyVendorId, 8));
    EXPECT_EQ(UnregisterUsbNotification(hb), 1);
    EXPECT_EQ(UnregisterUsbNotification(nullptr), 0);
    AnnounceUsbNotice(MakeUsbNotice(false, kFamilyVendorId, 8));
    testsupport::PumpFor(20);
    ASSERT_EQ(a.got.size(), 2u);
    EXPECT_TRUE(a.got[0].arrival);
    EXPECT_FALSE(a.got[1].arrival);
    EXPECT_EQ(b.got.size(), 1u);
    // The listeners are locals, so a is unregistered before it goes out of scope.
    UnregisterUsbNotification(ha);
    // The monitor starts (or reports that udev is missing) without harm.
    StartUdevMonitor();
    StopUdevMonitor();
}

}  // namespace
