// SPDX-License-Identifier: GPL-3.0-or-later
// A figure and its reference timed in one benchmark, in turn: each
// iteration runs both, the order swapped every time, so a burst of load on
// the shared machine falls on both alike. Run with repetitions
// (--benchmark_repetitions=7, as scripts/bench.sh does); the reporter then
// prints, per pair, the median time of each side over the repetitions and
// the median, lowest and highest ratio of the repetitions.
#pragma once

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// Registers "figure~reference/args": `make` builds the pair for the
// benchmark's arguments and returns the two steps to time (or sets an error
// on the state and returns empty steps).
struct Steps {
    std::function<void()> ours, ref;
    // Run after the timed loop: false when the two ended with different
    // pixels or a step failed (the benchmark is then marked failed).
    std::function<bool()> stillSame;
};

inline void RunPair(benchmark::State& state, const std::function<Steps(benchmark::State&)>& make)
{
    Steps steps = make(state);
    if (!steps.ours || !steps.ref) return;
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, ref{};
    bool swap = false;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        swap ? steps.ref() : steps.ours();
        const auto t1 = Clock::now();
        swap ? steps.ours() : steps.ref();
        const auto t2 = Clock::now();
        (swap ? ref : ours) += t1 - t0;
        (swap ? ours : ref) += t2 - t1;
        swap = !swap;
    }
    auto us = [](Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); };
    state.counters["ours_us"] = benchmark::Counter(us(ours), benchmark::Counter::kAvgIterations);
    state.counters["ref_us"] = benchmark::Counter(us(ref), benchmark::Counter::kAvgIterations);
    if (steps.stillSame && !steps.stillSame()) state.SkipWithError("the check after the timed steps failed");
}

// Pairs in the order they were registered, for the report.
inline std::vector<std::string>& PairOrder()
{
    static std::vector<std::string> order;
    return order;
}

inline benchmark::internal::Benchmark* Pair(const std::string& figure, const std::string& reference,
                                            std::function<Steps(benchmark::State&)> make)
{
    PairOrder().push_back(figure + "~" + reference);
    return benchmark::RegisterBenchmark((figure + "~" + reference).c_str(),
                                        [make](benchmark::State& state) { RunPair(state, make); })
        ->Unit(benchmark::kMicrosecond);
}

// After the usual table, one line per pair and configuration:
//   RATIO figure reference config ours_us ref_us ratio ratio_lo ratio_hi reps
class PairReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            const auto a = r.counters.find("ours_us"), b = r.counters.find("ref_us");
            if (a == r.counters.end() || b == r.counters.end()) continue;
            std::string name = r.benchmark_name();
            if (const auto rep = name.find("/repeats:"); rep != std::string::npos) name.erase(rep);
            if (!samples_.count(name)) order_.push_back(name);
            samples_[name].push_back({a->second.value, b->second.value});
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n");
        // Repetitions may come shuffled: back to the order of registration,
        // then by the arguments' numbers.
        auto key = [](const std::string& name) {
            const std::string pair = name.substr(0, name.find('/'));
            const auto& order = PairOrder();
            const long index = std::find(order.begin(), order.end(), pair) - order.begin();
            std::vector<long> k{index};
            for (size_t i = name.find(':'); i != std::string::npos; i = name.find(':', i + 1))
                k.push_back(std::strtol(name.c_str() + i + 1, nullptr, 10));
            return k;
        };
        std::stable_sort(order_.begin(), order_.end(),
                         [&](const std::string& a, const std::string& b) { return key(a) < key(b); });
        for (const std::string& name : order_) {
            const auto& s = samples_[name];
            std::vector<double> ours, ref, ratio;
            for (auto [a, b] : s) {
                ours.push_back(a);
                ref.push_back(b);
                ratio.push_back(a / b);
            }
            const auto tilde = name.find('~');
            const auto slash = name.find('/');
            const std::string figure = name.substr(0, tilde);
            const std::string reference =
                name.substr(tilde + 1, slash == std::string::npos ? slash : slash - tilde - 1);
            const std::string args = slash == std::string::npos ? "-" : name.substr(slash + 1);
            std::printf("RATIO %-22s %-22s %-40s %10.2f %10.2f %8.3f %8.3f %8.3f %3zu\n", figure.c_str(),
                        reference.c_str(), args.c_str(), Median(ours), Median(ref), Median(ratio),
                        *std::min_element(ratio.begin(), ratio.end()), *std::max_element(ratio.begin(), ratio.end()),
                        s.size());
        }
    }

    static double Median(std::vector<double> v)
    {
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }

private:
    std::vector<std::string> order_;
    std::map<std::string, std::vector<std::pair<double, double>>> samples_;
};

// Settings, journals and the save key of the windows and saves a benchmark
// makes go to folders of its run, never the user's, however it is started.
class PrivateFolders {
public:
    PrivateFolders()
    {
        for (const char* folder : Names) {
            QDir().mkpath(dir_.filePath(folder));
            qputenv(folder, dir_.filePath(folder).toUtf8());
        }
    }
    // Whether the caller (scripts/bench.sh) already gave all four.
    static bool Given()
    {
        return std::none_of(std::begin(Names), std::end(Names),
                            [](const char* f) { return qEnvironmentVariableIsEmpty(f); });
    }

private:
    static constexpr const char* Names[] = {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"};
    QTemporaryDir dir_;
};

// The end of every benchmark program's main, after its application: with
// `reporter`, or Google Benchmark's own console output.
inline int RunBenchmarks(int& argc, char** argv, benchmark::BenchmarkReporter* reporter = nullptr)
{
    PrivateFolders folders;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (reporter)
        benchmark::RunSpecifiedBenchmarks(reporter);
    else
        benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The end of a pair program's main, after its application and Register().
inline int RunPairs(int& argc, char** argv)
{
    PairReporter reporter;
    return RunBenchmarks(argc, argv, &reporter);
}

}  // namespace bench
