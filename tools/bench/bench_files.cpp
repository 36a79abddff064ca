// Settings files per model: saving and loading a full file (the settings of
// a full read, every list entry, every setting present), and "Open File"
// up to the shown tree of a file window.
#include "BenchSupport.h"
#include "models/Models.h"
#include "session/SettingsDialog.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/modalhook.h>
#include <wx/treectrl.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;


std::unique_ptr<qdm_device> MakeModel(ModelId id) {
    DeviceEntry none{};
    none.productId = static_cast<std::uint16_t>(ProductIdOf(id));
    return CreateModelForDevice(nullptr, nullptr, none);
}

// A model holding a full read of its fixture, with every setting present.
std::unique_ptr<qdm_device> FullModel(ModelId id) {
    // The fixture is decoded first, then ids 0 to 198 are marked, whether or not the fixture held
    // a packet for them.
    auto model = MakeModel(id);
    for (const Bytes& p : LoadFixturePackets(ModelName(id))) model->DecodePacket(p.data(), static_cast<int>(p.size()));
    for (int setting = 0; setting < 199; ++setting) model->MarkSettingChanged(setting, 0);
    return model;
}

// One path per model, shared by the three benchmarks below, so each of them writes the file itself
// before relying on it.
wxString BenchFile(ModelId id) {
    return wxFileName::GetTempDir() + wxS("/quib-bench-") + wxString::FromAscii(ModelName(id)) + wxS(".quib");
}

void SaveFullFile(benchmark::State& state, ModelId id) {
    auto model = FullModel(id);
    const wxString path = BenchFile(id);
    // Saving returns 0 on success. Each pass writes to the same path, and building the model stays
    // outside the timing.
    for (auto _ : state)
        if (model->SaveSettingsFile(path) != 0) state.SkipWithError("save failed");
    state.counters["bytes"] = static_cast<double>(wxFileName(path).GetSize().ToULong());
}

void LoadFullFile(benchmark::State& state, ModelId id) {
    const wxString path = BenchFile(id);
    // Saved here rather than left over from SaveFullFile, so this benchmark also works when it is
    // run alone through a filter.
    if (FullModel(id)->SaveSettingsFile(path) != 0) state.SkipWithError("save failed");
    // The file is loaded into a separate model that never saw the fixture and is reused by every
    // pass.
    auto model = MakeModel(id);
    for (auto _ : state)
        if (model->LoadSettingsFile(path) != 0) state.SkipWithError("load failed");
}

void OpenFileToShownTree(benchmark::State& state, ModelId id) {
    const wxString path = BenchFile(id);
    if (FullModel(id)->SaveSettingsFile(path) != 0) state.SkipWithError("save failed");
    AnswerEveryBox hook;
    // Registered before the first window is made, so a modal box raised while the file opens is
    // answered too. Without a runForReal function no dialog is left to run modally.
    hook.Register();
    for (auto _ : state) {
        auto* window = new SettingsDialog(nullptr, path, DeviceEntry{});
        window->Show();
        wxTheApp->ProcessPendingEvents();
        wxTreeCtrl* tree = window->GetTree();
        if (!tree || !tree->GetRootItem().IsOk() || !window->IsShown()) state.SkipWithError("no tree");
        // The hook keeps the first window it could not answer, so the error names the one that
        // came up first.
        if (!hook.unanswered.empty()) state.SkipWithError(("a window nobody answers: " + hook.unanswered).c_str());
        state.PauseTiming();
        // Destroy only schedules the deletion of a top-level window; processing pending events
        // then carries it out. Both happen with the timer paused, so closing is not measured.
        window->Destroy();
        wxTheApp->ProcessPendingEvents();
        state.ResumeTiming();
    }
    hook.Unregister();
}

// Registers at run time, because the benchmark names are put together from the model list.
void Register() {
    for (ModelId id : models::kAllModels) {
        const std::string name = ModelName(id);
        benchmark::RegisterBenchmark(("SaveFullFile/" + name).c_str(), SaveFullFile, id)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("LoadFullFile/" + name).c_str(), LoadFullFile, id)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("OpenFileToShownTree/" + name).c_str(), OpenFileToShownTree, id)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
    }
}
// The initialiser runs before main, so the benchmarks are known when main runs them. Register
// returns nothing, hence the comma expression that supplies the 0.
const int registered = (Register(), 0);

}  // namespace
