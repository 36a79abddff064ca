#pragma once
// What the tests of the device-side list-entry dialogs share: a hidden owner
// window, a model without a device (a window on a file) or on an emulated
// device, and the message boxes the dialogs show.
#include "Emulator.h"
#include "EmulatedEntry.h"
#include "TestSupport.h"
#include "TreeRig.h"
#include "link/CommunicationThread.h"
#include "models/Models.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <cstring>
#include <memory>
#include <vector>

namespace dialogrig {

using Bytes = std::vector<std::uint8_t>;

class DeviceDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        owner = new wxFrame(nullptr, wxID_ANY, wxS("owner"));
        // As the settings window does: every packet received reaches the model.
        owner->Bind(EVT_COMM_DATA, [this](LinkEvent& e) {
            if (model && !e.payload.empty())
                model->HandleDeliveredPacket(e.payload.data(), static_cast<int>(e.payload.size()));
        });
    }
    void TearDown() override {
        model.reset();
        testsupport::PumpFor(5);
        qdm_device::defaultLinkTiming = LinkTiming();
        emu::Reset();
        owner->Destroy();
        testsupport::ClearModalAnswers();
    }

    // A model of a window opened on a file: no device, every feature.
    QuibModel& FileModel(ModelId id) {
        model = treerig::MakeModel(id, owner, nullptr, DeviceEntry{});
        return Model();
    }

    // A model on an emulated device of the model's product id, link up.
    QuibModel& DeviceModel(ModelId id) {
        emu::Reset();
        emu::DeviceConfig config;
        config.productId = static_cast<std::uint16_t>(ProductIdOf(id));
        config.serial = u"4242";
        device = emu::Plug(config);
        qdm_device::defaultLinkTiming.readTimeoutMs = 1;
        qdm_device::defaultLinkTiming.closedWaitMs = 5;
        qdm_device::defaultLinkTiming.closedSleepMs = 5;
        model = treerig::MakeModel(id, owner, nullptr, testsupport::EmulatedEntry(config.productId, u"4242"));
        model->ackWaitMs = 2000;
        EXPECT_TRUE(testsupport::PumpUntil([this] { return model->IsConnected(); }));
        emu::ClearReceivedPackets(device);
        return Model();
    }

    QuibModel& Model() { return *model; }

    void SetFirmware(const char* version) {
        std::strncpy(model->firmwareVersion, version, sizeof model->firmwareVersion - 1);
    }
    void SetProductCode(const char* code) {
        std::strncpy(model->productCode, code, sizeof model->productCode - 1);
    }

    // Answers the next message box with OK and returns its text afterwards.
    static void ExpectMessage() { testsupport::ExpectModal(testsupport::Answer(wxID_OK)); }

    Bytes Sent() { return emu::ReceivedPackets(device).empty() ? Bytes() : emu::ReceivedPackets(device).back(); }
    bool WasSent(const Bytes& payload) {
        for (const Bytes& p : emu::ReceivedPackets(device))
            if (p == payload) return true;
        return false;
    }

    wxFrame* owner = nullptr;
    int device = 0;
    std::unique_ptr<QuibModel> model;

};

}  // namespace dialogrig
