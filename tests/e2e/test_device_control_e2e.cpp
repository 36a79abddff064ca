// The device-control window opened from a settings window on an emulated
// qdm04, end to end: renaming the device and setting its contrast, a reboot
// after which the window finds the device again, and a password change after
// which only the new password gives access.
#include "EmulatedEntry.h"
#include "e2e_fixture.h"

#include "link/Discovery.h"
#include "session/DeviceControlDialog.h"
#include "session/PassWordChangeDialog.h"

#include <wx/panel.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

namespace {

using e2e::Answer;
using e2e::Box;
using e2e::Bytes;
using e2e::Press;
using e2e::Trigger;
using testsupport::NameField;
using DC = DeviceControlDialog;

class DeviceControlEndToEnd : public e2e::EndToEndTest {
protected:
    void SetUp() override {
        e2e::EndToEndTest::SetUp();
        DC::defaultTiming.fetchPauseMs = 1000;
    }
    void TearDown() override {
        e2e::EndToEndTest::TearDown();
        DC::defaultTiming = DC::Timing();
    }

    void PlugQdm04(const std::string& password = std::string()) { PlugModel(ModelId::qdm04, password); }

    // "Device control" in the settings window: the real window fetches the
    // device's name and contrast, then `work` runs inside its modal loop.
    void InDeviceControl(std::function<void(DC&)> work) {
        testsupport::ExpectModal(Answer(testsupport::kRunModalForReal, [work](wxDialog* dialog) {
            auto* control = dynamic_cast<DC*>(dialog);
            ASSERT_NE(control, nullptr) << dialog->GetTitle().utf8_string();
            dialog->CallAfter([control, work] {
                work(*control);
                // Whatever `work` did, the window ends.
                if (control->IsModal()) control->EndModal(wxID_CANCEL);
            });
        }));
    }

    // True when the device can be found on the bus (not away, not rebooting).
    bool DeviceListed() {
        DeviceTable table{};
        EnumerateDevices(table, kFamilyVendorId, 8);
        return table.count == 1;
    }
};

TEST_F(DeviceControlEndToEnd, RenameAndContrastReachTheDevice) {
    PlugQdm04();
    OpenReady(8);
    InDeviceControl([](DC& control) {
        EXPECT_EQ(control.GetNameField()->GetValue(), wxS("QUIB test")) << "fetched from the device";
        EXPECT_EQ(control.GetSlider()->GetValue(), 50);
        control.GetNameField()->ChangeValue(wxS("Front desk"));
        control.GetSlider()->SetValue(70);
        Press(control, DC::ID_BUTTON3);
        EXPECT_EQ(control.GetReturnCode(), wxID_OK);
    });
    Click(D::ID_BUTTON7);
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    EXPECT_EQ(Stored(3), NameField("Front desk"));
    EXPECT_EQ(Stored(127), Bytes{70});

    // The device keeps them: a fresh read shows the new name and contrast.
    ReadAll();
    wxTreeCtrl* tree = window->GetTree();
    EXPECT_EQ(tree->GetItemText(tree->GetRootItem()), wxS("Front desk"));
    EXPECT_EQ(Model().GetContrast(), 70);
    EXPECT_FALSE(Model().HasPendingSettings());
}

TEST_F(DeviceControlEndToEnd, RebootedDeviceIsFoundAgain) {
    PlugQdm04();
    OpenReady(8);
    const int lossesBefore = linkLosses;
    const int waitsBefore = waitWindows;
    awaitedLinkUps = linkUps + 1;
    // The hot-plug monitor announces the device once it is back on the bus.
    Trigger announce([&] { return linkLosses > lossesBefore && DeviceListed(); },
                     [] { AnnounceUsbNotice(MakeUsbNotice(true, kFamilyVendorId, 8)); });

    InDeviceControl([](DC& control) {
        Press(control, DC::ID_BUTTON1);
        EXPECT_EQ(control.GetReturnCode(), wxID_RESET);
        EXPECT_FALSE(control.GetPanel()->IsEnabled());
    });
    testsupport::ExpectModal(Box(_("Ok to reboot device?"), _("Confirm")));
    Click(D::ID_BUTTON7);
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    EXPECT_EQ(CountSent({0x16}), 1);

    // The wait window shows while the device is away and ends when the
    // window has found it again; the information sequence then runs anew.
    ASSERT_TRUE(WaitUntilIdle(10000));
    EXPECT_TRUE(announce.Fired());
    EXPECT_EQ(waitWindows, waitsBefore + 1);
    EXPECT_EQ(emu::OpenHandleCount(device), 1);
    EXPECT_EQ(CountSent({0x0D}), 2);
    EXPECT_TRUE(Enabled(D::ID_BUTTON5));
    EXPECT_TRUE(Enabled(D::ID_BUTTON7));

    ReadAll();
    EXPECT_TRUE(Model().IsSettingPresent(20));
    EXPECT_EQ(CountSent({0x03, 199}), 1);
}

TEST_F(DeviceControlEndToEnd, NewPasswordGivesAccessAndTheOldOneNoLonger) {
    PlugQdm04("secret");
    OpenReady(8);
    InDeviceControl([](DC& control) {
        Press(control, DC::ID_BUTTON5);
        EXPECT_FALSE(control.GetReturnCode()) << "the window stays open after the change";
        Press(control, DC::ID_BUTTON4);
    });
    testsupport::ExpectModal(Answer(wxID_OK, [](wxDialog* dialog) {
        auto* passwords = dynamic_cast<PassWordChangeDialog*>(dialog);
        ASSERT_NE(passwords, nullptr);
        passwords->GetOldField()->ChangeValue(wxS("secret"));
        passwords->GetNewField()->ChangeValue(wxS("fresh"));
        passwords->GetRetypeField()->ChangeValue(wxS("fresh"));
        Press(*passwords, PassWordChangeDialog::ID_BUTTON2);
    }));
    testsupport::ExpectModal(Box(_("Password changed successfully"), _("Ok!")));
    Click(D::ID_BUTTON7);
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    EXPECT_EQ(emu::CurrentPassword(device), "fresh");

    // A read asks for the password: the old one is refused, the new one works.
    testsupport::ExpectModal(Answer(wxID_OK, nullptr, wxS("secret")));
    testsupport::ExpectModal(Answer(wxID_OK, nullptr, wxS("fresh")));
    ReadAll();
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    EXPECT_TRUE(emu::IsAuthorised(device));
    EXPECT_TRUE(Model().IsSettingPresent(20));
    EXPECT_TRUE(Enabled(D::ID_BUTTON2));
}

}  // namespace
