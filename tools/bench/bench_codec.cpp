// The codec per model: decoding the answers of a full read (the emulator
// fixture of the model: every setting and every list entry) and encoding
// every setting and list entry back into packets.
#include "BenchSupport.h"
#include "models/Models.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;


// A model of the kind without a device (no worker).
std::unique_ptr<QuibModel> MakeModel(ModelId id) {
    // Only the product id is filled in, so it alone selects the kind of model.
    DeviceEntry entry{};
    entry.productId = static_cast<std::uint16_t>(ProductIdOf(id));
    auto model = CreateModelForDevice(nullptr, nullptr, entry);
    // The factory returns the base type, so ownership is released and taken up again as QuibModel.
    // The cast is unchecked and relies on every kind made here deriving from QuibModel.
    return std::unique_ptr<QuibModel>(static_cast<QuibModel*>(model.release()));
}

void DecodeFullRead(benchmark::State& state, ModelId id) {
    const std::vector<Bytes> packets = LoadFixturePackets(ModelName(id));
    // A fixture that cannot be opened yields empty text, and the loop would then time nothing.
    if (packets.empty()) {
        state.SkipWithError("no fixture");
        return;
    }
    auto holder = MakeModel(id);
    QuibModel& model = *holder;
    // One model takes all passes, so from the second pass on it decodes packets it has already
    // seen.
    for (auto _ : state)
        for (const Bytes& p : packets) model.DecodePacket(p.data(), static_cast<int>(p.size()));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(packets.size()));
    state.counters["packets"] = static_cast<double>(packets.size());
}

void EncodeEverySetting(benchmark::State& state, ModelId id) {
    auto holder = MakeModel(id);
    QuibModel& model = *holder;
    for (const Bytes& p : LoadFixturePackets(ModelName(id))) model.DecodePacket(p.data(), static_cast<int>(p.size()));
    std::int64_t packets = 0;
    for (auto _ : state) {
        // This id is a setting number and hides the ModelId parameter of the same name.
        for (int id = 3; id < 200; ++id) {
            // A count of 0 means the setting is encoded whole. A count of 3 gives EncodeListEntry
            // with indexes 0, 1 and 2.
            const int entries = model.ListEntryCount(id);
            if (entries == 0) {
                Bytes b = model.Codec().EncodeScalar(id);
                // An empty result counts as no packet. The sum runs over all iterations, so it is
                // not multiplied by them below.
                packets += !b.empty();
                benchmark::DoNotOptimize(b);
            }
            for (int i = 0; i < entries; ++i) {
                Bytes b = model.Codec().EncodeListEntry(id, i);
                packets += !b.empty();
                benchmark::DoNotOptimize(b);
            }
        }
    }
    state.SetItemsProcessed(packets);
}

// M serves as both the case name and the ModelId enumerator, so the argument must be spelled
// exactly like the enumerator.
#define QUIB_CODEC_BENCH(M)                                                                   \
    BENCHMARK_CAPTURE(DecodeFullRead, M, ModelId::M)->Unit(benchmark::kMicrosecond);          \
    BENCHMARK_CAPTURE(EncodeEverySetting, M, ModelId::M)->Unit(benchmark::kMicrosecond);

QUIB_CODEC_BENCH(qdm01)
QUIB_CODEC_BENCH(qdm03)
QUIB_CODEC_BENCH(qdm04)
QUIB_CODEC_BENCH(qdm04_92)
QUIB_CODEC_BENCH(qdm04_93)
QUIB_CODEC_BENCH(qdm05_94)

}  // namespace
