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


// qdm04_93's tree is the largest of the six. Its window, after a complete
// read when `complete`, else one that has got nothing.
void MakeWindow(qdm04_93& window, bool complete) {
    std::strcpy(window.firmwareVersion, "KR4B.01.065.0000");
    std::strcpy(window.productCode, "KXV93EU");
    if (!complete) {
        window.MarkNothingGot();
        return;
    }
    for (const Bytes& p : LoadFixturePackets("qdm04_93")) window.DecodePacket(p.data(), static_cast<int>(p.size()));
}

// The model's complete file compared with the window, as "Compare with
// file..." does it; false (and the benchmark told) when the file did not load.
bool CompareWithTheFile(benchmark::State& state, qdm04_93& window, compare::LoadedFile& file,
                        std::vector<compare::Row>& rows) {
    const wxString path = wxString::FromUTF8(QUIB_SOURCE_DIR "/tests/data/files/qdm04_93_read.quib");
    file = compare::LoadFile(path, &window);
    auto* model = dynamic_cast<QuibModel*>(file.model.get());
    if (!model) {
        state.SkipWithError("the file did not load");
        return false;
    }
    rows = compare::CompareOutlines(tree::BuildOutline(window), tree::BuildOutline(*model));
    return true;
}

void BM_CompareReadWithItsFile(benchmark::State& state) {
    qdm04_93 read(nullptr, nullptr, DeviceEntry{});
    MakeWindow(read, true);
    std::size_t rows = 0;
    for (auto _ : state) {
        compare::LoadedFile file;
        std::vector<compare::Row> compared;
        if (!CompareWithTheFile(state, read, file, compared)) break;
        rows = compared.size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_CompareReadWithItsFile)->Unit(benchmark::kMillisecond);

// From the choice of the file to the "Differences" window shown: the file
// loaded, both outlines built and compared, the window made and shown.
void BM_DifferencesWindowOpens(benchmark::State& state) {
    qdm04_93 window(nullptr, nullptr, DeviceEntry{});
    MakeWindow(window, state.range(0) != 0);
    std::size_t rows = 0;
    for (auto _ : state) {
        compare::LoadedFile file;
        std::vector<compare::Row> compared;
        if (!CompareWithTheFile(state, window, file, compared)) break;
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
