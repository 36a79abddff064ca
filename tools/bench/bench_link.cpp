// The link against an emulated device answering within 1 ms, with the real
// worker timing: acknowledged commands per second, and the CPU an open, idle
// link costs.
#include "BenchSupport.h"
#include "link/WorkerLink.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

// User plus system time of the whole process, so the worker's time counts as well as the caller's.
// User 1.25 s and system 0.5 s give 1.75.
double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void AcknowledgedCommands(benchmark::State& state) {
    PlugBenchDevice(8);
    // Declared before the link so that it is destroyed after it, on the early return too.
    wxEvtHandler owner;
    WorkerLink link;
    link.Start(&owner, BenchEntry(8));
    if (!PumpUntil([&] { return link.IsDeviceOpen(); })) {
        state.SkipWithError("device did not open");
        return;
    }
    const std::uint8_t request[] = {0x03, 0x10};
    int failures = 0;
    for (auto _ : state) {
        if (link.SendAndWaitAck(request, 2) != 0) ++failures;
        // No events are dispatched inside this loop, so whatever was queued for the owner is
        // dropped here instead of piling up.
        owner.DeletePendingEvents();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["failures"] = failures;
    link.Stop();
    emu::Reset();
}
BENCHMARK(AcknowledgedCommands)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void IdleLinkCpu(benchmark::State& state) {
    PlugBenchDevice(8);
    wxEvtHandler owner;
    WorkerLink link;
    link.Start(&owner, BenchEntry(8));
    PumpUntil([&] { return link.IsDeviceOpen(); });
    double cpu = 0, wall = 0;
    // Both sums cover all passes: 0.02 s of CPU over two sleeps of 2 s gives 0.5 percent.
    for (auto _ : state) {
        const double c0 = CpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        wxMilliSleep(2000);
        cpu += CpuSeconds() - c0;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["cpu_percent_of_core"] = 100.0 * cpu / wall;
    // The link stops before the emulator is reset, so it is no longer using the device by then.
    link.Stop();
    emu::Reset();
}
BENCHMARK(IdleLinkCpu)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
