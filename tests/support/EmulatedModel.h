#pragma once
// A model on an emulated device of its kind, over the real link, with a
// stand-in for the settings window (a frame that hands every received packet
// to a model's decoder): what "Write to device" and "Read from device" do to
// a model's settings, without their windows. The device stores every payload
// the tool writes as it comes and answers a request with it, as a device
// does: what a write sends through the encoder and a read gives back through
// the decoder is what the device keeps.
#include "EmulatedEntry.h"
#include "Emulator.h"
#include "TestSupport.h"
#include "codec/Protocol.h"
#include "codec/SettingTables.h"
#include "link/CommunicationThread.h"
#include "models/Models.h"
#include "models/QuibModel.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

class EmulatedModel {
public:
    // Plugs a device of `model` (the emulator is reset first) and opens a
    // model on it; Ready() tells whether the link came up.
    explicit EmulatedModel(ModelId model) : modelId(model) {
        emu::Reset();
        emu::DeviceConfig config;
        config.productId = static_cast<std::uint16_t>(ProductIdOf(model));
        config.serial = u"2718";
        config.ackDelayMs = 0;
        device = emu::Plug(config);
        qdm_device::defaultLinkTiming.readTimeoutMs = 1;
        owner = new wxFrame(nullptr, wxID_ANY, wxS("settings window"));
        owner->Bind(EVT_COMM_DATA, [this](LinkEvent& event) {
            ++delivered;
            if (receiver && !event.payload.empty())
                receiver->HandleDeliveredPacket(event.payload.data(), static_cast<int>(event.payload.size()));
        });
        std::unique_ptr<qdm_device> opened = CreateModelForDevice(owner, nullptr, EmulatedEntry(config.productId, u"2718"));
        own.reset(static_cast<QuibModel*>(opened.release()));
        receiver = own.get();
        ready = own && PumpUntil([this] { return own->IsConnected(); });
    }
    ~EmulatedModel() {
        receiver = nullptr;
        own.reset();
        PumpFor(1);
        owner->Destroy();
        PumpFor(1);
        qdm_device::defaultLinkTiming = LinkTiming();
        emu::Reset();
    }
    EmulatedModel(const EmulatedModel&) = delete;
    EmulatedModel& operator=(const EmulatedModel&) = delete;

    bool Ready() const { return ready; }

    // The device holds the settings of the model's fixture
    // (tests/data/fixtures/<model>.pkts), as after a complete read of it.
    bool HoldFixture() {
        std::ifstream in(std::string(QUIB_TEST_DATA_DIR) + "/fixtures/" + ModelName(modelId) + ".pkts");
        std::stringstream text;
        text << in.rdbuf();
        std::vector<std::uint8_t> lists;
        for (int id = 0; id < 256; ++id)
            if (codec::ListEntryCount(modelId, id) > 0) lists.push_back(static_cast<std::uint8_t>(id));
        return !text.str().empty() && emu::LoadFixture(device, text.str(), lists);
    }
    QuibModel& Model() { return *own; }
    int Device() const { return device; }

    // Sends every pending setting and list entry as "Write to device" walks
    // them, marking each one acknowledged as written; the number of pairs
    // the device did not acknowledge (0: all written). A pair whose text is
    // longer than a write carries is not sent and stays pending, as "Write
    // to device" leaves it; `notSent` gets its setting (once).
    int WritePending(std::vector<std::uint8_t>* notSent = nullptr) {
        int failures = 0;
        for (int id = 0; id <= 255; ++id) {
            const int count = own->ListEntryCount(id);
            for (int entry = 0; entry < (count == 0 ? 1 : count); ++entry) {
                if (!own->IsSettingPending(id, entry)) continue;
                if (!own->WritesWhole(id, entry)) {
                    if (notSent && (notSent->empty() || notSent->back() != id))
                        notSent->push_back(static_cast<std::uint8_t>(id));
                    continue;
                }
                const int result = count == 0 ? own->WriteScalarSetting(id) : own->WriteListEntry(id, entry);
                if (result == 0) own->MarkSettingReceived(id, entry);
                else ++failures;
            }
        }
        return failures;
    }

    // Reads the device into `fresh` (a model of the same kind, on no device)
    // as "Read from device" asks: a request for every setting the model has,
    // each answer handed to `fresh`'s decoder. False when an answer did not
    // come.
    bool ReadInto(QuibModel& fresh) {
        int expected = 0;
        std::vector<std::uint8_t> ids;
        for (int id = 3; id <= codec::TraitsOf(modelId).lastId; ++id) {
            if (proto::IsInformationCode(static_cast<std::uint8_t>(id)) || !codec::IsSetting(modelId, id)) continue;
            const int answers = AnswersFor(static_cast<std::uint8_t>(id));
            if (answers == 0) continue;
            expected += answers;
            ids.push_back(static_cast<std::uint8_t>(id));
        }
        receiver = &fresh;
        const int before = delivered;
        bool sent = true;
        for (std::uint8_t id : ids) sent = own->RequestSetting(id) == 0 && sent;
        const bool arrived = PumpUntil([&] { return delivered - before >= expected; });
        receiver = own.get();
        return sent && arrived;
    }

private:
    // The answers the device gives a request for `id`: every entry it holds
    // of a list, else the value it holds.
    int AnswersFor(std::uint8_t id) const {
        std::vector<std::uint8_t> stored;
        int entries = 0;
        for (int index = 0; index <= 255; ++index)
            if (emu::GetEntry(device, id, static_cast<std::uint8_t>(index), stored)) ++entries;
        if (entries > 0) return entries;
        return emu::GetScalar(device, id, stored) ? 1 : 0;
    }

    const ModelId modelId;
    int device = 0;
    wxFrame* owner = nullptr;
    std::unique_ptr<QuibModel> own;
    QuibModel* receiver = nullptr;  // the model the answers go to
    int delivered = 0;              // packets the link delivered to the window
    bool ready = false;
};

}  // namespace testsupport
