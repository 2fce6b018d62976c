#pragma once
// The shipped levels as the benchmarks use them: their names, their files, and a level made
// longer by laying copies of one end to end.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bench {

// "A00", "A01", ... : every file under assets/Level, in name order.
std::vector<std::string> shippedLevels();
// The level order that puts every shipped level in the game's numbering (level n is the n-th).
std::string levelOrder();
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
