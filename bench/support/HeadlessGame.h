#pragma once
// The whole game in this process, headless, as `motoflip --headless --level N` runs it, on a
// fresh save store in a temporary folder: the start scene, then the gameplay scene with the chosen
// level. Each frame is 1/60 s of game time and, unlike the plain headless run, also builds the
// frame's draw list (world and interface), so that a frame costs what it costs with a window minus
// the pixels. With a ride, its timed input is played from the first frame as the runner plays a
// --script, so that the level is ridden as its proof rides it.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/Script.h"

namespace engine {
class World;
class Preferences;
}

namespace bench {

struct GameConfig {
    std::string level;      // shipped level name ("A01"), or
    std::string levelFile;  // a level file to play instead (the longer levels)
    std::string rideFile;   // a script of timed input played from the first frame, or ""
    bool buildDrawList = true;
    float viewWidth = 1920, viewHeight = 1080;
    static GameConfig shipped(std::string name) {
        GameConfig c;
        c.level = std::move(name);
        return c;
    }
    // The level with its recorded ride (none when it has no ride).
    static GameConfig riding(std::string name);
};

class HeadlessGame {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit HeadlessGame(const GameConfig& config);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    engine::World& world() { return *world_; }
    const std::string& folder() const { return dir_; }

    // Runs frames until the bike of the gameplay scene has had its first frame. False when it
    // never came (content missing).
    bool waitForBike(int maxFrames = 1200);
    void frame();
    // A ride was given and every one of its events has been played.
    bool rideOver() const { return !ride_.empty() && nextEvent_ >= ride_.size() && waiting_.empty(); }

    bool hasBike() const;
    bool bikeDead() const;
    bool finished() const;
    float bikeX() const;
    // The bike's body: where it is, how it is turned (degrees), how fast it goes. False without one.
    bool bikePose(double& x, double& y, float& angle, float& vx, float& vy) const;

    void pressGas();
    void releaseGas();
    // A click on an interface object by name; false when there is none to click.
    bool click(const char* name);

    // From the click on the restart button (or the revive button of a dead bike's panel) up to
    // the end of the first frame that has the new bike. Returns the seconds it took, or a
    // negative number when the bike never came back.
    double restart();
    double revive();  // kills the bike first (outside the time), waits for the revive panel

private:
    double timeUntilBike(const char* button);
    void playRide();

    std::string dir_;
    std::unique_ptr<engine::Preferences> store_;
    std::unique_ptr<engine::World> world_;
    std::vector<app::ScriptEvent> ride_;
    std::vector<size_t> waiting_;  // events of ride_ due and not yet taken, by index
    size_t nextEvent_ = 0;
    double elapsed_ = 0;
    int sceneFrames_ = 0;  // frames the current scene has run
};

using Clock = std::chrono::steady_clock;
inline double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace bench
