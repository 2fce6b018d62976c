/*
 * Hashes a ride's content by walking from the level and the bike template to the content files
 * they name, then adding the physics settings. Walk keeps the running hash and the set of paths
 * already taken; rideContentHash calls it in a fixed order, which matters because the hash depends
 * on the order of its pieces. A cache shared between calls saves reading and hashing a file's
 * bytes again.
 */
#include "game/replay/ContentDigest.h"

#include <fstream>
#include <set>
#include <sstream>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Content.h"
#include "game/session/LevelOrder.h"

namespace game {
namespace {

constexpr const char* kPhysicsSettings = "physics";

struct Hash {
    uint64_t value = 1469598103934665603ull;
    void add(std::string_view bytes) {
        // Bytes are taken as unsigned; a signed char above 0x7f would spread its sign over the
        // upper bits.
        for (unsigned char c : bytes) {
            value ^= c;
            value *= 1099511628211ull;
        }
        value ^= 0xff;  // ends the piece: "ab"+"c" is not "a"+"bc"
        value *= 1099511628211ull;
    }
    void add(uint64_t v) { add(std::string_view(reinterpret_cast<const char*>(&v), sizeof v)); }
};

bool readBytes(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

uint64_t hashOf(const std::string& bytes) {
    Hash h;
    h.add(bytes);
    return h.value;
}

// Strings that name other content files ("Fx/Boom"); pictures and sounds are not JSON files
// and drop out when they are looked up.
void collectReferences(const nlohmann::json& j, std::vector<std::string>& out) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (s.find('/') != std::string::npos && !engine::Content::resolvePath(s).empty()) out.push_back(s);
    } else if (j.is_array() || j.is_object()) {
        for (const auto& item : j) collectReferences(item, out);
    }
}

class Walk {
public:
    Walk(engine::Content& content, FileHashes* cache) : content_(content), cache_(cache) {}

    // A content file by resource path, then what it names. False when it cannot be read.
    bool resource(const std::string& path) {
        // Marked before its references are followed, so two files that name each other end the
        // walk, and a file named twice counts once.
        if (!seen_.insert(path).second) return true;
        const std::string file = engine::Content::resolvePath(path);
        const nlohmann::json* doc = file.empty() || !engine::Content::exists(path) ? nullptr : content_.load(path);
        if (!doc) return false;
        uint64_t fileHash = 0;
        // Without a cache this is an empty iterator, which the test below does not compare.
        const auto cached = cache_ ? cache_->find(file) : FileHashes::iterator{};
        if (cache_ && cached != cache_->end()) {
            fileHash = cached->second;
        } else {
            std::string bytes;
            if (!readBytes(file, bytes)) return false;
            fileHash = hashOf(bytes);
            if (cache_) (*cache_)[file] = fileHash;
        }
        // Path and bytes both count, so moving the same bytes to another path changes the result.
        hash_.add(path);
        hash_.add(fileHash);
        named(*doc);
        return true;
    }

    // A level played from a file: its bytes, then what it names.
    bool file(const std::string& path) {
        std::string bytes;
        if (!readBytes(path, bytes)) return false;
        const nlohmann::json doc = nlohmann::json::parse(bytes, nullptr, false);
        if (doc.is_discarded()) return false;
        // A fixed tag stands in for the path, so the same level file gives the same hash from any
        // folder.
        hash_.add("level file");
        hash_.add(hashOf(bytes));
        named(doc);
        return true;
    }

    uint64_t value() const { return hash_.value; }

private:
    void named(const nlohmann::json& doc) {
        std::vector<std::string> refs;
        collectReferences(doc, refs);
        // Results are dropped here: a named file that cannot be read adds nothing, while
        // rideContentHash answers 0 for an unreadable level.
        for (const std::string& r : refs)
            if (engine::Content::exists(r)) resource(r);
    }

    engine::Content& content_;
    FileHashes* cache_;
    std::set<std::string> seen_;
    Hash hash_;
};

}  // namespace

uint64_t rideContentHash(engine::Content& content, const std::string& level, const std::string& levelFile,
                         const std::string& bikeTemplate, FileHashes* cache) {
    Walk walk(content, cache);
    const bool levelRead = levelFile.empty() ? isLevelName(level) && walk.resource(std::string(kLevelFolder) + level)
                                             : walk.file(levelFile);
    if (!levelRead || !walk.resource(bikeTemplate)) return 0;
    walk.resource(kPhysicsSettings);
    return walk.value();
}

}  // namespace game
