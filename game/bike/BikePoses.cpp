// The rider's poses: named animations of the rider's skeleton on track 0, picked by the
// operations the animator's states call by name (ttBase, ttUp, ttDown, ttDie).
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/bike/newBikeController.h"

namespace game {

namespace {

// Ties a pose name to the bike's field that holds the animation's name, so content can change the
// animation without a change to this table.
struct Pose {
    const char* name;
    std::string newBikeController::*animation;
    bool loop;
    float timeScale;
};
constexpr Pose kPoses[] = {
    {"bases", &newBikeController::bases, true, 1},        {"down", &newBikeController::down, false, 1},
    {"up", &newBikeController::up, false, 0.5f},          {"up1S", &newBikeController::up1Start, false, 3},
    {"up1L", &newBikeController::up1Loop, true, 1},       {"up1E", &newBikeController::up1End, false, 0.8f},
    {"up2S", &newBikeController::up2Start, false, 3},     {"up2L", &newBikeController::up2Loop, true, 1},
    {"up2E", &newBikeController::up2End, false, 0.8f},    {"die", &newBikeController::die, false, 1},
};
constexpr float kTrickLoopDelay = 0.35f;
constexpr float kTrickEndDelay = 0.5f;

}  // namespace

void newBikeController::setAnimation(const std::string& animation, bool loop, float timeScale) {
    if (!riderSkeleton) return;
    // The speed belongs to the returned track entry, so it has to be set again after each change
    // of animation.
    if (engine::TrackEntry* entry = riderSkeleton->setAnimation(0, animation, loop)) entry->timeScale = timeScale;
}

void newBikeController::setAnimetionState(const std::string& pose) {
    for (const Pose& p : kPoses)
        if (pose == p.name) {
            setAnimation(this->*p.animation, p.loop, p.timeScale);
            return;
        }
    // Any other name leaves the current animation playing.
}

void newBikeController::ttBase() {
    state = "bases";
    setAnimetionState(state);
}

// With upPro set, one of two tricks is picked at random and its start pose plays, then SetAnim()
// switches to the loop 0.35 s later. indexAnimUp remembers the pick, so the loop and end poses
// match the start. An index other than 1 means the second trick.
void newBikeController::ttUp() {
    if (upPro) {
        indexAnimUp = world().random().range(1, 3);
        state = indexAnimUp == 1 ? "up1S" : "up2S";
        setAnimetionState(state);
        invoke("SetAnim", kTrickLoopDelay);
    } else {
        state = "up";
        setAnimetionState(state);
    }
}

void newBikeController::SetAnim() {
    state = indexAnimUp == 1 ? "up1L" : "up2L";
    setAnimetionState(state);
}

void newBikeController::ttDown() {
    if (upPro) {
        // upPro is cleared half a second after the end pose begins, so a ttUp() within that time
        // still plays a trick.
        invoke("setUpPro", kTrickEndDelay);
        state = indexAnimUp == 1 ? "up1E" : "up2E";
    } else {
        state = "down";
    }
    setAnimetionState(state);
}

void newBikeController::setUpPro() {
    if (upPro) upPro = false;
}

void newBikeController::ttDie() {
    state = "die";
    setAnimetionState(state);
}

}  // namespace game
