#pragma once
// Budgets the benchmarks hold the game to. Each run of a benchmark adds one sample (what the
// game took, and what its reference took in the same run); at the end a table gives, for every
// target, the median and the spread of the samples, the reference, the ratio and the limit.
#include <string>

namespace benchmark {
class State;
}

namespace bench {

struct Target {
    std::string name;   // "frame A01", "restart A01", ...
    std::string unit;   // of the measured value and of the reference: "us", "ms", "MB", ...
    double limit = 0;   // the budget
    // Ratio: measured / reference <= limit. Absolute: measured <= limit (the reference is shown
    // for scale).
    enum class Kind { Ratio, Absolute } kind = Kind::Ratio;
    Target(std::string n, std::string u, double l, Kind k = Kind::Ratio)
        : name(std::move(n)), unit(std::move(u)), limit(l), kind(k) {}
};

// One sample; also shown as the benchmark's counters (measured, reference, ratio, limit).
void addSample(benchmark::State& state, const Target& target, double measured, double reference);
// One sample for the table only (a second target of a benchmark that shows its own counters).
void addSample(const Target& target, double measured, double reference);

// Runs the registered benchmarks of a file that holds no budgets.
int runPlain(int argc, char** argv);

// Runs the registered benchmarks, then prints the table. The exit code is 0 when every target
// was met, 1 when one was missed or could not be measured.
int runAndReport(int argc, char** argv);

}  // namespace bench
