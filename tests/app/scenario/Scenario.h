#pragma once
// Whole headless runs of the game in this process, as `motoflip --headless` makes them.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Runner.h"

namespace scenario {

class GameRun {
public:
    GameRun() {
        std::string pattern = (std::filesystem::temp_directory_path() / "mf-scenario-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir_ = pattern;
        options.headless = true;
        options.dataDir = dir_;
    }
    ~GameRun() {
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    GameRun& pref(const std::string& assignment) {
        app::PrefAssignment p;
        std::string error;
        if (app::parsePref(assignment, p, error)) options.prefs.push_back(p);
        return *this;
    }
    GameRun& script(const std::string& text) {
        std::string path = dir_ + "/script-" + std::to_string(scripts_++) + ".txt";
        std::ofstream(path) << text;
        options.scriptFile = path;
        return *this;
    }
    GameRun& seconds(double s) {
        options.maxSeconds = s;
        return *this;
    }
    // Runs the game; a later call goes on with the same data folder (saves kept).
    app::RunResult go() { return app::runGame(options); }

    const std::string& dataDir() const { return dir_; }
    app::Options options;

private:
    std::string dir_;
    int scripts_ = 0;
};

// A skin-offer table that offers nothing, for runs that go from a finish straight to its panel.
inline const std::string kNoSkinOffers =
    R"(config_level_unlock_skin=str:{"DataUnlock":[{"levelUnlock":999},{"levelUnlock":999},{"levelUnlock":999},)"
    R"({"levelUnlock":999},{"levelUnlock":999},{"levelUnlock":999}],"DataTry":[],"coinRandomUnlock":1500})";

inline std::string testLevel(const std::string& name) { return std::string(MOTOFLIP_TEST_DIR) + "/game/levels/" + name; }

}  // namespace scenario
