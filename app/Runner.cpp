#include "app/Runner.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/Frontend.h"
#include "app/Script.h"
#include "app/Stats.h"
#include "engine/core/Content.h"
#include "engine/core/InputFile.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/LinkOpener.h"
#include "engine/render/Film.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Window.h"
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

// The log file beside the store. The folder may not exist yet (the store creates it) or not
// be creatable at all; then the lines stay on stderr.
void openLog(const std::string& dataDir) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    const std::string path = dataDir + "/motoflip.log";
    if (!engine::log::setFile(path)) engine::log::error("motoflip: cannot write the log file ", path);
}

// Files named on the command line are read whole before the game starts: only regular files.
bool inputsUsable(const Options& options, std::string& error) {
    struct Input { const char* option; const std::string& path; };
    for (const Input& input : {Input{"--level-file", options.levelFile}, Input{"--script", options.scriptFile},
                               Input{"--replay", options.replayFile}}) {
        if (input.path.empty() || engine::isRegularFile(input.path)) continue;
        std::string why;
        std::string text;
        engine::readInputFile(input.path, text, why, 0);  // only for the reason
        error = engine::concat(input.option, " ", input.path, ": ", why.empty() ? "not a regular file" : why);
        return false;
    }
    return true;
}
// The gameplay scene's drawing from a moment of the run, as a film for the house ads.
class FilmCapture {
public:
    static constexpr float kFps = 24, kWidth = 1280, kHeight = 720;
    static constexpr int kGameplayScene = 1;
    FilmCapture(std::string file, double from) : file_(std::move(file)), from_(from) {}
    void afterFrame(engine::World& world, double elapsed) {
        if (world.sceneIndex() != kGameplayScene || elapsed + 1e-9 < from_) return;
        if (nextAt_ < 0) nextAt_ = elapsed;
        if (elapsed + 1e-9 < nextAt_) return;
        recorder_.capture(world.module<engine::RenderModule>());
        nextAt_ += 1.0 / kFps;
    }
    bool write() const {
        std::FILE* f = std::fopen(file_.c_str(), "w");
        if (!f) {
            engine::log::error("--record-film ", file_, ": cannot write");
            return false;
        }
        const std::string text = recorder_.film().toJson().dump();
        const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fputc('\n', f) != EOF;
        std::fclose(f);
        engine::log::info("film ", file_, ": ", recorder_.film().frames.size(), " frames, ",
                          recorder_.film().meshes.size(), " meshes");
        return ok;
    }

private:
    std::string file_;
    double from_;
    double nextAt_ = -1;
    engine::FilmRecorder recorder_{kFps, kWidth, kHeight};
};

// A replay in the window plays at the pace it was recorded at: a frame that would come before
// its time waits for it (the window may draw faster than the recorded frames came).
class ReplayPace {
public:
    void frame(bool replaying, float frameTime) {
        using clock = std::chrono::steady_clock;
        if (!replaying) {
            on_ = false;
            return;
        }
        if (!on_) {
            on_ = true;
            start_ = clock::now();
            played_ = 0;
        }
        played_ += frameTime;
        const auto due = start_ + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(played_));
        if (due > clock::now()) std::this_thread::sleep_until(due);
    }

private:
    bool on_ = false;
    std::chrono::steady_clock::time_point start_;
    double played_ = 0;
};

void reportUnmatched(const ScriptEvent& e) {
    const char* verb = e.action == ScriptEvent::Action::Click ? "click" : (e.action == ScriptEvent::Action::Down ? "press" : "release");
    engine::log::error("script: at ", e.time, " s nothing named '", e.name, "' could be found to ", verb);
}

}  // namespace

int run(const Options& options) {
    RunResult result = runGame(options);
    if (options.headless && !result.report.empty()) {
        std::printf("%s\n", result.report.dump().c_str());
    } else if (options.stats && result.report.contains("stats")) {
        nlohmann::ordered_json alone;
        alone["stats"] = result.report["stats"];
        std::printf("%s\n", alone.dump().c_str());
    }
    return result.exitCode;
}

