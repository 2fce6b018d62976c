/*
 * Gives fuzz targets a quiet game setup, a preferences store in a temporary directory and, in
 * libFuzzer builds, a mutator that edits input as JSON. setUp does its work once per process, and
 * the store lives in one static object that is reused or reopened between inputs. The mutator
 * parses the bytes, changes a few random nodes and writes the text back, falling back on
 * libFuzzer's own mutation where that can't work.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioModule.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "game/GameTypes.h"
#include "game/save/Data.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;

// Owns the directory and the store open in it, and removes both at process exit.
struct Scratch {
    fs::path dir;
    std::unique_ptr<engine::Preferences> store;
    ~Scratch() {
        // The game holds a raw pointer to the store, so it is detached before the store is
        // destroyed, and the files go last.
        game::Data::setStore(nullptr);
        store.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

Scratch& scratch() {
    static Scratch s;
    return s;
}

fs::path makeScratchDir() {
    std::error_code ec;
    // Prefers the memory-backed directory where there is one, which spares the disk on many short
    // runs.
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "motoflip-fuzz-XXXXXX").string();
    // mkdtemp replaces the X's in place and creates the directory, so `pattern` then holds the
    // real path.
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

}  // namespace

void setUp() {
    static bool done = false;
    if (done) return;
    done = true;
    // MOTOFLIP_FUZZ_LOG=1 shows what the game logs while an input runs.
    if (!std::getenv("MOTOFLIP_FUZZ_LOG")) engine::log::setQuiet(true);
    engine::AudioModule::useSilent();
    game::registerGameTypes();
}

// With `fresh` the directory is emptied and the store reopened; otherwise the open store is
// returned with whatever it holds. A fresh call invalidates references returned earlier.
engine::Preferences& store(bool fresh) {
    Scratch& s = scratch();
    if (s.dir.empty()) s.dir = makeScratchDir();
    if (fresh || !s.store) {
        game::Data::setStore(nullptr);
        // The old store is closed before its files are deleted, so it can't be using them or write
        // to them afterwards.
        s.store.reset();
        if (fresh) {
            std::error_code ec;
            for (const auto& entry : fs::directory_iterator(s.dir, ec)) fs::remove_all(entry.path(), ec);
        }
        s.store = engine::Preferences::open(s.dir.string());
        if (!s.store) std::abort();
        game::Data::setStore(s.store.get());
    }
    return *s.store;
}

}  // namespace fuzz

#ifdef MOTOFLIP_LIBFUZZER
extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace fuzz {
namespace {

using nlohmann::json;

const double kNumbers[] = {0, -0.0, 1, -1, 0.5, 2, 1e-30, -1e-30, 1e-7, 1e20, -1e20, 1e38, -1e38, 3.4e38,
                           1e300, -1e300, 2147483647, -2147483648.0, 2147483648.0, 4294967296.0,
                           9.2233720368547758e18, 1e5, 100001, -100001, 5000, 5001, 1e6, 1e9, 0.004};
const char* const kStrings[] = {"", "_", "A00", "A01_A02", "../etc", "/tmp/x", "dynamic", "static", "kinematic",
                                "horizontal", "1e20", "-1", "NaN", "inf", "9223372036854775808", "{", "[]",
                                "{\"star_3\":2147483647}", "Level/A01", "Bike/Bike0", "\xff\xfe"};

// Changes one random node of a JSON tree per call to mutate. All choices come from the seeded
// generator, so the same seed and input repeat the same edits.
struct Mutator {
    std::mt19937 rng;
    // Points into the tree being mutated. An edit can move or free nodes, so mutate collects them
    // anew each time.
    std::vector<json*> nodes;

    explicit Mutator(unsigned seed) : rng(seed) {}
    // `n` must not be 0, as n - 1 would wrap round to the largest size.
    size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); }
    bool chance(int percent) { return static_cast<int>(pick(100)) < percent; }

    void collect(json& j, int depth) {
        nodes.push_back(&j);
        // Limits the recursion; deeper nodes can't be picked themselves but still go along with
        // their parents.
        if (depth > 40) return;
        if (j.is_object())
            for (auto& [k, v] : j.items()) collect(v, depth + 1);
        else if (j.is_array())
            for (auto& v : j) collect(v, depth + 1);
    }

    json someString(const json& root) {
        std::vector<const json*> strings;
        std::vector<const json*> stack{&root};
        // Uses an explicit stack, so deep nesting can't exhaust the call stack, and stops at 256
        // strings to bound the work.
        while (!stack.empty() && strings.size() < 256) {
            const json* j = stack.back();
            stack.pop_back();
            if (j->is_string()) strings.push_back(j);
            else if (j->is_structured())
                for (const auto& v : *j) stack.push_back(&v);
        }
        // Half the time a string from the same document is reused, which can turn up names the
        // game knows in unexpected places.
        if (!strings.empty() && chance(50)) return *strings[pick(strings.size())];
        if (chance(10)) return std::string(1 + pick(2000), 'A');
        return kStrings[pick(std::size(kStrings))];
    }

    void mutateNumber(json& j) {
        const double v = j.get<double>();
        switch (pick(5)) {
            case 0: j = kNumbers[pick(std::size(kNumbers))]; break;
            case 1: j = -v; break;
            // The exponent runs from -10 to 29, so 5 can become anything from 5e-10 to 5e29.
            case 2: j = v * std::pow(10.0, static_cast<double>(pick(40)) - 10); break;
            case 3: j = static_cast<long long>(pick(2000)) - 1000; break;
            // Nudges the value by -10.0 to 9.9 in steps of a tenth.
            default: j = v + (static_cast<double>(pick(200)) - 100) / 10; break;
        }
    }

    // A table kept inside a string (remote values) is mutated as JSON in turn.
    bool mutateInner(json& j) {
        const std::string& text = j.get_ref<const std::string&>();
        if (text.empty() || (text[0] != '{' && text[0] != '[')) return false;
        std::optional<json> inner = engine::json_text::parse(text);
        if (!inner) return false;
        // A separate mutator is needed because mutate clears `nodes`, which belongs to the outer
        // tree here.
        Mutator nested(static_cast<unsigned>(rng()));
        nested.mutate(*inner);
        j = inner->dump(-1, ' ', false, json::error_handler_t::replace);
        return true;
    }

    void mutate(json& root) {
        nodes.clear();
        collect(root, 0);
        json& j = *nodes[pick(nodes.size())];
        if (chance(2)) {  // deep nesting, now and then
            json deep = json::array();
            // Each round wraps the array once more, giving 151 levels in the end.
            for (int i = 0; i < 150; ++i) deep = json::array({deep});
            j = deep;
            return;
        }
        if (j.is_number()) {
            mutateNumber(j);
        } else if (j.is_string()) {
            // Text that isn't a JSON table falls through to a plain string replacement.
            if (!(chance(60) && mutateInner(j))) j = someString(root);
        } else if (j.is_boolean()) {
            j = chance(50) ? json(!j.get<bool>()) : json(static_cast<int>(pick(3)));
        } else if (j.is_null()) {
            j = kNumbers[pick(std::size(kNumbers))];
        } else if (j.is_array()) {
            if (j.empty() || chance(20)) j.push_back(kNumbers[pick(std::size(kNumbers))]);
            else if (chance(50)) j.erase(pick(j.size()));
            else j.push_back(j[pick(j.size())]);
        } else if (j.is_object()) {
            if (j.empty()) {
                j["x"] = 1;
            } else {
                auto it = j.begin();
                std::advance(it, static_cast<long>(pick(j.size())));
                // Half the time the member is removed. Otherwise a number or string is changed in
                // place, and any other value is copied under its key with an underscore added.
                if (chance(50)) j.erase(it);
                else if (it->is_number() || it->is_string()) mutateNumberOrString(*it, root);
                else j[it.key() + "_"] = *it;
            }
        }
    }

    void mutateNumberOrString(json& j, const json& root) {
        if (j.is_number()) mutateNumber(j);
        else j = someString(root);
    }
};

}  // namespace

size_t mutateJson(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
    Mutator m(seed);
    // A quarter of the runs stay at byte level, so malformed JSON is still produced.
    if (m.chance(25)) return LLVMFuzzerMutate(data, size, maxSize);
    std::optional<json> doc = engine::json_text::parse(asText(data, size));
    if (!doc) return LLVMFuzzerMutate(data, size, maxSize);
    const int rounds = 1 + static_cast<int>(m.pick(3));
    for (int i = 0; i < rounds; ++i) m.mutate(*doc);
    // The string table contains bytes that aren't valid UTF-8. Without the replace handler dump
    // would throw on them.
    const std::string text = doc->dump(-1, ' ', false, json::error_handler_t::replace);
    // `data` hasn't been touched yet, so the fallback still starts from the original input.
    if (text.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, text.data(), text.size());
    return text.size();
}

}  // namespace fuzz
#endif
