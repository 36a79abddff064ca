#pragma once
// A model on an emulated device with a stand-in for the settings window: the
// owner frame hands every received packet to the model's decoder, as the
// settings window does. Shared by the tests of the session's device windows.
#include "EmulatedEntry.h"
#include "Emulator.h"
#include "TestSupport.h"
#include "link/CommunicationThread.h"
#include "link/Discovery.h"
#include "models/Models.h"
#include "quib_config.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace sessionrig {

using Bytes = std::vector<std::uint8_t>;

inline DeviceEntry EntryFor(std::uint16_t productId) { return testsupport::EmulatedEntry(productId, u"4242"); }

using testsupport::Answer;

// Clicks a button of `window` the way the toolkit does; the button must be enabled.
inline void Click(wxWindow& window, wxWindowID id) {
    auto* button = wxDynamicCast(window.FindWindow(id), wxButton);
    ASSERT_NE(button, nullptr) << "no button " << id;
    ASSERT_TRUE(button->IsEnabled()) << "button " << id << " is disabled";
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

// An answer for a message box that checks its text and caption.
inline testsupport::ModalAnswer ExpectBox(const wxString& message, const wxString& caption, int code = wxID_OK) {
    return Answer(code, [message, caption](wxDialog* dialog) {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        ASSERT_NE(box, nullptr) << "not a message box: " << dialog->GetTitle().utf8_string();
        EXPECT_EQ(box->GetMessage(), message);
        EXPECT_EQ(box->GetTitle(), caption);
    });
}

// List settings of qdm04, for loading the device fixture.
inline std::vector<std::uint8_t> Qdm04ListIds() { return {24, 28, 58, 59, 144, 156, 157, 172, 173, 181, 187}; }

inline std::string ReadFixture(const char* name) {
    std::ifstream in(std::string(QUIB_TEST_DATA_DIR) + "/fixtures/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class DeviceRigTest : public ::testing::Test {
protected:
    // Plugs an emulated qdm04 (or the given config) and opens a model on it.
    void Open(emu::DeviceConfig config = emu::DeviceConfig()) {
        emu::Reset();
        config.serial = u"4242";
        device = emu::Plug(config);
        qdm_device::defaultLinkTiming.readTimeoutMs = 1;
        qdm_device::defaultLinkTiming.closedWaitMs = 5;
        qdm_device::defaultLinkTiming.closedSleepMs = 5;
        owner = new wxFrame(nullptr, wxID_ANY, wxS("settings window"));
        owner->Bind(EVT_COMM_DATA, [this](LinkEvent& event) {
            if (model && !event.payload.empty())
                model->HandleDeliveredPacket(event.payload.data(), static_cast<int>(event.payload.size()));
        });
        model = CreateModelForDevice(owner, nullptr, EntryFor(config.productId));
        ASSERT_TRUE(model);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return model->IsConnected(); }));
        testsupport::PumpFor(5);
        emu::ClearReceivedPackets(device);
    }

    void TearDown() override {
        model.reset();
        testsupport::PumpFor(5);
        if (owner) owner->Destroy();
        owner = nullptr;
        testsupport::PumpFor(1);
        qdm_device::defaultLinkTiming = LinkTiming();
        emu::Reset();
    }

    std::vector<Bytes> Sent() const { return emu::ReceivedPackets(device); }

    // The setting ids of the write packets the device received, in order
    // (an entry write gives its id and index).
    std::vector<std::pair<int, int>> Writes() const {
        std::vector<std::pair<int, int>> out;
        for (const Bytes& p : Sent()) {
            if (p.size() >= 2 && p[0] == 0x01) out.emplace_back(p[1], -1);
            if (p.size() >= 3 && p[0] == 0x02) out.emplace_back(p[1], p[2]);
        }
        return out;
    }

    wxFrame* owner = nullptr;
    int device = 0;
    std::unique_ptr<qdm_device> model;
};

}  // namespace sessionrig
