// Two benchmarks for the check of the benchmark programs' exit status, built
// with their main (tools/bench/BenchMain.cpp): one meets a window nobody
// answers, as a session benchmark can, the other only a box that is answered.
#include "BenchSupport.h"

#include <benchmark/benchmark.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>

namespace {

// Shows `dialog` under the benchmarks' hook, and reports what it met as the
// benchmarks do.
void ShowUnderTheHook(benchmark::State& state, wxDialog* dialog, int boxes) {
    AnswerEveryBox hook;
    hook.Register();
    for (auto _ : state) dialog->ShowModal();
    hook.Unregister();
    dialog->Destroy();
    if (!hook.unanswered.empty()) state.SkipWithError(("a window nobody answers: " + hook.unanswered).c_str());
    else if (hook.boxes != boxes) state.SkipWithError("the box was not answered");
}

void BM_MeetsAWindowNobodyAnswers(benchmark::State& state) {
    ShowUnderTheHook(state, new wxDialog(nullptr, wxID_ANY, "Nobody answers"), 0);
}
BENCHMARK(BM_MeetsAWindowNobodyAnswers)->Iterations(1);

void BM_MeetsOnlyAnAnsweredBox(benchmark::State& state) {
    ShowUnderTheHook(state, new wxMessageDialog(nullptr, "Answered"), 1);
}
BENCHMARK(BM_MeetsOnlyAnAnsweredBox)->Iterations(1);

}  // namespace
