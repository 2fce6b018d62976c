#pragma once
// What the executable needs of the game: its scenes, and its part of the run report.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class World;
class Preferences;
}

namespace game {

struct LaunchOptions {
    std::string levelFile;  // play this level file instead of the level order's choice (test levels)
    // Keys written from the command line (--pref): the remote values do not replace them in this run.
    std::vector<std::string> pinnedPrefs;
    // A level was named on the command line (--level, --level-file): the launch plays it at once
    // instead of showing the menu.
    bool playLevelAtLaunch = false;
    // The start screen's developer test panel can be opened (MOTOFLIP_DEV_TOOLS=1).
    bool devTools = false;
    // The app's identifier in the stores (the rating popup's store page).
    std::string appIdentifier = "com.motoflip.game";
    // The data folder: the services keep their files here (events.jsonl, attribution.jsonl).
    // Empty: they write to the log only.
    std::string dataDir;
    // Where every attempt is recorded (<data folder>/replays); empty: nothing is written.
    std::string replaysDir;
};

struct Replay;

// Registers the scenes (0 "Start", 1 the gameplay scene) and hands the save store to the game.
// False on a fatal content error (the fallback level is missing): the game cannot start.
bool installGame(engine::World& world, engine::Preferences* store, const LaunchOptions& options);
// Starts reading the start scene's content on another thread, so that it is ready when the
// scene loads; the caller meanwhile does work that does not touch the world's content.
void prepareStartScene(engine::World& world);
// Takes the store back; call before the store closes.
void uninstallGame();
// Adds the game's fields to the headless report.
void fillReport(engine::World& world, nlohmann::ordered_json& report);

// ---- replays ----
// Whether this game can play the replay as it was recorded: the same level (given with
// `levelFile` when it was played from a file) and bike, unchanged. False with a message for the
// player. Call after installGame.
bool checkReplayContent(engine::World& world, const Replay& replay, const std::string& levelFile, std::string& error);
// Plays it from the start scene (loaded already): the gameplay scene is built here. Headless,
// the run ends after its last frame.
bool startReplay(engine::World& world, std::shared_ptr<const Replay> replay, bool headless);
// Before each frame: a playing replay sets the frame's time and hands it its inputs. False once
// the run is over (a headless replay has played its last frame, or the player quit it).
bool beforeFrame(float& frameTime);
// A replay is playing its recorded frames (in a window they are paced to the time they took).
bool replayPlaying();

}  // namespace game
