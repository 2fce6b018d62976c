#pragma once
// One recorded attempt at a level: what the world was at its start (clocks, random seed, the
// whole save store), the frame time of every frame, and the inputs that changed the attempt,
// each before the frame it came before. Played from the same start with the same inputs, the
// game runs the same frames to the last bit. Also kept: how the attempt ended and where the bike
// was at each clock time (the ghost's path), and the clock at each checkpoint.
//
// The file is small, versioned and self-contained: magic, version, body length and a checksum
// of the body, then the body (little-endian). A damaged or truncated file is refused.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/storage/Preferences.h"
#include "game/session/SessionReport.h"

namespace game {

// What changed the attempt. The driving controls are pressed and released through the
// interface when played (so that a control hidden mid-frame lets go as it did); the others
// are the session's own handlers.
enum class ReplayInput : uint8_t {
    GasDown, GasUp, BrakeDown, BrakeUp, ClockwiseDown, ClockwiseUp, BackClockwiseDown, BackClockwiseUp,
    Pause,            // btPause
    Resume,           // btPlay
    Revive,           // btRevive, at a checkpoint
    VideoReviveAsked, // btWatchVideoToRevive; `arg` 1 when a video was ready
    VideoRevive,      // ReviveAfterVideo, at a checkpoint
    ReviveRestart,    // ReviveRestart, at a checkpoint
    OutsideChanged,   // a service changed what the game sees (the remote values reached the
                      // store, a video loaded or was shown); `arg` indexes `outside`
    Count
};

struct ReplayEvent {
    uint32_t frame = 0;  // the frame (from 0, the attempt's first) that it came before
    ReplayInput input = ReplayInput::GasDown;
    uint32_t arg = 0;
    bool operator==(const ReplayEvent&) const = default;
};

enum class ReplayEnd : uint8_t { Quit, Left, Restart, FreshRevive, Watch, Count };

// Where the bike's root was at a clock time (seconds of the run clock).
struct GhostSample {
    float clock = 0, x = 0, y = 0, angle = 0;
    bool operator==(const GhostSample&) const = default;
};

// What the services outside the game had made of it at a moment: the whole save store, and
// whether a rewarded video was ready.
struct OutsideState {
    std::vector<engine::Preferences::Entry> store;
    bool videoLoaded = false;
    bool operator==(const OutsideState&) const = default;
};

// The clock when the bike first reached the checkpoint at (x, y).
struct CheckpointSplit {
    float x = 0, y = 0, clock = 0;
    bool operator==(const CheckpointSplit&) const = default;
};

struct Replay {
    static constexpr uint16_t kVersion = 1;

    int64_t recordedAtMs = 0;  // wall clock, for the player's information
    std::string levelName;     // three letters or digits
    int levelNumber = 0;
    std::string levelFile;     // the file it was played from (test levels); empty for shipped levels
    std::string bikeTemplate;  // the bike that was ridden ("Bike/Bike3")
    uint64_t contentHash = 0;  // of what the level is made of (see ContentDigest.h)

    // The world at the start.
    uint64_t seed = 0;
    engine::World::ClockState clocks;
    float fixedDeltaTime = 1.0f / 50.0f;
    int maxFixedStepsPerFrame = 8;
    float maxFrameTime = 0.25f;
    // The run clock as it stood (it is reset as the level starts, but may be read before).
    float runClock = 0, runClockMsec = 0, runClockSec = 0, runClockMin = 0;
    bool runClockStopped = false, runClockTicking = false;
    int flipsBefore = 0, deathsBefore = 0;  // the run figures of the report so far
    std::string deathCauseBefore;
    ReportedBike bikeBefore;
    std::vector<engine::Preferences::Entry> store;
    bool videoLoaded = false;  // a rewarded video was ready

    std::vector<float> frameTimes;  // unscaled, one per frame
    std::vector<ReplayEvent> events;  // in order
    std::vector<OutsideState> outside;

    // How it went.
    ReplayEnd end = ReplayEnd::Quit;
    bool finished = false;
    float finishClock = 0;  // the run clock at the finish
    float runTime = 0;      // the finish panel's time (clock seconds less the flip credit)
    int stars = 0;
    std::vector<GhostSample> track;  // clock times never go down
    std::vector<CheckpointSplit> splits;

    uint32_t frameCount() const { return static_cast<uint32_t>(frameTimes.size()); }
    bool operator==(const Replay&) const = default;
};

// The file's bytes.
std::string encodeReplay(const Replay& replay);
// False with a reason ("truncated", "damaged: checksum", ...) when the bytes are not a whole,
// sound replay of this version; `out` is then unspecified.
bool decodeReplay(const std::string& bytes, Replay& out, std::string& error);

// Finished runs compare by the finish panel's time, then by the clock: lower is better.
bool isBetterRun(const Replay& run, const Replay& best);

}  // namespace game
