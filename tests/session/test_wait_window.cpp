// The wait-for-device window: its activity bar, how it ends, and that only
// one is ever shown.
#include "settings_window_rig.h"

#include <wx/frame.h>
#include <wx/gauge.h>

namespace {

using settingsrig::Answer;

// The tests change process-wide statics (the tick length, the default link timing, the emulator),
// so TearDown puts each back, or the next test would inherit ten-minute ticks or a plugged device.
class WaitWindow : public ::testing::Test {
protected:
    void TearDown() override {
        WaitForPhoneDialog::tickMs = WaitForPhoneDialog::kDefaultTickMs;
        qdm_device::defaultLinkTiming = LinkTiming();
        emu::Reset();
    }
    settingsrig::ActiveEventLoop loop;
};

TEST_F(WaitWindow, BarCyclesEverySixteenTicksWhileTheDeviceIsAway) {
    WaitForPhoneDialog::tickMs = 600000;  // stepped by hand
    WaitForPhoneDialog wait(nullptr, nullptr);
    wxTimer source;
    wxTimerEvent tick(source);
    std::vector<int> shown;
    for (int i = 0; i < 18; ++i) {
        // The handler is called directly, so the bar advances exactly once per pass, whatever the
        // clock does.
        wait.OnTimer(tick);
        shown.push_back(wait.GetGauge()->GetValue());
    }
    // The bar shows the counter as it stood before the tick, held at 10: counts 10 to 15 all show
    // 10, and the seventeenth tick starts again at 0. After 18 ticks the counter is 18 - 16 = 2.
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 10, 10, 10, 10, 0, 1}));
    EXPECT_EQ(wait.GetTickCounter(), 2u);
}

TEST_F(WaitWindow, EndsOnTheFirstTickThatSeesTheLinkUp) {
    emu::DeviceConfig config;
    emu::Plug(config);
    qdm_device::defaultLinkTiming = {1, 5, 5};
    DeviceTable table{};
    EnumerateDevices(table, kFamilyVendorId, 8);
    ASSERT_EQ(table.count, 1);
    auto* owner = new wxFrame(nullptr, wxID_ANY, wxS("owner"));
    {
        // The model and the window both hold the owner's pointer, so this inner scope ends them
        // before the frame is destroyed.
        auto model = CreateModelForDevice(owner, nullptr, table.entries[0]);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return model->IsConnected(); }));
        WaitForPhoneDialog::tickMs = 10;
        WaitForPhoneDialog wait(owner, model.get());
        testsupport::AllowRealModal([](wxDialog* d) { return dynamic_cast<WaitForPhoneDialog*>(d) != nullptr; });
        EXPECT_EQ(wait.ShowModal(), wxID_OK);
        EXPECT_EQ(wait.GetGauge()->GetValue(), 0) << "the bar is not moved on the last tick";
    }
    owner->Destroy();
    // Destroy() only queues a top-level window for deletion; pumping events lets it happen within
    // this test.
    testsupport::PumpFor(5);
}

TEST_F(WaitWindow, CancelAndCloseBoxGiveUpWaiting) {
    WaitForPhoneDialog::tickMs = 10;
    testsupport::AllowRealModal([](wxDialog* d) { return dynamic_cast<WaitForPhoneDialog*>(d) != nullptr; });
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox);
        // Without a model no tick can see a link, so only the queued action below can end
        // ShowModal.
        WaitForPhoneDialog wait(nullptr, nullptr);
        // ShowModal blocks, so the action is queued beforehand and runs inside its modal loop.
        wait.CallAfter([&wait, closeBox] {
            if (closeBox) {
                wait.Close();
            } else {
                wxCommandEvent click(wxEVT_BUTTON, WaitForPhoneDialog::ID_BUTTON1);
                wait.FindWindow(WaitForPhoneDialog::ID_BUTTON1)->GetEventHandler()->ProcessEvent(click);
            }
        });
        EXPECT_EQ(wait.ShowModal(), wxID_CANCEL);
    }
}

TEST_F(WaitWindow, OnlyOneIsShownAndOnlyItsOwnerGivesTheSlotBack) {
    WaitForPhoneDialog::tickMs = 600000;
    ASSERT_EQ(WaitForPhoneDialog::OpenCount(), 0);
    // Held by pointer so that the slot can be given back in mid-test, while later windows are
    // still to come.
    auto first = std::make_unique<WaitForPhoneDialog>(nullptr, nullptr);
    EXPECT_FALSE(first->IsDiscarded());
    EXPECT_EQ(WaitForPhoneDialog::OpenCount(), 1);
    {
        WaitForPhoneDialog second(nullptr, nullptr);
        EXPECT_TRUE(second.IsDiscarded());
        // Returns at once: the test hook would fail any modal loop it saw.
        EXPECT_EQ(second.ShowModal(), wxID_CANCEL);
    }
    EXPECT_EQ(WaitForPhoneDialog::OpenCount(), 1) << "the discarded window did not lower the count";
    first.reset();
    EXPECT_EQ(WaitForPhoneDialog::OpenCount(), 0);
    WaitForPhoneDialog third(nullptr, nullptr);
    EXPECT_FALSE(third.IsDiscarded());
}

}  // namespace
