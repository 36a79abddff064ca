#pragma once
// A settings window on an emulated device, with short timer intervals and a
// probe model that counts what the window asks of it. Shared by the settings
// window, device session and end-to-end tests.
#include "Emulator.h"
#include "NoticeAnswer.h"
#include "TestSupport.h"
#include "common/AppConfig.h"
#include "device/qdm_device.h"
#include "link/CommunicationThread.h"
#include "link/Discovery.h"
#include "link/UsbNotices.h"
#include "models/Models.h"
#include "quib_config.h"
#include "session/SettingsDialog.h"
#include "session/WaitForPhoneDialog.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/evtloop.h>
#include <wx/stattext.h>
#include <wx/msgdlg.h>
#include <wx/treectrl.h>
#include <wx/weakref.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace settingsrig {

using Bytes = std::vector<std::uint8_t>;

using testsupport::ActiveEventLoop;

// A qdm04 that records the access requests (with the window's poll count at
// each), counts edits, can fail one command once, and lets a test act before
// each command goes out and after each has returned.
class ProbeModel : public qdm04 {
public:
    using qdm04::qdm04;

    int RequestSessionState() override {
        auto* window = dynamic_cast<SettingsDialog*>(GetOwner());
        accessRequestPolls.push_back(window ? window->GetPollCount() : -1);
        return qdm04::RequestSessionState();
    }
    int EditItem(const wxTreeItemId& item) override {
        edited.push_back(item);
        return 0;
    }
    int SendAndWaitAck(const std::uint8_t* payload, int length) override {
        if (beforeSend) beforeSend(Bytes(payload, payload + length));
        if (!failOnce.empty() && length == static_cast<int>(failOnce.size()) &&
            std::equal(failOnce.begin(), failOnce.end(), payload)) {
            failOnce.clear();
            return -1;
        }
        const int result = qdm04::SendAndWaitAck(payload, length);
        if (afterSend) afterSend(Bytes(payload, payload + length), result);
        return result;
    }

    std::vector<int> accessRequestPolls;
    std::vector<wxTreeItemId> edited;
    Bytes failOnce;
    std::function<void(const Bytes& payload)> beforeSend;
    std::function<void(const Bytes& payload, int result)> afterSend;
};

// The identity answer of a device with the given firmware version.
inline Bytes IdentityAnswer(const std::string& firmware) {
    const std::string text = std::string("\0KXV94EU\0A\0B\0C\0", 15) + firmware + std::string("\0" "01\0", 4);
    return Bytes(text.begin(), text.end());
}

// A hardware code that names no optional part (no positioning, sensor or
// short-range radio): the settings trees are those of an unknown code.
constexpr const char* kPlainHardwareCode = "QDMX000A0021000012345678";

// The answer packet `code` with a text field of `width` bytes after `skip`
// unused bytes.
inline Bytes InfoTextAnswer(std::uint8_t code, const std::string& text, std::size_t width, std::size_t skip = 0) {
    Bytes packet{code};
    packet.insert(packet.end(), skip, 0x00);
    packet.insert(packet.end(), text.begin(), text.end());
    packet.resize(1 + skip + width, 0x00);
    return packet;
}

// What a device answers to each information query (by query code):
// identity, IMEI, hardware code, modem revision, positioning firmware and
// module information.
inline std::map<std::uint8_t, Bytes> InformationAnswers(const std::string& firmware = "KR4B.01.045.0000") {
    return {
        {0x0D, IdentityAnswer(firmware)},
        {0x0E, InfoTextAnswer(63, "356938035643809", 16)},
        {0x13, InfoTextAnswer(61, kPlainHardwareCode, 24)},
        {0x0F, InfoTextAnswer(64, "REVISION 12.04", 26)},
        {0x10, InfoTextAnswer(65, "GSD4e_4.1.2", 26, 1)},
        {0x2B, InfoTextAnswer(77, "SRD1", 23)},
    };
}

// The device answers every information query.
inline void AnswerEveryInformationQuery(int device, const std::string& firmware = "KR4B.01.045.0000") {
    for (const auto& [code, answer] : InformationAnswers(firmware)) emu::SetInfoAnswer(device, code, answer);
}

using testsupport::Answer;

