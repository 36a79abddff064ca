// A full read of an emulated device through the real link into a model: the
// emulator answers every request from its seeded store, the model decodes
// each answer, and the result equals decoding the same answers directly.
#include "Emulator.h"
#include "EmulatedEntry.h"
#include "FixturePackets.h"
#include "TestSupport.h"
#include "link/Discovery.h"
#include "models/Models.h"
#include "quib_config.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <cstring>
#include <fstream>
#include <sstream>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened gives an empty string, not an error, so the caller has to check for
// that.
std::string ReadFixture(const std::string& model) {
    std::ifstream in(std::string(QUIB_TEST_DATA_DIR) + "/fixtures/" + model + ".pkts");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Stands in for the settings window: hands every received packet to the model.
class Receiver : public wxFrame {
public:
    Receiver() : wxFrame(nullptr, wxID_ANY, wxT("receiver")) {
        Bind(EVT_COMM_DATA, [this](LinkEvent& e) {
            ++packets;
            if (model) model->HandleDeliveredPacket(e.payload.data(), static_cast<int>(e.payload.size()));
        });
    }
    // Not owned. While it is null, packets are still counted but not decoded.
    qdm_device* model = nullptr;
    int packets = 0;
};

TEST(FullRead, EveryAnswerOfAnEmulatedQdm04ReachesTheModel) {
    const std::string fixture = ReadFixture("qdm04");
    ASSERT_FALSE(fixture.empty());
    emu::Reset();
    emu::DeviceConfig config;
    config.productId = 8;
    config.serial = u"31337";
    const int device = emu::Plug(config);

    const DeviceEntry entry = testsupport::EmulatedEntry(8, u"31337");
    // This default is shared by the whole class, so it is changed before the model is built and
    // put back at the end of the test.
    qdm_device::defaultLinkTiming.readTimeoutMs = 1;
    Receiver* window = new Receiver;
    // Has no window and a blank device entry: it gets its data only from the direct DecodePacket
    // calls below, which makes it the yardstick for the model read over the link.
    qdm04 reference(nullptr, nullptr, DeviceEntry{});
    std::vector<std::uint8_t> listIds;
    // The ids that hold lists are taken from the model itself, and the emulator is told of them
    // when it loads the fixture.
    for (int id = 0; id < 200; ++id)
        if (reference.ListEntryCount(id) > 0) listIds.push_back(static_cast<std::uint8_t>(id));
    ASSERT_TRUE(emu::LoadFixture(device, fixture, listIds));
    {
        qdm04 model(window, nullptr, entry);
        window->model = &model;
        ASSERT_TRUE(testsupport::PumpUntil([&] { return model.IsConnected(); }));
        int failures = 0;
        // Asks for ids 3 to 60 and 120 to 199, 138 requests in all; 61 to 119 are skipped.
        for (int id = 3; id <= 199; ++id) {
            if (id > 60 && id < 120) continue;
            if (model.RequestSetting(static_cast<std::uint8_t>(id)) != 0) ++failures;
            testsupport::PumpFor(0);
        }
        EXPECT_EQ(failures, 0);
        const std::vector<Bytes> answers = testsupport::FixturePackets(fixture);
        // Answers arrive as events, so the images may be compared only once at least as many
        // packets as the fixture holds have been delivered.
        ASSERT_TRUE(testsupport::PumpUntil([&] { return window->packets >= (int)answers.size(); }));

        for (const Bytes& p : answers) reference.DecodePacket(p.data(), static_cast<int>(p.size()));
        ASSERT_EQ(model.Image().Size(), reference.Image().Size());
        // The sizes were asserted equal above, so this cannot read past the reference image.
        EXPECT_EQ(std::memcmp(model.Image().Data(), reference.Image().Data(), model.Image().Size()), 0);
        for (int id = 0; id < 200; ++id) {
            EXPECT_EQ(model.IsSettingPresent(id), reference.IsSettingPresent(id)) << id;
            EXPECT_FALSE(model.IsSettingPending(id, 0)) << id;
        }
        // The window outlives the model, so the pointer is cleared before the model goes out of
        // scope; a late packet is then only counted.
        window->model = nullptr;
    }
    window->Destroy();
    qdm_device::defaultLinkTiming = LinkTiming();
    emu::Reset();
}

}  // namespace
