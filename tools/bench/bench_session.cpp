// A whole read and a write of 20 changed settings of an emulated qdm04 that
// answers within 1 ms, through the real reading and writing windows and the
// real worker timing. The floor is what the windows' own timers allow plus
// the link's time per command (see bench_link): read = 100 ms + 138 requests
// x (20 ms + link), write = 100 ms + 20 writes x link + 19 x 10 ms. More
// reads show what settings a device never sends, answers lost on the way,
// and a device that answers 300 ms after its acknowledgements add to a read
// (the late device's floor: the same plus 300 ms for each pass, whose last
// answer comes that much after its request).
#include "BenchSupport.h"
#include "models/Models.h"
#include "session/ReadSettingsDialog.h"
#include "session/SessionWindows.h"
#include "session/WriteSettingsDialog.h"

#include <benchmark/benchmark.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#ifndef QUIB_SOURCE_DIR
#define QUIB_SOURCE_DIR "."
#endif

namespace {

// Progress windows run for real; every box is answered at once.
bool IsProgressWindow(wxDialog* dialog) {
    return dynamic_cast<ReadSettingsDialog*>(dialog) != nullptr || dynamic_cast<WriteSettingsDialog*>(dialog) != nullptr;
}

class Receiver : public wxFrame {
public:
    Receiver() : wxFrame(nullptr, wxID_ANY, wxT("bench")) {
        Bind(EVT_COMM_DATA, [this](LinkEvent& e) {
            if (model) model->HandleDeliveredPacket(e.payload.data(), static_cast<int>(e.payload.size()));
        });
    }
    qdm_device* model = nullptr;
};

// How the emulated device differs from one that sends every setting intact.
struct DeviceFaults {
    double corruptRate = 0.0;              // share of its answers sent with a bad check value
    std::vector<std::uint8_t> neverSends;  // settings its firmware does not have
    int answerDelayMs = 0;                 // how long after acknowledging a request it answers
};

// The qdm04 fixture without the lines of the settings in `leftOut`.
std::string FixtureText(const std::vector<std::uint8_t>& leftOut) {
    std::ifstream in(std::string(QUIB_SOURCE_DIR) + "/tests/data/fixtures/qdm04.pkts");
    std::string text, line;
    while (std::getline(in, line)) {
        unsigned id = 0;
        const bool left = std::sscanf(line.c_str(), "%x", &id) == 1 &&
                          std::find(leftOut.begin(), leftOut.end(), id) != leftOut.end();
        if (!left) text += line + "\n";
    }
    return text;
}

struct Rig {
    explicit Rig(const DeviceFaults& faults = DeviceFaults()) {
        device = PlugBenchDevice(8, faults.corruptRate, faults.answerDelayMs);
        qdm04 probe(nullptr, nullptr, DeviceEntry{});
        std::vector<std::uint8_t> lists;
        for (int id = 0; id < 200; ++id)
            if (probe.ListEntryCount(id) > 0) lists.push_back(static_cast<std::uint8_t>(id));
        emu::LoadFixture(device, FixtureText(faults.neverSends), lists);
        window = new Receiver;
        model = std::make_unique<qdm04>(window, nullptr, BenchEntry(8));
        window->model = model.get();
        PumpUntil([&] { return model->IsConnected(); });
        hook.Register();
    }
    ~Rig() {
        hook.Unregister();
        window->model = nullptr;
        model.reset();
        window->Destroy();
        wxTheApp->ProcessPendingEvents();
        emu::Reset();
    }
    // Read requests the device received since the last call.
    int TakeRequests() {
        int n = 0;
        for (const auto& p : emu::ReceivedPackets(device)) n += p.size() == 2 && p[0] == 0x03;
        emu::ClearReceivedPackets(device);
        return n;
    }
    AnswerEveryBox hook{IsProgressWindow};
    int device = 0;
    Receiver* window;
    std::unique_ptr<qdm04> model;
};

// Whole reads; "requests" counts the read requests of one read.
void Read(benchmark::State& state, const DeviceFaults& faults) {
    Rig rig(faults);
    rig.TakeRequests();
    int requests = 0;
    for (auto _ : state) {
        const int rc = ShowReadSettingsDialog(rig.window, *rig.model);
        if (rc != wxID_OK) state.SkipWithError("read did not complete");
        if (!rig.hook.unanswered.empty()) state.SkipWithError(("a window nobody answers: " + rig.hook.unanswered).c_str());
        requests += rig.TakeRequests();
    }
    state.counters["requests"] = benchmark::Counter(requests, benchmark::Counter::kAvgIterations);
    state.counters["boxes"] = benchmark::Counter(rig.hook.boxes, benchmark::Counter::kAvgIterations);
}

void ReadAllSettings(benchmark::State& state) { Read(state, DeviceFaults()); }
BENCHMARK(ReadAllSettings)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// A device without UI keys and mute-button tones (181, 187), which it never sends.
void ReadFromDeviceWithoutTwoSettings(benchmark::State& state) { Read(state, DeviceFaults{0.0, {181, 187}}); }
BENCHMARK(ReadFromDeviceWithoutTwoSettings)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// One answer in ten arrives corrupted.
void ReadWithTenPercentCorruptAnswers(benchmark::State& state) { Read(state, DeviceFaults{0.1, {}}); }
BENCHMARK(ReadWithTenPercentCorruptAnswers)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Every answer comes 300 ms after its acknowledgement.
void ReadFromADeviceAnswering300msLate(benchmark::State& state) { Read(state, DeviceFaults{0.0, {}, 300}); }
BENCHMARK(ReadFromADeviceAnswering300msLate)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void WriteTwentySettings(benchmark::State& state) {
    Rig rig;
    // Read once so that the settings are present, then change 20 of them.
    ShowReadSettingsDialog(rig.window, *rig.model);
    for (auto _ : state) {
        state.PauseTiming();
        int marked = 0;
        for (int id = 4; id < 199 && marked < 20; ++id)
            if (rig.model->ListEntryCount(id) == 0 && !rig.model->Codec().EncodeScalar(id).empty()) {
                rig.model->MarkSettingChanged(id, 0);
                ++marked;
            }
        state.counters["writes"] = marked;
        state.ResumeTiming();
        const int rc = ShowWriteSettingsDialog(rig.window, *rig.model);
        if (rc != wxID_OK) state.SkipWithError("write did not complete");
        if (!rig.hook.unanswered.empty()) state.SkipWithError(("a window nobody answers: " + rig.hook.unanswered).c_str());
    }
}
BENCHMARK(WriteTwentySettings)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

namespace {

// The writing window with nothing pending: the fixed cost of building the
// window, walking the ids and showing the result box.
void WriteNothing(benchmark::State& state) {
    Rig rig;
    for (auto _ : state) ShowWriteSettingsDialog(rig.window, *rig.model);
}
BENCHMARK(WriteNothing)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
