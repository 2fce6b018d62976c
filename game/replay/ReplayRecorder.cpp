/*
 * Gathers one attempt at a time in current_ and passes it on as a constant shared Replay when the
 * attempt ends. sceneLoading() opens an attempt or carries it on; after that lateUpdate() stores a
 * frame time per frame, while noteInput() and outsideChanged() add events that carry a frame
 * index. levelSettled() waits for the bike before it names the level and finds the content hash,
 * by which bestRun() decides whether an older run is comparable. end() closes every attempt, ranks
 * it and queues its file. While a ReplayPlayer exists, no attempt begins and no input is noted.
 */
#include "game/replay/ReplayRecorder.h"

#include <chrono>

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/storage/Preferences.h"
#include "game/ads/AdsController.h"
#include "game/bike/BikeRunStats.h"
#include "game/bike/newBikeController.h"
#include "game/replay/GhostRider.h"
#include "game/replay/ReplayFolder.h"
#include "game/replay/ReplayPlayer.h"
#include "game/save/Data.h"
#include "game/session/GameController.h"
#include "game/session/LevelController.h"
#include "game/session/SeamlessData.h"
#include "game/session/SessionReport.h"

namespace game {

engine::Ref<ReplayRecorder> ReplayRecorder::instance;
std::string ReplayRecorder::folder;

namespace {
// Room for two minutes of frames, and for the inputs and checkpoints of a long ride, before the
// lists grow: no allocation on the frame meanwhile. A finished attempt gives back what it left.
constexpr size_t kReservedFrames = 120 * 60;
constexpr size_t kReservedInputs = 512;
constexpr size_t kReservedSplits = 32;

// Relies on the order of ReplayInput: the driving controls come first and BackClockwiseUp is the
// last of them. A value inserted before it counts as driving.
bool isDriving(ReplayInput input) { return static_cast<uint8_t>(input) <= static_cast<uint8_t>(ReplayInput::BackClockwiseUp); }

// Wall-clock time, which can jump when the system clock is set, so it only stamps recordedAtMs.
int64_t unixMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

// Defined here because the header only forward-declares ReplayFolder, and unique_ptr needs the
// complete type to delete it.
ReplayRecorder::ReplayRecorder() = default;
ReplayRecorder::~ReplayRecorder() = default;  // the folder waits for its files

void ReplayRecorder::awake() {
    // Returning early keeps a second copy from replacing instance or opening the folder again.
    if (instance && instance.get() != this) {
        world().destroy(&object());
        return;
    }
    instance = this;
    world().dontDestroyOnLoad(&object());
    if (!folder.empty()) files_ = std::make_unique<ReplayFolder>(folder);
}

// Counts from the start of the attempt: begun at world frame 1000, an input noted at count 1000
// gets index 0 and one at 1003 gets index 3.
uint32_t ReplayRecorder::frameIndex() const { return static_cast<uint32_t>(world().frameCount() - startFrame_); }

void ReplayRecorder::sceneLoading(bool atCheckpoint) {
    if (ReplayPlayer::instance) return;
    if (active_ && atCheckpoint) {
        levelPending_ = true;  // a revive: the attempt goes on, and so does its ghost
        return;
    }
    // The old attempt is still open, so nobody called noteLeaving(). It must be closed before
    // begin() overwrites current_.
    if (active_) end(ReplayEnd::Left);
    // A checkpoint reload of an attempt that was not recorded from its start cannot be played.
    if (!atCheckpoint) begin();
}

void ReplayRecorder::begin() {
    current_ = Replay{};
    current_.frameTimes.reserve(kReservedFrames);
    current_.track.reserve(kReservedFrames);
    current_.events.reserve(kReservedInputs);
    current_.splits.reserve(kReservedSplits);
    current_.recordedAtMs = unixMillis();
    engine::World& w = world();
    current_.clocks = w.clockState();
    current_.fixedDeltaTime = w.settings().fixedDeltaTime;
    current_.maxFixedStepsPerFrame = w.settings().maxFixedStepsPerFrame;
    current_.maxFrameTime = w.settings().maxFrameTime;
    // Each attempt draws on its own seed, so that it plays the same wherever it is replayed.
    engine::Random& random = w.random();
    // The number drawn is stored and at once fed back as the seed, so the generator's state from
    // here on follows from current_.seed alone.
    current_.seed = random.engine()();
    random.seed(current_.seed);
    if (const SeamlessData* seamless = SeamlessData::instance.get()) {
        current_.runClock = seamless->time;
        current_.runClockMsec = seamless->msec;
        current_.runClockSec = seamless->sec;
        current_.runClockMin = seamless->min;
        current_.runClockStopped = seamless->stopRunTime;
        current_.runClockTicking = seamless->TimeRunning;
    }
    const BikeRunStats& stats = bikeRunStats();
    current_.flipsBefore = stats.flips;
    current_.deathsBefore = stats.deaths;
    current_.deathCauseBefore = stats.deathCause;
    current_.bikeBefore = reportedBike();
    if (engine::Preferences* store = Data::store()) current_.store = store->entries();
    const AdsController* ads = AdsController::instance.get();
    current_.videoLoaded = ads && ads->videoIsLoaded;
    startFrame_ = w.frameCount();
    // Equal to startFrame_, so a driving input that arrives before the first frame counts as
    // between frames and is kept.
    lastFrame_ = startFrame_;
    active_ = true;
    levelPending_ = true;
    finishNoted_ = false;
    haveCheckpoint_ = false;
}

// Unfinished attempts also become lastRun_ and are saved; only the ranking asks for a finish. An
// attempt without frames leaves lastRun_ as it was.
void ReplayRecorder::end(ReplayEnd why) {
    active_ = false;
    levelPending_ = false;
    if (current_.frameTimes.empty()) {
        current_ = Replay{};
        return;  // left before a single frame: nothing to watch
    }
    current_.end = why;
    current_.frameTimes.shrink_to_fit();
    current_.track.shrink_to_fit();
    current_.events.shrink_to_fit();
    current_.splits.shrink_to_fit();
    auto run = std::make_shared<const Replay>(std::move(current_));
    // A moved-from Replay has unspecified contents, so it is replaced by a fresh one.
    current_ = Replay{};
    lastRun_ = run;
    bool best = false;
    // A hash of 0 counts as unknown and is not ranked. bestRun() returns nothing for other
    // content, so the first finish after the content changed becomes the best whatever its time.
    if (run->finished && run->contentHash != 0) {
        const std::shared_ptr<const Replay> previous = bestRun(run->levelName, run->contentHash);
        best = !previous || isBetterRun(*run, *previous);
        // Updating the map here lets the next ghost use this run without reading its file.
        if (best) bests_[run->levelName] = run;
    }
    if (files_) files_->save(run, best);
}

void ReplayRecorder::noteInput(ReplayInput input, uint32_t arg) {
    if (!active_ || ReplayPlayer::instance) return;
    // lateUpdate() stores the frame count, so a different count means a new frame is under way.
    // With lastFrame_ at 240, an input at 240 lies between frames and one at 241 inside.
    const bool insideFrame = world().frameCount() != lastFrame_;
    if (insideFrame && isDriving(input)) return;
    current_.events.push_back({frameIndex(), input, arg});
}

void ReplayRecorder::noteLeaving(ReplayEnd why) {
    // Clears active_ through end(), so the scene load that follows does not end the attempt a
    // second time as Left.
    if (active_ && !ReplayPlayer::instance) end(why);
}

void ReplayRecorder::runFinished(float runTime, int stars) {
    if (!active_ || finishNoted_) return;
    // Only the first finish counts. The flag also stops sample(), so the path ends here while
    // frame times go on being stored until the attempt ends.
    finishNoted_ = true;
    const SeamlessData* seamless = SeamlessData::instance.get();
    current_.finished = true;
    current_.finishClock = seamless ? seamless->time : 0;
    current_.runTime = runTime;
    current_.stars = stars;
    if (GhostRider* ghost = GhostRider::instance.get()) ghost->showFinishGap(current_.finishClock);
}

void ReplayRecorder::outsideChanged() {
    if (!active_ || ReplayPlayer::instance) return;
    OutsideState state;
    if (engine::Preferences* store = Data::store()) state.store = store->entries();
    const AdsController* ads = AdsController::instance.get();
    state.videoLoaded = ads && ads->videoIsLoaded;
    current_.outside.push_back(std::move(state));
    // The state is pushed first because the event carries its position in the list: the first
    // change gets 0, the second 1.
    noteInput(ReplayInput::OutsideChanged, static_cast<uint32_t>(current_.outside.size() - 1));
}

void ReplayRecorder::lateUpdate() {
    lastFrame_ = world().frameCount();
    if (!active_) return;
    // Tested before the frame time is stored, so a frame of the other scene does not lengthen the
    // recording.
    if (!GameController::instance) {
        end(ReplayEnd::Left);  // another scene has taken over
        return;
    }
    current_.frameTimes.push_back(world().unscaledDeltaTime());
    if (levelPending_) levelSettled();
    sample();
    checkpoints();
}

void ReplayRecorder::onApplicationQuit() {
    if (active_) end(ReplayEnd::Quit);
}

// Tried again each frame until the bike exists, and once more after a checkpoint reload, which
// sets levelPending_ again.
void ReplayRecorder::levelSettled() {
    GameController* game = GameController::instance.get();
    LevelController* level = LevelController::instance.get();
    if (!game || !level || !newBikeController::instance) return;  // the bike is not there yet
    levelPending_ = false;
    const std::string& file = GameController::levelFile;
    current_.levelName = game->cdm;
    current_.levelNumber = game->levelLuu;
    current_.levelFile = file;
    current_.bikeTemplate = level->bike.path();
    const std::string key = game->cdm + "|" + file + "|" + level->bike.path();
    // Each combination of level, file and bike is hashed once per launch; restarts take the stored
    // value, so content edited meanwhile goes unnoticed.
    auto known = rideHashes_.find(key);
    if (known == rideHashes_.end())
        known = rideHashes_.emplace(key, rideContentHash(world().content(), game->cdm, file, level->bike.path(), &fileHashes_))
                    .first;
    current_.contentHash = known->second;

    if (!Data::showGhost() || current_.contentHash == 0) return;
    if (std::shared_ptr<const Replay> best = bestRun(current_.levelName, current_.contentHash); best && !best->track.empty())
        GhostRider::spawn(world(), best, &level->object());
}

void ReplayRecorder::sample() {
    const SeamlessData* seamless = SeamlessData::instance.get();
    const newBikeController* bike = newBikeController::instance.get();
    if (finishNoted_ || !seamless || !bike) return;
    const engine::Transform& t = bike->object().transform();
    const GhostSample s{seamless->time, t.position().x, t.position().y, t.rotation()};
    // The track stays strictly ascending by run clock. After a sample at 3.50, another at 3.50
    // replaces it, 3.52 is appended and 3.20 is dropped.
    auto& track = current_.track;
    if (!track.empty() && track.back().clock == s.clock)
        track.back() = s;  // the clock stands still: the latest pose at that time
    else if (track.empty() || s.clock > track.back().clock)
        track.push_back(s);
}

void ReplayRecorder::checkpoints() {
    const SeamlessData* seamless = SeamlessData::instance.get();
    if (!seamless || !seamless->touchCheckPoint) return;
    const engine::Vec2 at = seamless->vtCreatePlayer;
    // The touch flag can stay set for many frames; an unchanged position ends the work before the
    // list is searched.
    if (haveCheckpoint_ && at.x == lastCheckpoint_.x && at.y == lastCheckpoint_.y) return;
    haveCheckpoint_ = true;
    lastCheckpoint_ = at;
    // Riding from A to B and back to A gets this far again, but the first time at A stands.
    for (const CheckpointSplit& s : current_.splits)
        if (s.x == at.x && s.y == at.y) return;  // reached before
    current_.splits.push_back({at.x, at.y, seamless->time});
    if (GhostRider* ghost = GhostRider::instance.get()) ghost->showCheckpointGap(at.x, at.y, seamless->time);
}

std::shared_ptr<const Replay> ReplayRecorder::bestRun(const std::string& level, uint64_t contentHash) {
    auto it = bests_.find(level);
    // A failed lookup is cached as null too, so the folder is asked at most once per level. The
    // hash is compared only afterwards: a best for other content stays in the map but is not
    // returned.
    if (it == bests_.end()) it = bests_.emplace(level, files_ ? files_->readBest(level) : nullptr).first;
    return it->second && it->second->contentHash == contentHash ? it->second : nullptr;
}

void ReplayRecorder::flushFiles() {
    if (files_) files_->flush();
}

MOTOFLIP_COMPONENT(ReplayRecorder);

}  // namespace game
