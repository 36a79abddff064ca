// The haptic-feedback prompt against an emulated qdm04: "Test" plays the
// selected pattern on the device; without a device it is disabled, and it
// is off while the device is away and on again once it is back.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>

#include "../session/test_transfer_rig.h"
#include "editing/HapticVibraFeedbackDialog.h"
#include "models/Models.h"
#include "prompt_test_helpers.h"

namespace {

using prompttest::Press;
using prompttest::PressCancel;
using prompttest::PressOk;
using prompttest::Result;

class HapticPromptTest : public sessionrig::DeviceRigTest {
protected:
    int TestCommandsSent() const {
        int n = 0;
        for (const auto& p : Sent())
            if (p.size() >= 2 && p[0] == 0x20 && p[1] == 0x08) ++n;
        return n;
    }
};

TEST_F(HapticPromptTest, OpensOnTheStoredPatternUnderTheModelsLabels) {
    Open();
    struct Case {
        std::uint8_t stored;
        int shown;
    } cases[] = {{0, 0}, {4, 4}, {10, 10}, {11, 0}, {200, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        std::uint8_t value = c.stored;
        HapticVibraFeedbackDialog dialog(nullptr, model.get(), &value);
        ASSERT_EQ(dialog.PatternChoice()->GetCount(), 11u);
        EXPECT_EQ(dialog.PatternChoice()->GetString(0), model->vibraDurationWords[0]);
        EXPECT_EQ(dialog.PatternChoice()->GetString(10), "1000ms");
        EXPECT_EQ(dialog.PatternChoice()->GetSelection(), c.shown);
        EXPECT_TRUE(dialog.TestButton()->IsEnabled());
        PressOk(dialog);
        EXPECT_EQ(Result(dialog), c.stored == c.shown ? wxID_IGNORE : wxID_OK);
        EXPECT_EQ(value, c.shown) << "a stored index above 10 becomes OFF on OK";
    }
}

TEST_F(HapticPromptTest, OkWritesAChosenPatternCancelNothing) {
    Open();
    std::uint8_t value = 4;
    {
        HapticVibraFeedbackDialog dialog(nullptr, model.get(), &value);
        dialog.PatternChoice()->SetSelection(10);
        PressOk(dialog);
        EXPECT_EQ(Result(dialog), wxID_OK);
        EXPECT_EQ(value, 10);
    }
    {
        HapticVibraFeedbackDialog dialog(nullptr, model.get(), &value);
        dialog.PatternChoice()->SetSelection(7);
        Press(dialog.TestButton());
        PressCancel(dialog);
        EXPECT_EQ(Result(dialog), wxID_CANCEL);
        EXPECT_EQ(value, 10);
    }
    EXPECT_EQ(TestCommandsSent(), 1);
}

TEST_F(HapticPromptTest, TestSendsTheSelectedPatternOncePerClick) {
    Open();
    std::uint8_t value = 0;
    HapticVibraFeedbackDialog dialog(nullptr, model.get(), &value);
    dialog.PatternChoice()->SetSelection(7);
    Press(dialog.TestButton());
    Press(dialog.TestButton());
    dialog.PatternChoice()->SetSelection(0);
    Press(dialog.TestButton());  // "OFF" sends nothing
    const auto sent = Sent();
    std::vector<sessionrig::Bytes> tests;
    for (const auto& p : sent)
        if (!p.empty() && p[0] == 0x20) tests.push_back(p);
    ASSERT_EQ(tests.size(), 2u);
    EXPECT_EQ(tests[0], (sessionrig::Bytes{0x20, 0x08, 0x07}));
    EXPECT_EQ(tests[1], (sessionrig::Bytes{0x20, 0x08, 0x07}));
    EXPECT_EQ(value, 0) << "Test writes nothing";
    PressCancel(dialog);
}

TEST_F(HapticPromptTest, TestIsOffWhileTheDeviceIsAwayAndOnOnceItIsBack) {
    Open();
    model->ackWaitMs = 600000;  // a wait for an answer would hang the test
    std::uint8_t value = 3;
    auto* dialog = new HapticVibraFeedbackDialog(owner, model.get(), &value);
    dialog->Show();  // as in its modal loop: the toolkit updates its buttons when idle
    wxButton* test = dialog->TestButton();
    EXPECT_TRUE(test->IsEnabled());

    emu::Unplug(device);
    // Waits for the worker to notice (generously: the machine may be loaded).
    ASSERT_TRUE(testsupport::PumpUntil([test] { return !test->IsEnabled(); }, 60000));
    dialog->PatternChoice()->SetSelection(5);
    dialog->OnTest();  // a click that reaches it all the same
    EXPECT_EQ(TestCommandsSent(), 0) << "nothing goes to a device that is away";
    EXPECT_FALSE(dialog->HasEnded()) << "the prompt stays open";

    emu::Replug(device);
    model->RequestDeviceSearch();  // as the arrival notice does
    ASSERT_TRUE(testsupport::PumpUntil([test] { return test->IsEnabled(); }, 60000));
    EXPECT_EQ(TestCommandsSent(), 0) << "nothing was sent on its own";
    Press(test);
    EXPECT_EQ(TestCommandsSent(), 1);
    EXPECT_EQ(Sent().back(), (sessionrig::Bytes{0x20, 0x08, 0x05}));

    dialog->PatternChoice()->SetSelection(6);
    PressOk(*dialog);
    EXPECT_EQ(Result(*dialog), wxID_OK);
    EXPECT_EQ(value, 6);
    dialog->Destroy();
}

TEST(HapticPromptFile, TestIsDisabledWithoutADevice) {
    wxFrame* owner = new wxFrame(nullptr, wxID_ANY, "settings file");
    {
        qdm04 model(owner, nullptr, DeviceEntry{});
        ASSERT_FALSE(model.HasWorker());
        std::uint8_t value = 2;
        HapticVibraFeedbackDialog dialog(nullptr, &model, &value);
        EXPECT_FALSE(dialog.TestButton()->IsEnabled());
        dialog.OnTest();  // even when reached, it sends nothing and does not fail
        dialog.PatternChoice()->SetSelection(9);
        PressOk(dialog);
        EXPECT_EQ(Result(dialog), wxID_OK);
        EXPECT_EQ(value, 9);
    }
    owner->Destroy();
    testsupport::PumpFor(1);
}

}  // namespace
