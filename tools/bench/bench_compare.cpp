// Comparing a complete read with the model's complete settings file, as a
// comparison of the window with a file does it before anything is shown:
// the file loaded into a model of its own, both outlines built, and the rows
// compared; and the same with the "Differences" window opened and shown,
// over the complete read and over a window that has got nothing (every row
// "not read", the most rows a window shows).
#include "BenchSupport.h"
#include "models/Models.h"
#include "session/Differences.h"
#include "session/DifferencesDialog.h"
#include "tree/Outline.h"

#include <wx/app.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef QUIB_SOURCE_DIR
#define QUIB_SOURCE_DIR "."
#endif

namespace {

using Bytes = std::vector<std::uint8_t>;


// qdm04_93's tree is the largest of the six.
void BM_CompareReadWithItsFile(benchmark::State& state) {
    const DeviceEntry none{};
    qdm04_93 read(nullptr, nullptr, none);
    for (const Bytes& p : LoadFixturePackets("qdm04_93")) read.DecodePacket(p.data(), static_cast<int>(p.size()));
    std::strcpy(read.firmwareVersion, "KR4B.01.065.0000");
    std::strcpy(read.productCode, "KXV93EU");
    const wxString path = wxString::FromUTF8(QUIB_SOURCE_DIR "/tests/data/files/qdm04_93_read.quib");
    std::size_t rows = 0;
    for (auto _ : state) {
        compare::LoadedFile file = compare::LoadFile(path, &read);
        auto* model = dynamic_cast<QuibModel*>(file.model.get());
        if (!model) {
            state.SkipWithError("the file did not load");
            break;
        }
        rows = compare::CompareOutlines(tree::BuildOutline(read), tree::BuildOutline(*model)).size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_CompareReadWithItsFile)->Unit(benchmark::kMillisecond);

// From the choice of the file to the "Differences" window shown: the file
// loaded, both outlines built and compared, the window made and shown.
void BM_DifferencesWindowOpens(benchmark::State& state) {
    const DeviceEntry none{};
    qdm04_93 window(nullptr, nullptr, none);
    std::strcpy(window.firmwareVersion, "KR4B.01.065.0000");
    std::strcpy(window.productCode, "KXV93EU");
    const bool complete = state.range(0) != 0;
    if (complete)
        for (const Bytes& p : LoadFixturePackets("qdm04_93")) window.DecodePacket(p.data(), static_cast<int>(p.size()));
    else
        window.MarkNothingGot();
    const wxString path = wxString::FromUTF8(QUIB_SOURCE_DIR "/tests/data/files/qdm04_93_read.quib");
    std::size_t rows = 0;
    for (auto _ : state) {
        compare::LoadedFile file = compare::LoadFile(path, &window);
        auto* model = dynamic_cast<QuibModel*>(file.model.get());
        if (!model) {
            state.SkipWithError("the file did not load");
            break;
        }
        std::vector<compare::Row> compared = compare::CompareOutlines(tree::BuildOutline(window), tree::BuildOutline(*model));
        rows = compared.size();
        auto* shown = new DifferencesDialog(nullptr, std::move(compared), file.notes, "This window", "file");
        shown->Show();
        shown->Update();
        wxTheApp->ProcessPendingEvents();
        state.PauseTiming();
        shown->Destroy();
        wxTheApp->ProcessPendingEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_DifferencesWindowOpens)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
