#pragma once
// The record of one attempt at a level that outlives the gameplay scene's reloads: the run
// clock and where the next bike appears. One per launch, placed in the start scene; a second
// copy (the start scene loaded again) removes itself. Nothing here is saved.
//
// Content: an object of the start scene with {"type": "SeamlessData"}; no fields to wire.
//
// Launch (first frame, once a run): counts the session and the day, logs the launch events and
// activates the social SDK on the first launch.
//
// The clock: StartTime starts one sequence that adds the scaled frame time to `time` every
// frame and writes it to the clock text of the GameController that was current when it
// started. StopTime asks it to end at its next tick. A clock started in one gameplay scene
// ends when that scene is gone, so a reload always starts idle (the next control press starts it).
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/core/Sequence.h"

namespace engine {
class SocialClient;
class World;
}  // namespace engine

namespace game {

class GameController;

class SeamlessData : public engine::Component {
public:
    static engine::Ref<SeamlessData> instance;

    engine::Vec2 vtCreatePlayer{0, 0};  // where the next bike is created
    bool touchCheckPoint = false;   // a checkpoint was entered during this attempt
    float time = 0;                 // the run clock, seconds of scaled time
    float msec = 0, sec = 0, min = 0;  // hundredths, seconds and minutes at the last tick
    bool stopRunTime = false;       // a running clock ends at its next tick while this is set
    bool TimeRunning = false;       // the clock is ticking
    std::string saveDay;            // the counted day read at launch ("dd-MM-yyyy")

    // Today's local date as "dd-MM-yyyy"; tests put their own calendar here.
    static std::function<std::string()> today;
    static std::string localDate();
    // Makes the social SDK's client at launch; empty means the built-in one.
    using SocialFactory = std::function<std::unique_ptr<engine::SocialClient>(engine::World&)>;
    static SocialFactory socialFactory;

    SeamlessData();
    ~SeamlessData() override;
    void awake() override;
    void start() override;

    void RunTime();
    void StartTime() { RunTime(); }
    void StopTime();
    void ResetTime();
    void RestartTime();
    void setTextTimeRevive();
    void saveTime();

    // A clock sequence exists (it may be about to end).

private:
    void countLaunch();
    void activateSocial();
    engine::Sequence stopWatch();
    void tick(GameController& game);
    void showClock(const std::string& text);

    bool clockAlive_ = false;
    engine::SequenceHandle clock_;
    engine::Ref<GameController> clockOwner_;  // the scene controller the clock writes to
    bool clockHadOwner_ = false;
    std::unique_ptr<engine::SocialClient> social_;
};

}  // namespace game
