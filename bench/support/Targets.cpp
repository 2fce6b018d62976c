/*
 * Collects benchmark samples in one table per process and judges them against their budgets. The
 * benchmarks call addSample while they run, which groups samples by target name. runAndReport runs
 * them through runRegistered, then reduces each group to medians, prints a row for it and turns
 * the verdicts into an exit code.
 */
#include "bench/support/Targets.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace bench {
namespace {

// The three lists grow together, so index i is the same run in each.
struct Samples {
    Target target;
    std::vector<double> measured, reference, ratio;
};

// Created on first use and shared by the whole process; rows are printed in the order in which
// targets first appeared.
std::vector<Samples>& table() {
    static std::vector<Samples> t;
    return t;
}

// Takes a copy because it sorts. An even count averages the middle two: 1, 2, 3, 10 gives 2.5. An
// empty list gives 0.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// `format` must hold exactly two conversions for doubles, lowest first.
std::string spread(const std::vector<double>& v, const char* format) {
    if (v.empty()) return "-";
    auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    char buf[96];
    std::snprintf(buf, sizeof buf, format, *lo, *hi);
    return buf;
}

}  // namespace

void addSample(const Target& target, double measured, double reference) {
    auto& t = table();
    // The name alone identifies a target: unit, limit and kind stay as the first sample gave them.
    auto it = std::find_if(t.begin(), t.end(), [&](const Samples& s) { return s.target.name == target.name; });
    if (it == t.end()) {
        t.push_back({target, {}, {}, {}});
        // push_back may move the elements, so the iterator is taken afresh.
        it = t.end() - 1;
    }
    it->measured.push_back(measured);
    it->reference.push_back(reference);
    // A reference that is not positive gives ratio 0 instead of a division by zero.
    it->ratio.push_back(reference > 0 ? measured / reference : 0);
}

void addSample(benchmark::State& state, const Target& target, double measured, double reference) {
    addSample(target, measured, reference);
    const double ratio = reference > 0 ? measured / reference : 0;
    state.counters["measured_" + target.unit] = measured;
    state.counters["reference_" + target.unit] = reference;
    state.counters["ratio"] = ratio;
    state.counters["limit"] = target.limit;
}

namespace {

// -1 when the command line is wrong, else how many benchmarks ran.
long runRegistered(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows, so whatever is left is a mistake.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return -1;
    const size_t ran = benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return static_cast<long>(ran);
}

}  // namespace

int runPlain(int argc, char** argv) { return runRegistered(argc, argv) < 0 ? 1 : 0; }

int runAndReport(int argc, char** argv) {
    const long ran = runRegistered(argc, argv);
    if (ran < 0) return 1;
    // A filter that matched nothing is not a failure; benchmarks that ran without adding a sample
    // are, as checked at the end.
    if (ran == 0) return 0;

    int nameWidth = 30;
    for (const Samples& s : table()) nameWidth = std::max(nameWidth, static_cast<int>(s.target.name.size()));
    std::printf("\n%-*s %-24s %-24s %-10s %-16s %-8s %s\n", nameWidth, "target (median of runs)",
                "measured [min-max]", "reference", "ratio", "limit", "runs", "result");
    int missed = 0;
    for (const Samples& s : table()) {
        const Target& t = s.target;
        const bool ratioKind = t.kind == Target::Kind::Ratio;
        // The median of the per-run ratios, not the ratio of the medians: measured 2, 4, 9 against
        // 1, 4, 3 gives ratios 2, 1, 3 and so 2, where the medians would give 4 / 3.
        const double value = ratioKind ? median(s.ratio) : median(s.measured);
        // Exactly on the limit still counts as met.
        const bool ok = value <= t.limit;
        missed += ok ? 0 : 1;
        char measured[64], reference[32], ratio[16], limit[32];
        std::snprintf(measured, sizeof measured, "%.3g %s %s", median(s.measured), t.unit.c_str(),
                      spread(s.measured, "[%.3g-%.3g]").c_str());
        std::snprintf(reference, sizeof reference, "%.3g %s", median(s.reference), t.unit.c_str());
        std::snprintf(ratio, sizeof ratio, "%.2f", median(s.ratio));
        if (ratioKind)
            std::snprintf(limit, sizeof limit, "ratio <= %g", t.limit);
        else
            std::snprintf(limit, sizeof limit, "<= %g %s", t.limit, t.unit.c_str());
        std::printf("%-*s %-24s %-24s %-10s %-16s %-8zu %s\n", nameWidth, t.name.c_str(), measured, reference, ratio, limit,
                    s.measured.size(), ok ? "met" : "MISSED");
    }
    if (table().empty()) {
        std::printf("(no target was measured: see the errors above)\n");
        return 1;
    }
    return missed ? 1 : 0;
}

}  // namespace bench
