/*
 * Joins the logged contacts into one comma-separated string, empty when there are none, or counts
 * exact repeats of one line.
 */
#include "PhysicsFixture.h"

#include <algorithm>

namespace engine::test {

std::string ContactLog::joined() const {
    std::string out;
    for (const auto& l : lines) {
        if (!out.empty()) out += ", ";
        out += l;
    }
    return out;
}

int ContactLog::count(const std::string& line) const {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

}  // namespace engine::test
