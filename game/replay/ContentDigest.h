#pragma once
// A hash of what a ride is made of, so that a replay recorded on one level is never played on a
// level that has changed since: the level's file, the bike template that was ridden, every
// content file either names (and those they name), and the physics settings. The interface is
// left out: it moves nothing.
#include <cstdint>
#include <map>
#include <string>

namespace engine {
class Content;
}

namespace game {

// Hashes of single files by path, kept between calls (content does not change while the game runs).
using FileHashes = std::map<std::string, uint64_t>;

// `level` names a shipped level ("A07" is Level/A07) unless `levelFile` is set (the level was
// played from that file). `bikeTemplate` is the bike's resource path ("Bike/Bike3"). 0 when the
// level or the bike cannot be read.
uint64_t rideContentHash(engine::Content& content, const std::string& level, const std::string& levelFile,
                         const std::string& bikeTemplate, FileHashes* cache = nullptr);

}  // namespace game
