#pragma once
// Command-line options of the executable.
#include <optional>
#include <string>
#include <vector>

namespace app {

struct PrefAssignment {
    std::string key;
    enum class Type { Int, Float, String } type = Type::String;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

struct Options {
    bool headless = false;
    float frameTime = 1.0f / 60.0f;
    std::optional<long long> frames;
    std::optional<double> maxSeconds;
    unsigned long long seed = 1;
    std::string dataDir;
    std::string assetsDir;
    std::vector<PrefAssignment> prefs;
    std::optional<int> level;
    std::string levelFile;
    std::string scriptFile;
    std::string replayFile;  // plays a recorded attempt instead of the game
    std::string screenshotFile;
    std::string recordFilmFile;  // record the gameplay scene's drawing as a film
    double recordFrom = 0;       // seconds of the run before the recording starts
    int windowWidth = 1280, windowHeight = 720;
    bool help = false;
    bool stats = false;  // where the frames' time went, added to the report (printed alone with a window)
};

// False with a message in `error` on a bad argument, or on options that cannot go together.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
// "KEY=int:5" -> assignment; false when the form is wrong.
bool parsePref(const std::string& text, PrefAssignment& out, std::string& error);
const char* usage();

}  // namespace app
