#pragma once
// Plays a recorded attempt: the gameplay scene is loaded into a world set as it was when the
// attempt began (clocks, random seed, a copy of the save store in memory), and every frame runs
// with its recorded frame time after the inputs that came before it. The camera follows the
// bike as it did. The player's own store, analytics, ads and remote values are left out of it:
// a replay pays nothing, unlocks nothing and reports nothing.
//
// Three ways: watched from the finish panel (the game goes on afterwards with the next level or
// the same one again), from the command line in the window (`--replay FILE`), or headless, which
// stops after the last recorded frame so that the run's report can be printed.
//
// Persistent while it plays; made by play(), never placed in content.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "game/replay/Replay.h"

namespace engine {
class Preferences;
}

namespace game {

class ReplayOverlay;

class ReplayPlayer : public engine::Component {
public:
    static engine::Ref<ReplayPlayer> instance;
    static constexpr const char* kOverlay = "UI/ReplayOverlay";

    enum class Mode { Watch, Window, Headless };

    // Starts playing; the gameplay scene loads at the end of this frame (Watch) or must be
    // loaded by the caller before the first frame (Window, Headless).
    static ReplayPlayer* play(engine::World& world, std::shared_ptr<const Replay> replay, Mode mode);

    ReplayPlayer();
    ~ReplayPlayer() override;
    void awake() override;
    void onDestroy() override;
    void lateUpdate() override;

    // Before each frame: hands the frame its recorded inputs and sets its frame time. False
    // when the run is over: a headless replay has played its last frame, or the player quit.
    bool nextFrame(float& frameTime);
    bool ended() const { return ended_; }
    // Its recorded frames are being played (not starting, ended or handing back).
    bool playing() const { return !starting_ && !ended_ && !leaving_ && !quit_; }
    const Replay& replay() const { return *replay_; }
    // While a recorded "watch a video to revive" is played: whether a video was ready then.
    bool videoWasReady() const { return videoReady_; }

    // The overlay's buttons.
    void again();           // from the start once more
    void skipToEnd();       // stop watching: the end card at once
    void leave(bool next);  // Watch: on to the next level (or the same one again); else quit

private:
    class SceneHook;
    void sceneUnloaded();  // between the old scene and the new one
    void startPlaying();
    void handBack();
    void inject(const ReplayEvent& e);
    void finish();
    void showOverlay();

    std::shared_ptr<const Replay> replay_;
    Mode mode_ = Mode::Watch;
    std::unique_ptr<SceneHook> hook_;
    std::unique_ptr<engine::Preferences> sandbox_;
    engine::Preferences* playersStore_ = nullptr;
    engine::World::ClockState clocksBefore_;  // Watch: the game's clocks when it began
    uint32_t frame_ = 0;  // the next frame to play
    size_t nextEvent_ = 0;
    bool starting_ = true;  // the coming scene load starts (or restarts) the replay
    bool leaving_ = false, leaveForNext_ = false;
    int levelMax_ = 0;
    bool ended_ = false, quit_ = false;
    bool videoReady_ = false;
    engine::Ref<ReplayOverlay> overlay_;
};

}  // namespace game
