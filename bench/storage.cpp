// Preference read and write latency. Reads go to SQLite through prepared statements; each
// write is a committed, synced transaction, so write figures are those of the disk under the
// temp folder (set TMPDIR to measure another disk).
#include "engine/EngineTypes.h"
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/Targets.h"
#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"

namespace {

constexpr int kKeys = 64;

// A fresh data folder with a store holding kKeys ints and strings, removed afterwards.
class BenchStore {
public:
    // A failure to make the folder or open the store ends the constructor early with prefs_ null,
    // so callers test prefs() before anything else.
    explicit BenchStore(std::size_t stringSize) {
        std::string pattern = (std::filesystem::temp_directory_path() / "mf-bench-XXXXXX").string();
        // mkdtemp writes the folder's real name over the X's, so it needs a writable string. dir_
        // is set only on success, which keeps the destructor from removing a path that was never
        // made.
        if (!mkdtemp(pattern.data())) return;
        dir_ = pattern;
        prefs_ = engine::Preferences::open(dir_);
        if (!prefs_) return;
        for (int i = 0; i < kKeys; ++i) {
            keys_.push_back("save_starL" + std::to_string(i + 1));
            prefs_->setInt(keys_.back(), i);
            // The fill letter wraps after z: i = 25 gives 'z' and i = 26 gives 'a' again.
            prefs_->setString(keys_.back() + "/text", std::string(stringSize, 'a' + i % 26));
        }
    }
    ~BenchStore() {
        // The store has to be closed before its folder is deleted under it.
        prefs_.reset();
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    engine::Preferences* prefs() { return prefs_.get(); }
    // Wraps, so a running counter can be passed: with 64 keys, 64 gives the first key again. The
    // store must have opened, since an empty keys_ would make this a modulo by zero.
    const std::string& key(std::size_t i) const { return keys_[i % keys_.size()]; }

private:
    std::string dir_;
    std::unique_ptr<engine::Preferences> prefs_;
    std::vector<std::string> keys_;
};

void BM_ReadInt(benchmark::State& state) {
    BenchStore store(16);
    if (!store.prefs()) return state.SkipWithError("cannot open the store");
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(store.prefs()->getInt(store.key(i++), 0));
}
BENCHMARK(BM_ReadInt);

void BM_ReadMissingKey(benchmark::State& state) {
    BenchStore store(16);
    if (!store.prefs()) return state.SkipWithError("cannot open the store");
    // The constructor does not write this key, so the read falls back on the default 0.
    for (auto _ : state) benchmark::DoNotOptimize(store.prefs()->getInt("never written", 0));
}
BENCHMARK(BM_ReadMissingKey);

void BM_ReadString(benchmark::State& state) {
    BenchStore store(static_cast<std::size_t>(state.range(0)));
    if (!store.prefs()) return state.SkipWithError("cannot open the store");
    // Built ahead of the loop, so that joining the strings is not timed with the reads.
    std::vector<std::string> textKeys;
    for (int k = 0; k < kKeys; ++k) textKeys.push_back(store.key(k) + "/text");
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.prefs()->getString(textKeys[i++ % textKeys.size()], ""));
}
BENCHMARK(BM_ReadString)->Arg(16)->Arg(1024);  // 1 KB: about the skin list's JSON

void BM_WriteInt(benchmark::State& state) {
    BenchStore store(16);
    if (!store.prefs()) return state.SkipWithError("cannot open the store");
    int value = 0;
    for (auto _ : state) {
        // Counting up makes each write store a value other than the one before it.
        if (!store.prefs()->setInt("coin", ++value)) return state.SkipWithError("write failed");
    }
}
// Waiting for a disk uses little CPU time, so the iteration count is chosen by the wall clock.
BENCHMARK(BM_WriteInt)->UseRealTime();

void BM_WriteString(benchmark::State& state) {
    BenchStore store(16);
    if (!store.prefs()) return state.SkipWithError("cannot open the store");
    std::string text(static_cast<std::size_t>(state.range(0)), 'x');
    for (auto _ : state) {
        text[0] = static_cast<char>('a' + state.iterations() % 26);
        if (!store.prefs()->setString("listSkinUnlock", text))
            return state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_WriteString)->Arg(16)->Arg(1024)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    engine::registerEngineTypes();
    return bench::runPlain(argc, argv);
}
