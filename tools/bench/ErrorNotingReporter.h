#pragma once
// The reporter of the benchmark programs: it hands every report on to the
// reporter the command line chose and notes whether a benchmark reported an
// error (SkipWithError: a window nobody answers, a read that did not
// complete), so that the program ends with a failure a script sees.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

class ErrorNotingReporter : public benchmark::BenchmarkReporter {
public:
    // Takes `shown`, the reporter that prints.
    explicit ErrorNotingReporter(benchmark::BenchmarkReporter* shown) : shown_(shown) {}

    bool ReportContext(const Context& context) override { return shown_->ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) errorOccurred_ = errorOccurred_ || run.error_occurred;
        shown_->ReportRuns(runs);
    }
    void Finalize() override { shown_->Finalize(); }

    bool ErrorOccurred() const { return errorOccurred_; }

private:
    std::unique_ptr<benchmark::BenchmarkReporter> shown_;
    bool errorOccurred_ = false;
};
