#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <utility>
#include <vector>

// Google Benchmark's table, then a line of our own for each run: `summarise` prints the figures
// a run carries in its counters (a ratio to its anchor) and passes over the others.
class TSummaryReporter : public benchmark::ConsoleReporter {
public:
    explicit TSummaryReporter(std::function<void(const Run&)> summarise) : fSummarise(std::move(summarise)) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        fRuns.insert(fRuns.end(), runs.begin(), runs.end());
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const Run& run : fRuns) fSummarise(run);
    }

private:
    std::function<void(const Run&)> fSummarise;
    std::vector<Run> fRuns;
};