RunResult runGame(const Options& options) {
    RunResult result;
    if (!options.headless) engine::Window::prepareEnvironment();  // before any thread starts
    std::string dataDir = options.dataDir.empty() ? engine::defaultDataDir("motoflip") : options.dataDir;
    std::string error;
    // The log first, so that what opening the store finds (a corrupt file moved aside, a refusal)
    // is in it; lines logged before this are written to it too.
    openLog(dataDir);
    struct CloseLog { ~CloseLog() { engine::log::setFile(""); } } closeLog;
    if (!inputsUsable(options, error)) {
        engine::log::error(error);
        std::fprintf(stderr, "motoflip: %s\n", error.c_str());
        result.exitCode = 2;
        return result;
    }
    // A replay plays on a copy of the store it was recorded with, in memory: the player's own
    // store is never opened, so watching pays or unlocks nothing.
    std::shared_ptr<game::Replay> replay;
    if (!options.replayFile.empty()) {
        replay = std::make_shared<game::Replay>();
        if (!game::readReplayFile(options.replayFile, *replay, error)) {
            engine::log::error("cannot play the replay ", error);
            std::fprintf(stderr, "motoflip: cannot play the replay %s\n", error.c_str());
            result.exitCode = 2;
            return result;
        }
    }
    // The store opens on another thread while the window opens (a new store waits for its disk
    // writes). A store that cannot open is still the first thing reported.
    std::string storeError;
    auto opening = std::async(std::launch::async, [&dataDir, &storeError, inMemory = replay != nullptr] {
        return inMemory ? engine::Preferences::openInMemory(&storeError) : engine::Preferences::open(dataDir, &storeError);
    });
    std::unique_ptr<engine::Preferences> store;
    auto storeOpened = [&] {
        if (opening.valid()) store = opening.get();
        if (store) return true;
        std::fprintf(stderr, "motoflip: %s\n", storeError.c_str());
        result.exitCode = 1;
        return false;
    };
    if (!options.assetsDir.empty()) engine::Content::setAssetRoot(options.assetsDir);

    std::vector<ScriptEvent> script;
    if (!options.scriptFile.empty() && !loadScript(options.scriptFile, script, error)) {
        if (!storeOpened()) return result;
        engine::log::error(error);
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
    // Ready by the time the window is open (they share nothing).
    game::prepareStartScene(*world);

    auto frontend = makeFrontend(options, *world);
    if (!frontend->open(error)) {  // the front end has logged why (stderr and the log file)
        if (storeOpened()) result.exitCode = 3;
        return result;
    }
    if (!storeOpened()) {
        world.reset();  // before the window, as at the end
        frontend.reset();
        return result;
    }
    applyPrefs(*store, options);

    game::LaunchOptions launch;
    launch.levelFile = options.levelFile;
    launch.dataDir = dataDir;
    for (const auto& p : options.prefs) launch.pinnedPrefs.push_back(p.key);
    if (!replay) launch.replaysDir = dataDir + "/replays";
    launch.playLevelAtLaunch = options.level.has_value() || !options.levelFile.empty();
    if (const char* tools = std::getenv("MOTOFLIP_DEV_TOOLS")) launch.devTools = std::string(tools) == "1";
    if (const char* id = std::getenv("MOTOFLIP_APP_ID"); id && *id) launch.appIdentifier = id;
    // A headless run opens no browser: the link is only logged.
    if (options.headless)
        engine::links::setOpener([](const std::string& url) {
            engine::log::info("links: would open ", url);
            return true;
        });
    if (!game::installGame(*world, store.get(), launch)) {
        std::fprintf(stderr, "motoflip: the game's content is incomplete (see the log: %s/motoflip.log)\n", dataDir.c_str());
        world.reset();
        game::uninstallGame();
        engine::links::setOpener({});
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
    std::unique_ptr<RunStats> stats;
    if (options.stats) {
        stats = std::make_unique<RunStats>();
        world->setMeasuring(true);
        // Headless, the draw list is built too, so that a frame's drawing can be seen (the report
        // stays the same: drawing changes nothing in the game).
        world->module<engine::RenderModule>().setDrawingEnabled(true);
    }
    world->loadSceneNow(0);
    if (replay) game::startReplay(*world, replay, options.headless);

    std::unique_ptr<FilmCapture> film;
    if (!options.recordFilmFile.empty()) film = std::make_unique<FilmCapture>(options.recordFilmFile, options.recordFrom);

    size_t nextEvent = 0;
    std::vector<ScriptEvent> waiting;
    int sceneFrames = 0;  // frames the current scene has run
    // Unscaled seconds and frames of the run: scripts go on through a pause. A replay goes on
    // from where its attempt began, so that it reports what the recorded run reported.
    double elapsed = replay ? replay->clocks.realtime : 0;
    long long frames = replay ? static_cast<long long>(replay->clocks.frameCount) : 0;
    long long framesRun = 0;  // by this process
    ReplayPace pace;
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
        if (!options.headless && options.screenshotFile.empty()) pace.frame(game::replayPlaying(), dt);
        uint64_t loadsBefore = world->sceneLoadCount();
        const auto frameStart = std::chrono::steady_clock::now();
        world->frame(dt);
        const auto frameEnd = std::chrono::steady_clock::now();
        sceneFrames = world->sceneLoadCount() == loadsBefore ? sceneFrames + 1 : 0;
        if (sceneFrames == 0) store->retryPending();  // a scene change: kept writes try again
        frontend->endFrame();
        if (stats)
            stats->frame(*world, std::chrono::duration<double>(frameEnd - frameStart).count(),
                         std::chrono::duration<double>(std::chrono::steady_clock::now() - frameEnd).count(),
                         !options.headless);
        elapsed += dt;
        if (film) film->afterFrame(*world, elapsed);
        ++frames;
        ++framesRun;
        if (!options.screenshotFile.empty() && options.frames && framesRun == *options.frames) {
            if (!frontend->screenshot(options.screenshotFile)) failed = true;
        }
    }
    for (const auto& e : waiting) reportUnmatched(e);
    if (film && !film->write()) failed = true;
    world->quit();
    const bool saved = store->retryPending();

    auto& report = result.report;
    report["frames"] = frames;
    report["seconds"] = std::round(elapsed * 1e6) / 1e6;  // float frame times add up unevenly
    report["scene"] = world->sceneName();
    game::fillReport(*world, report);
    // Writes that failed in this run (each counted once, landed later or not), and those that
    // never landed: the run's progress is then not all saved, and the exit status says so.
    report["failedWrites"] = store->failedWrites();
    report["unsavedWrites"] = store->pendingWrites();
    if (stats) stats->fill(report);
    world.reset();     // before the window: modules may still hold SDL resources
    frontend.reset();
    game::uninstallGame();
    engine::links::setOpener({});
    if (!saved) {
        engine::log::error("motoflip: ", store->pendingWrites(), " writes of this run could not be saved in ", dataDir,
                           " (is the disk full?); that progress is lost");
        result.exitCode = kExitUnsaved;
    } else {
        result.exitCode = failed ? 1 : 0;
    }
    return result;
}

}  // namespace app
