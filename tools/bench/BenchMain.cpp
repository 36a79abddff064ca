// Benchmarks run with the toolkit initialised (events are posted to windows),
// under Xvfb like the tests. The program fails (exit status 1) when a
// benchmark reported an error.
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/init.h>

#include "ErrorNotingReporter.h"

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

int main(int argc, char** argv) {
    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv)) return 1;
    wxTheApp->CallOnInit();
    benchmark::Initialize(&argc, argv);
    ErrorNotingReporter reporter(benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return reporter.ErrorOccurred() ? 1 : 0;
}
