#include "app/Runner.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Frontend.h"
#include "app/Script.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Preferences.h"
#include "game/GameSetup.h"
#include "game/replay/ReplayFolder.h"

namespace app {
namespace {

void applyPrefs(engine::Preferences& store, const Options& options) {
    for (const auto& p : options.prefs) {
        switch (p.type) {
            case PrefAssignment::Type::Int: store.setInt(p.key, p.intValue); break;
            case PrefAssignment::Type::Float: store.setFloat(p.key, p.floatValue); break;
            case PrefAssignment::Type::String: store.setString(p.key, p.stringValue); break;
        }
    }
    // The selected level lives in the save store under "levelSelect".
    if (options.level) store.setInt("levelSelect", *options.level);
}

void reportUnmatched(const ScriptEvent& e) {
    const char* verb = e.action == ScriptEvent::Action::Click ? "click" : (e.action == ScriptEvent::Action::Down ? "press" : "release");
    engine::log::error("script: at ", e.time, " s nothing named '", e.name, "' could be found to ", verb);
}

}  // namespace

int run(const Options& options) {
    RunResult result = runGame(options);
    if (options.headless && !result.report.empty()) std::printf("%s\n", result.report.dump().c_str());
    return result.exitCode;
}

RunResult runGame(const Options& options) {
    RunResult result;
    std::string dataDir = options.dataDir.empty() ? engine::defaultDataDir("motoflip") : options.dataDir;
    std::string error;
    // A replay plays on a copy of the store it was recorded with, in memory: the player's own
    // store is never opened, so watching pays or unlocks nothing.
    std::shared_ptr<game::Replay> replay;
    if (!options.replayFile.empty()) {
        replay = std::make_shared<game::Replay>();
        if (!game::readReplayFile(options.replayFile, *replay, error)) {
            std::fprintf(stderr, "motoflip: cannot play the replay %s\n", error.c_str());
            result.exitCode = 2;
            return result;
        }
        std::error_code ec;
        std::filesystem::create_directories(dataDir, ec);  // for the log
    }
    auto store = replay ? engine::Preferences::openInMemory(&error) : engine::Preferences::open(dataDir, &error);
    if (!store) {
        std::fprintf(stderr, "motoflip: %s\n", error.c_str());
        result.exitCode = 1;
        return result;
    }
    engine::log::setFile(dataDir + "/motoflip.log");
    if (!options.assetsDir.empty()) engine::Content::setAssetRoot(options.assetsDir);

    std::vector<ScriptEvent> script;
    if (!options.scriptFile.empty() && !loadScript(options.scriptFile, script, error)) {
        std::fprintf(stderr, "motoflip: %s\n", error.c_str());
        result.exitCode = 2;
        return result;
    }

    engine::WorldSettings settings;
    settings.seed = options.seed;
    if (replay) {
        settings.fixedDeltaTime = replay->fixedDeltaTime;
        settings.maxFixedStepsPerFrame = replay->maxFixedStepsPerFrame;
        settings.maxFrameTime = replay->maxFrameTime;
    }
    auto world = std::make_unique<engine::World>(settings);
    applyPrefs(*store, options);

    auto frontend = makeFrontend(options, *world);
    if (!frontend->open(error)) {  // the front end has logged why (stderr and the log file)
        result.exitCode = 3;
        return result;
    }

    game::LaunchOptions launch;
    launch.levelFile = options.levelFile;
    for (const auto& p : options.prefs) launch.pinnedPrefs.push_back(p.key);
    if (!replay) launch.replaysDir = dataDir + "/replays";
    if (!game::installGame(*world, store.get(), launch)) {
        std::fprintf(stderr, "motoflip: the game's content is incomplete (see the log: %s/motoflip.log)\n", dataDir.c_str());
        world.reset();
        game::uninstallGame();
        result.exitCode = 4;
        return result;
    }
    if (replay && !game::checkReplayContent(*world, *replay, options.levelFile, error)) {
        std::fprintf(stderr, "motoflip: cannot play the replay %s: %s\n", options.replayFile.c_str(), error.c_str());
        engine::log::error("replay ", options.replayFile, ": refused: ", error);
        world.reset();
        game::uninstallGame();
        result.exitCode = 2;
        return result;
    }
    world->loadSceneNow(0);
    if (replay) game::startReplay(*world, replay, options.headless);

    size_t nextEvent = 0;
    std::vector<ScriptEvent> waiting;
    int sceneFrames = 0;  // frames the current scene has run
    // Unscaled seconds and frames of the run: scripts go on through a pause. A replay goes on
    // from where its attempt began, so that it reports what the recorded run reported.
    double elapsed = replay ? replay->clocks.realtime : 0;
    long long frames = replay ? static_cast<long long>(replay->clocks.frameCount) : 0;
    long long framesRun = 0;  // by this process
    bool failed = false;
    for (;;) {
        if (options.frames && framesRun >= *options.frames) break;
        if (options.maxSeconds && elapsed >= *options.maxSeconds - 1e-9) break;
        while (nextEvent < script.size() && script[nextEvent].time <= elapsed + 1e-9) {
            const ScriptEvent& e = script[nextEvent++];
            // A newer event for the same name supersedes one still waiting for its target.
            for (auto it = waiting.begin(); it != waiting.end();) {
                if (it->name == e.name) { reportUnmatched(*it); it = waiting.erase(it); }
                else ++it;
            }
            waiting.push_back(e);
        }
        // The target may not exist yet (the gameplay scene loads after the first frame, and its
        // objects start in their first frame): an event waits until a scene has run a frame and
        // the target is found.
        for (auto it = waiting.begin(); sceneFrames > 0 && it != waiting.end();) {
            if (frontend->scriptEvent(*it)) it = waiting.erase(it);
            else ++it;
        }
        float dt = frontend->beginFrame();
        if (frontend->quitRequested()) break;
        if (!game::beforeFrame(dt)) break;
        uint64_t loadsBefore = world->sceneLoadCount();
        world->frame(dt);
        sceneFrames = world->sceneLoadCount() == loadsBefore ? sceneFrames + 1 : 0;
        frontend->endFrame();
        elapsed += dt;
        ++frames;
        ++framesRun;
        if (!options.screenshotFile.empty() && options.frames && framesRun == *options.frames) {
            if (!frontend->screenshot(options.screenshotFile)) failed = true;
        }
    }
    for (const auto& e : waiting) reportUnmatched(e);
    world->quit();

    auto& report = result.report;
    report["frames"] = frames;
    report["seconds"] = std::round(elapsed * 1e6) / 1e6;  // float frame times add up unevenly
    report["scene"] = world->sceneName();
    game::fillReport(*world, report);
    world.reset();     // before the window: modules may still hold SDL resources
    frontend.reset();
    game::uninstallGame();
    engine::log::setFile("");
    result.exitCode = failed ? 1 : 0;
    return result;
}

}  // namespace app
