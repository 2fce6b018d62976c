#pragma once
// Records every attempt at a level: from the load of the gameplay scene that starts it at the
// spawn marker with the clock at zero, through revives at checkpoints, until it is left (a
// restart, the next level, the level list, a revive that starts over, the end of the game).
// The world at the start (clocks, a fresh random seed, the save store), each frame's time,
// the inputs that changed the attempt, the bike's path and the checkpoint times are kept in
// memory; when the attempt ends its file goes to the replays folder on a worker thread, and a
// finished run better than the level's best becomes the best. While riding a level that has a
// best run, the ghost of that run rides along (GhostRider).
//
// One per launch, persistent, placed in the start scene; a second copy removes itself.
// Content: an object of the start scene with {"type": "ReplayRecorder"}.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "game/replay/ContentDigest.h"
#include "game/replay/Replay.h"

namespace game {

class ReplayFolder;

class ReplayRecorder : public engine::Component {
public:
    static engine::Ref<ReplayRecorder> instance;
    // <data folder>/replays, set at launch; empty: attempts are recorded but no file is written.
    static std::string folder;

    ReplayRecorder();
    ~ReplayRecorder() override;

    void awake() override;
    void lateUpdate() override;
    void onApplicationQuit() override;

    // The gameplay scene is being built (GameController::awake, before anything of it runs): a
    // start at the spawn marker begins an attempt, a reload at a checkpoint carries on.
    void sceneLoading(bool atCheckpoint);
    // An input that changes the attempt, handled just now. A driving control let go inside a
    // frame (its button was hidden) is not one: played back, the same button lets go the same way.
    void noteInput(ReplayInput input, uint32_t arg = 0);
    // The attempt ends before the next frame (restart, next level, back to the levels...).
    void noteLeaving(ReplayEnd why);
    // The finish was reached: the finish panel's time and stars.
    void runFinished(float runTime, int stars);
    // A service outside the attempt changed what the game sees: the remote values reached the
    // save store, a rewarded video loaded, was shown or closed.
    void outsideChanged();

    bool recording() const { return active_; }
    // The attempt that ended last (watch replay); nullptr when none.
    std::shared_ptr<const Replay> lastRun() const { return lastRun_; }
    // The best run of a level for this content; nullptr when there is none.
    std::shared_ptr<const Replay> bestRun(const std::string& level, uint64_t contentHash);
    // Blocks until the files queued so far are written.
    void flushFiles();

private:
    void begin();
    void end(ReplayEnd why);
    void levelSettled();  // the bike stands: what the ride is made of, and the ghost
    void sample();
    void checkpoints();
    uint32_t frameIndex() const;

    bool active_ = false;
    bool levelPending_ = false;
    bool finishNoted_ = false;
    uint64_t startFrame_ = 0;  // the world's frame count when the attempt began
    uint64_t lastFrame_ = 0;   // at the last lateUpdate: inputs after it come before the next frame
    bool haveCheckpoint_ = false;
    engine::Vec2 lastCheckpoint_;
    Replay current_;
    std::shared_ptr<const Replay> lastRun_;
    std::map<std::string, std::shared_ptr<const Replay>> bests_;  // by level; null: looked, none
    std::map<std::string, uint64_t> rideHashes_;                 // by level, level file and bike
    FileHashes fileHashes_;
    std::unique_ptr<ReplayFolder> files_;
};

}  // namespace game