// A message box captioned `caption` that says `message`, answered with OK.
inline testsupport::ModalAnswer MessageBoxSaying(const wxString& message, const wxString& caption) {
    return Answer(wxID_OK, [message, caption](wxDialog* dialog) {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        ASSERT_NE(box, nullptr) << dialog->GetTitle().utf8_string();
        EXPECT_EQ(box->GetMessage(), message);
        EXPECT_EQ(box->GetTitle(), caption);
    });
}

// An error notice captioned "Error!" that says `message`: what a lost device
// cut short, said once it is back, in the look of every other notice.
inline testsupport::ModalAnswer CutShortBox(const wxString& message) { return testsupport::ErrorNotice(message); }

inline testsupport::ModalAnswer ReadCutShortBox() {
    return CutShortBox(
        wxS("The device was lost during the read: the read was cut short and its settings are not shown.\n"
            "\"Read from device\" reads them again."));
}

inline testsupport::ModalAnswer WriteCutShortBox() {
    return CutShortBox(
        wxS("The device was lost during the write: the write was cut short.\n"
            "The settings still shown in red were not written, or the device did not confirm them; "
            "\"Write to device\" sends them."));
}

// What a device lost between the click on "Read from device" (or, `write`,
// "Write to device") and the reading or writing window leaves to say, once
// it is back.
inline testsupport::ModalAnswer NotStartedBox(bool write) {
    return CutShortBox(write ? wxS("The device was lost before the write began: nothing was written.\n"
                                   "The settings shown in red are still to be written; \"Write to device\" sends them.")
                             : wxS("The device was lost before the read began: nothing was read, and the window shows "
                                   "what it showed before.\n\"Read from device\" reads the device."));
}

// The box that names the device information still missing after the
// information sequence's last pass (`names` as the box lists them); a read
// asks for it again.
inline testsupport::ModalAnswer MissingInformationBox(const wxString& names) {
    return Answer(wxID_OK, [names](wxDialog* dialog) {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        ASSERT_NE(box, nullptr) << dialog->GetTitle().utf8_string();
        EXPECT_EQ(box->GetMessage(), wxS("This information could not be read from the device, even when asked again: ") +
                                         names + wxS(".\n\"Read from device\" asks for it again before it reads."));
        EXPECT_EQ(box->GetTitle(), wxS("Notice!"));
    });
}

class SettingsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        emu::Reset();
        AppConfig::Install();
        AppConfig::Clear();
        qdm_device::defaultLinkTiming.readTimeoutMs = 1;
        qdm_device::defaultLinkTiming.closedWaitMs = 5;
        qdm_device::defaultLinkTiming.closedSleepMs = 5;
        // Session steps 50 ms apart: a loaded machine still answers an access request
        // well before the window would send it again (20 steps) or give up (100).
        SettingsDialog::timing = {50, 5, 5};
        WaitForPhoneDialog::tickMs = 10;
        SettingsDialog::createDeviceModel = [this](wxWindow* owner, wxTreeCtrl* tree, const DeviceEntry& entry)
            -> std::unique_ptr<qdm_device> {
            if (!useProbe || entry.productId != 8) return CreateModelForDevice(owner, tree, entry);
            auto model = std::make_unique<ProbeModel>(owner, tree, entry);
            model->failOnce = probeFailOnce;
            model->beforeSend = probeBeforeSend;
            probe = model.get();
            return model;
        };
        // Wait windows run for real (they end when the link is up) unless a
        // test scripts them; onWaitWindow may act inside their loop.
        testsupport::AllowRealModal([this](wxDialog* dialog) {
            if (!dynamic_cast<WaitForPhoneDialog*>(dialog) || !realWaitWindows) return false;
            ++waitWindows;
            if (onWaitWindow) onWaitWindow(dialog);
            return true;
        });
    }

    void TearDown() override {
        CloseWindow();
        SettingsDialog::createDeviceModel = &CreateModelForDevice;
        SettingsDialog::timing = SettingsDialog::Timing();
        WaitForPhoneDialog::tickMs = WaitForPhoneDialog::kDefaultTickMs;
        qdm_device::defaultLinkTiming = LinkTiming();
        emu::Reset();
        testsupport::ClearModalAnswers();
    }

    // Plugs an emulated device of the product id.
    int Plug(std::uint16_t productId = 8, const std::string& password = std::string(),
             const std::u16string& name = u"QDM04") {
        emu::DeviceConfig config;
        config.productId = productId;
        config.password = password;
        config.productName = name;
        config.answerDelayMs = answerDelayMs;
        device = emu::Plug(config);
        AnswerEveryInformationQuery(device);
        return device;
    }

    // The device's entry as the main window's list holds it.
    DeviceEntry EntryOf(std::uint16_t productId) {
        DeviceTable table{};
        EnumerateDevices(table, kFamilyVendorId, productId);
        EXPECT_EQ(table.count, 1);
        return table.entries[0];
    }

    // Opens a settings window for the device of `productId` (shown, not modal).
    SettingsDialog* Open(std::uint16_t productId = 8) {
        window = new SettingsDialog(nullptr, wxString(), EntryOf(productId));
        if (window->GetModel()) window->GetModel()->ackWaitMs = ackWaitMs;
        linkUps = 0;
        awaitedLinkUps = 1;
        window->Bind(EVT_COMM_CONNECTED, [this](LinkEvent& event) {
            ++linkUps;
            event.Skip();
        });
        window->Bind(EVT_COMM_DISCONNECTED, [this](LinkEvent& event) {
            ++linkLosses;
            event.Skip();
        });
        window->Show();
        return window.get();
    }

    // Opens the window and waits until the first device-information sequence
    // has completed.
    SettingsDialog* OpenReady(std::uint16_t productId = 8) {
        Open(productId);
        EXPECT_TRUE(WaitUntilIdle());
        return window.get();
    }

    // Waits until the window has seen the awaited link-up and has nothing
    // running: its information sequence ended, no session.
    bool WaitUntilIdle(int timeoutMs = testsupport::kPatienceMs) {
        return testsupport::PumpUntil(
            [this] {
                return linkUps >= awaitedLinkUps && window->GetModel()->IsConnected() &&
                       window->GetCurrentOperation() == SettingsDialog::kIdle &&
                       !window->GetInfoTimer().IsRunning() && !window->GetTransferTimer().IsRunning();
            },
            timeoutMs);
    }

    // Ends and destroys the window the way the main window does.
    void CloseWindow() {
        if (!window) return;
        probe = nullptr;
        window->Destroy();
        testsupport::PumpUntil([this] { return !window; });
    }

    wxButton* Button(long id) const { return wxDynamicCast(window->FindWindow(id), wxButton); }
    bool Enabled(long id) const { return Button(id)->IsEnabled(); }

    void Click(long id) {
        wxButton* button = Button(id);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->IsEnabled()) << button->GetLabel().utf8_string() << " is disabled";
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }

    std::vector<Bytes> Sent() const { return emu::ReceivedPackets(device); }
    int CountSent(const Bytes& packet) const {
        const auto all = Sent();
        return static_cast<int>(std::count(all.begin(), all.end(), packet));
    }

    // Unplugs the device and waits until the window has received the lost
    // link (whatever it then did about it, a wait window included).
    void UnplugAndWait() {
        awaitedLinkUps = linkUps + 1;
        const int before = linkLosses;
        emu::Unplug(device);
        EXPECT_TRUE(testsupport::PumpUntil([this, before] { return linkLosses > before; }));
    }

    // Plugs the device back and announces it, as the hot-plug monitor does.
    void ReplugAndAnnounce(std::uint16_t productId = 8) {
        emu::Replug(device);
        AnnounceUsbNotice(MakeUsbNotice(true, kFamilyVendorId, productId));
    }

    // The next wait window brings the device back from inside its loop.
    void ReplugDuringNextWaitWindow(std::uint16_t productId = 8) {
        onWaitWindow = [this, productId](wxDialog* dialog) {
            onWaitWindow = nullptr;
            dialog->CallAfter([this, productId] { ReplugAndAnnounce(productId); });
        };
    }

    ActiveEventLoop loop;
    wxWeakRef<SettingsDialog> window;
    int device = 0;
    int answerDelayMs = 0;  // how late the devices plugged from now on answer
    int ackWaitMs = kAckWaitMs;
    bool useProbe = true;
    ProbeModel* probe = nullptr;
    Bytes probeFailOnce;  // a command the next probe model fails once
    std::function<void(const Bytes&)> probeBeforeSend;  // runs before each command of the next probe model
    bool realWaitWindows = true;
    int linkUps = 0;         // link-ups the window has received
    int linkLosses = 0;      // lost links the window has received
    int awaitedLinkUps = 1;  // link-ups WaitUntilIdle waits for
    int waitWindows = 0;
    std::function<void(wxDialog*)> onWaitWindow;
};

}  // namespace settingsrig
