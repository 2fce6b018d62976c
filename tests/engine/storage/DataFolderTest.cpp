/*
 * Checks how the per-user data folder is chosen from the environment: each row sets or clears
 * XDG_DATA_HOME under a fixed HOME, compares the resulting path, and the old environment returns
 * when the scope ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/storage/DataFolder.h"

namespace engine {
namespace {

// Sets or clears an environment variable for one scope.
class EnvOverride {
public:
    EnvOverride(const char* name, std::optional<std::string> value) : name_(name) {
        // Copied into a string, because a later setenv may invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name)) saved_ = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    ~EnvOverride() {
        if (saved_) setenv(name_, saved_->c_str(), 1);
        else unsetenv(name_);
    }
private:
    // Only the pointer is kept, so the name must outlive the object; string literals do.
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(DataFolderTest, FollowsXdgDataHomeThenHome) {
    struct Case {
        std::optional<std::string> xdg;
        std::string expected;
    };
    const Case cases[] = {
        {"/srv/data", "/srv/data/demo"},
        {std::nullopt, "/home/player/.local/share/demo"},
        {"", "/home/player/.local/share/demo"},
        {"relative/path", "/home/player/.local/share/demo"},  // ignored, as XDG says
    };
    EnvOverride home("HOME", "/home/player");
    for (const Case& c : cases) {
        EnvOverride xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(defaultDataDir("demo"), c.expected) << c.xdg.value_or("<unset>");
    }
}

}  // namespace
}  // namespace engine
