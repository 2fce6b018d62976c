#pragma once
// The shipped levels as the benchmarks use them: their names, their recorded rides, their files,
// and a level made longer by laying copies of one end to end.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bench {

// The level order the game ships ("A01_A02_..."), from the remote configuration it serves
// offline; aborts with a message when it cannot be read.
std::string levelOrder();
// Its levels in play order: level n of the game is the n-th.
std::vector<std::string> shippedLevels();
// The level's number in the play order (from 1), or 0 when it is not shipped.
int levelNumber(const std::string& name);
// The path of the level's recorded ride (the script that proves it), or "" when it has none.
std::string rideOf(const std::string& name);
// Parsed content file by resource path ("Level/A01"); aborts with a message when it is missing.
nlohmann::json loadContent(const std::string& resourcePath);

// The level's ground, props and backdrop laid `copies` times end to end: each copy starts where
// the ground of the one before ends. The start (camera, spawn, first wall) stays as it is; the
// finish and the closing wall move to the end of the last copy. Ids inside the copies get a
// suffix, and references to them follow.
nlohmann::json repeatLevel(const nlohmann::json& level, int copies);

// A folder of its own under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }
    // Writes JSON to a file in the folder; returns its path.
    std::string write(const std::string& name, const nlohmann::json& content) const;
    std::string writeText(const std::string& name, const std::string& text) const;

private:
    std::string path_;
};

}  // namespace bench
