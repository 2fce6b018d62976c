/*
 * Replays a recorded attempt by putting the game in its starting state and feeding it the recorded
 * frame times and inputs. play() sets up the player, but the replay begins only when the world
 * reports the old scene unloaded: startPlaying() then swaps in a sandbox store, the clocks and the
 * seed. nextFrame() injects the inputs that are due and gives out one frame time per call until
 * finish(). again() and leave() reload the scene, and sceneUnloaded() turns that into another
 * start or into handBack(), which returns the player's own store and clocks.
 */
#include "game/replay/ReplayPlayer.h"

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/System.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiModule.h"
#include "game/ads/AdsController.h"
#include "game/analytics/EventController.h"
#include "game/bike/BikeRunStats.h"
#include "game/replay/ReplayOverlay.h"
#include "game/save/Data.h"
#include "game/session/CanvasController.h"
#include "game/session/GameController.h"
#include "game/session/MusicBackground.h"
#include "game/session/SeamlessData.h"
#include "game/session/SessionReport.h"

namespace game {

engine::Ref<ReplayPlayer> ReplayPlayer::instance;

namespace {
constexpr int kGameplayScene = 1;

// The driving controls are pressed through the interface by their action names.
const char* actionOf(ReplayInput input) {
    switch (input) {
        case ReplayInput::GasDown: case ReplayInput::GasUp: return "gas";
        case ReplayInput::BrakeDown: case ReplayInput::BrakeUp: return "brake";
        case ReplayInput::ClockwiseDown: case ReplayInput::ClockwiseUp: return "cw";
        case ReplayInput::BackClockwiseDown: case ReplayInput::BackClockwiseUp: return "ccw";
        default: return nullptr;
    }
}
bool isPress(ReplayInput input) {
    return input == ReplayInput::GasDown || input == ReplayInput::BrakeDown || input == ReplayInput::ClockwiseDown ||
           input == ReplayInput::BackClockwiseDown;
}
}  // namespace

// Told by the world between the old scene and the new one: the moment a replay begins, and the
// moment the game is handed back, with nothing of either scene running.
class ReplayPlayer::SceneHook : public engine::System {
public:
    explicit SceneHook(ReplayPlayer& player) : player_(player) {}
    void sceneUnloaded() override { player_.sceneUnloaded(); }

private:
    ReplayPlayer& player_;
};

// Defined here because hook_ owns a SceneHook, and that type is complete only in this file.
ReplayPlayer::ReplayPlayer() = default;
ReplayPlayer::~ReplayPlayer() = default;

ReplayPlayer* ReplayPlayer::play(engine::World& world, std::shared_ptr<const Replay> replay, Mode mode) {
    if (!replay) return nullptr;
    if (instance) {
        engine::log::error("replay: one is already playing");
        return nullptr;
    }
    std::string error;
    // Whatever the replay saves goes to this store, not to the player's. It is opened before the
    // object is created, so a failure leaves nothing behind in the world.
    std::unique_ptr<engine::Preferences> sandbox = engine::Preferences::openInMemory(&error);
    if (!sandbox) {
        engine::log::error("replay: cannot play without a store of its own: ", error);
        return nullptr;
    }
    engine::Object* holder = world.createObject("ReplayPlayer");
    auto* player = holder->addComponent<ReplayPlayer>();
    player->replay_ = std::move(replay);
    player->mode_ = mode;
    player->sandbox_ = std::move(sandbox);
    // The store and clocks are noted before startPlaying() replaces them; handBack() needs both,
    // and onDestroy() the store.
    player->playersStore_ = Data::store();
    player->clocksBefore_ = world.clockState();
    player->hook_ = std::make_unique<SceneHook>(*player);
    world.addSystem(player->hook_.get());
    if (mode != Mode::Headless) player->showOverlay();
    // Only Watch changes the scene here. In the other modes the replay starts at a scene change
    // made elsewhere.
    if (mode == Mode::Watch) world.loadScene(kGameplayScene);
    engine::log::info("replay: playing ", player->replay_->levelName, " (", player->replay_->frameCount(), " frames)");
    return player;
}

void ReplayPlayer::awake() {
    instance = this;
    world().dontDestroyOnLoad(&object());
}

void ReplayPlayer::onDestroy() {
    // The hook belongs to this component and refers back to it, so the world must let go of it
    // before both are gone.
    if (hook_) world().removeSystem(hook_.get());
    // After handBack() `instance` is already empty, and the store must not be set a second time.
    if (instance.get() != this) return;
    // Ended with the game (the window closed): the game's own store is back for what follows.
    instance.reset();
    Data::setStore(playersStore_);
    if (auto* ui = world().findModule<engine::UiModule>()) ui->setModal(nullptr);
}

void ReplayPlayer::sceneUnloaded() {
    if (instance.get() != this) return;
    // leaving_ is tested first because both flags can be set, when leave() follows again() before
    // the scene has changed. Leaving then wins.
    if (leaving_) handBack();
    else if (starting_) startPlaying();
}

// Sets everything anew, so that again() starts from the same state as the first playing. It must
// run between the scenes: objects of the new scene could otherwise read the old store or clocks,
// or draw random numbers before the seed is set.
void ReplayPlayer::startPlaying() {
    const Replay& r = *replay_;
    starting_ = false;
    ended_ = false;
    frame_ = 0;
    nextEvent_ = 0;
    sandbox_->replaceAll(r.store);
    Data::setStore(sandbox_.get());
    engine::World& w = world();
    w.setClockState(r.clocks);
    w.random().seed(r.seed);
    if (SeamlessData* seamless = SeamlessData::instance.get()) {
        seamless->touchCheckPoint = false;
        seamless->time = r.runClock;
        seamless->msec = r.runClockMsec;
        seamless->sec = r.runClockSec;
        seamless->min = r.runClockMin;
        seamless->stopRunTime = r.runClockStopped;
        seamless->TimeRunning = r.runClockTicking;
    }
    if (AdsController* ads = AdsController::instance.get()) ads->videoIsLoaded = r.videoLoaded;
    BikeRunStats& stats = bikeRunStats();
    stats.flips = r.flipsBefore;
    stats.deaths = r.deathsBefore;
    stats.deathCause = r.deathCauseBefore;
    setReportedBike(r.bikeBefore);
    if (ReplayOverlay* overlay = overlay_.get()) overlay->showPlaying(r.levelName);
}

// False tells the caller to stop. `frameTime` is written only when a recorded frame is played;
// while the scene changes or the end card is up, the caller's own value stands.
bool ReplayPlayer::nextFrame(float& frameTime) {
    if (quit_) return false;
    if (starting_ || leaving_) return true;  // the scene changes at the end of this frame
    if (ended_) return mode_ != Mode::Headless;
    const Replay& r = *replay_;
    while (nextEvent_ < r.events.size() && r.events[nextEvent_].frame == frame_) inject(r.events[nextEvent_++]);
    // Tested after the injection, so inputs that came after the last frame still count: with 300
    // frames (0 to 299), an event at frame 300 is injected before the replay finishes. Events must
    // be in frame order, since one with an earlier frame than frame_ would hold back those behind
    // it.
    if (frame_ >= r.frameCount()) {
        finish();
        return mode_ != Mode::Headless;
    }
    frameTime = r.frameTimes[frame_++];
    return true;
}

void ReplayPlayer::inject(const ReplayEvent& e) {
    if (const char* action = actionOf(e.input)) {
        auto& ui = world().module<engine::UiModule>();
        if (isPress(e.input)) ui.pressByName(action);
        else ui.releaseByName(action);
        return;
    }
    if (e.input == ReplayInput::OutsideChanged) {
        // An index beyond the recorded states is ignored, and store and video flag stay as they
        // were.
        if (e.arg < replay_->outside.size()) {
            const OutsideState& state = replay_->outside[e.arg];
            sandbox_->replaceAll(state.store);
            if (AdsController* ads = AdsController::instance.get()) ads->videoIsLoaded = state.videoLoaded;
        }
        return;
    }
    GameController* game = GameController::instance.get();
    if (!game) return;
    switch (e.input) {
        case ReplayInput::Pause: game->btPause(); break;
        case ReplayInput::Resume: game->btPlay(); break;
        case ReplayInput::Revive: game->btRevive(); break;
        case ReplayInput::VideoReviveAsked:
            // The recorded answer holds only while the handler runs, and is taken back right
            // after.
            videoReady_ = e.arg != 0;
            game->btWatchVideoToRevive();
            videoReady_ = false;
            break;
        case ReplayInput::VideoRevive: game->ReviveAfterVideo(); break;
        case ReplayInput::ReviveRestart: game->ReviveRestart(); break;
        default: break;
    }
}

// Ends a replay on screen early, leaving the frames recorded after the panel opened unplayed.
// Headless plays through to the last recorded frame.
void ReplayPlayer::lateUpdate() {
    if (instance.get() != this || ended_ || starting_ || leaving_ || mode_ == Mode::Headless) return;
    // On screen the replay ends where the ride does: when the finish opens its first panel.
    const GameController* game = GameController::instance.get();
    const CanvasController* canvas = CanvasController::instance.get();
    if (game && game->isFinished && canvas && canvas->shownPanel()) finish();
}

// Reached from the last frame, the finish panel or skipToEnd(). The time scale of 0 lasts until
// startPlaying() or handBack() sets the clocks again.
void ReplayPlayer::finish() {
    ended_ = true;
    if (mode_ == Mode::Headless) return;
    world().setTimeScale(0);  // the picture stays as the replay left it
    if (ReplayOverlay* overlay = overlay_.get()) overlay->showEnded(mode_ == Mode::Watch);
}

void ReplayPlayer::again() {
    if (leaving_) return;
    if (MusicBackground* music = MusicBackground::instance.get()) music->playbtClickSound();
    // Until the old scene is unloaded, nextFrame() feeds nothing and skipToEnd() and lateUpdate()
    // do nothing.
    starting_ = true;
    world().loadScene(kGameplayScene);
}

void ReplayPlayer::skipToEnd() {
    if (!ended_ && !starting_ && !leaving_) finish();
}

// `next` matters only in Watch. In the other modes there is no game to go back to, so quit_ makes
// the following nextFrame() return false.
void ReplayPlayer::leave(bool next) {
    if (leaving_) return;
    if (MusicBackground* music = MusicBackground::instance.get()) music->playbtClickSound();
    if (mode_ != Mode::Watch) {
        quit_ = true;
        return;
    }
    leaving_ = true;
    leaveForNext_ = next;
    // Read now, while the scene's GameController is still there; handBack() runs after that scene
    // is gone.
    if (GameController* game = GameController::instance.get()) levelMax_ = game->LevelMax;
    world().loadScene(kGameplayScene);
}

// The replay's scene is gone: the game's store and clocks come back before its next scene is
// built, so that nothing of the replay reaches them.
void ReplayPlayer::handBack() {
    engine::World& w = world();
    engine::World::ClockState clocks = clocksBefore_;
    const engine::World::ClockState now = w.clockState();
    // The game's clocks move on by the real time since the replay's start, as if it had kept
    // running: a replay that began at 100 and stands at 130 takes a game left at 500 to 530. The
    // frame count moves on in the same way.
    const double watched = now.realtime - replay_->clocks.realtime;
    clocks.time += watched;
    clocks.realtime += watched;
    clocks.frameCount += now.frameCount - replay_->clocks.frameCount;
    clocks.fixedAccumulator = 0;
    clocks.timeScale = 1;
    w.setClockState(clocks);
    Data::setStore(playersStore_);
    if (auto* ui = w.findModule<engine::UiModule>()) ui->setModal(nullptr);
    // The network went on meanwhile: whether a video is ready now is its to say.
    if (AdsController* ads = AdsController::instance.get()) ads->videoIsLoaded = ads->RewardedAd && ads->RewardedAd->isLoaded();
    // Cleared before the destroy, so that onDestroy() only removes the hook. The overlay is a
    // child of this object.
    instance.reset();
    w.destroy(&object());

    if (SeamlessData* seamless = SeamlessData::instance.get()) seamless->touchCheckPoint = false;
    // These calls go through Data, so they must come after setStore() to reach the player's own
    // store.
    Data::countRevive(0);
    const int n = Data::levelSelected();
    // With levelMax_ 12, level 11 moves on to 12, while level 12 stays selected and is ridden
    // again. The event names the level that was watched, not the next one.
    if (leaveForNext_ && n < levelMax_) {
        Data::levelSelected(n + 1);
        if (EventController* events = EventController::instance.get())
            events->LogEvent1ParamValueString("gameplay_next", "level_name", replay_->levelName);
    }
}

// The overlay is made a child of this object, which is kept across scene loads, so it stays up
// while the scene changes. Without one the replay still plays, as each use of overlay_ tests for
// null.
void ReplayPlayer::showOverlay() {
    engine::Object* o = world().content().instantiate(kOverlay, std::nullopt, std::nullopt, &object());
    ReplayOverlay* overlay = o ? o->getComponent<ReplayOverlay>() : nullptr;
    if (!overlay) {
        engine::log::error("replay: ", engine::Content::resolvePath(kOverlay), " has no ReplayOverlay; playing without one");
        return;
    }
    overlay_ = overlay;
    overlay->showPlaying(replay_->levelName);
    // While this canvas is modal the player's touches cannot reach the game's controls and disturb
    // the replay; handBack() and onDestroy() lift it.
    if (auto* canvas = o->getComponent<engine::Canvas>()) world().module<engine::UiModule>().setModal(canvas);
}

MOTOFLIP_COMPONENT(ReplayPlayer);

}  // namespace game
