// What kills the rider, the death sequence, and the body's own trigger entries.
#include <cassert>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/bike/BikeBody.h"
#include "game/bike/BikeRunStats.h"
#include "game/bike/newBikeController.h"
#include "game/session/GameController.h"
#include "game/session/LevelController.h"
#include "game/session/MusicBackground.h"
#include "game/session/SeamlessData.h"

namespace game {

namespace {

// One piece thrown out when the bike breaks up. The prefab is held as a pointer to member, so the
// table can be constexpr while the prefab itself is read from the dying bike.
struct Debris {
    engine::PrefabRef newBikeController::*prefab;
    engine::Vec2 velocity;  // absolute, whatever the bike's speed
};
constexpr Debris kDebris[] = {
    {&newBikeController::bikeAfDie, {0, 3}},    {&newBikeController::bodyAfDie, {2, 6}},
    {&newBikeController::wheelAfDie, {2, 4}},   {&newBikeController::wheelAfDie1, {-1, 8}},
    {&newBikeController::afDie, {-2, 5}},       {&newBikeController::afDie1, {-4, 9}},
};

}  // namespace

// Stores the cause before the sequence starts, because playerDie() reads pendingCause_ for the run
// stats. A dead bike returns first, which keeps the cause already recorded.
void newBikeController::dieFrom(const std::string& cause) {
    if (isDie) return;
    pendingCause_ = cause;
    playerDie();
}

void newBikeController::playerDie() {
    // Callers test isDie first; a second call would break the bike apart twice.
    assert(!isDie && "playerDie on a dead bike");
    // Where assert is compiled out, this test alone stops a second call from counting another
    // death and spawning the debris again.
    if (isDie) return;
    BikeRunStats& stats = bikeRunStats();
    stats.deaths += 1;
    // An empty pendingCause_ means playerDie() was called directly and not through dieFrom().
    stats.deathCause = pendingCause_.empty() ? "playerDie" : pendingCause_;

    if (LevelController* level = LevelController::instance.get()) level->ShakeCam(0.4f, 1.2f, 2.0f);
    // Set ahead of the spawns and session calls below, so a path that leads back to dieFrom()
    // meanwhile finds the bike already dead.
    isDie = true;
    if (MusicBackground* music = MusicBackground::instance.get()) music->playSoundDie();
    if (Boom) world().instantiate(Boom, object().transform().position(), 0);
    instanAfDie();
    // SeamlessData's clock is stopped only when there is no GameController.
    if (GameController* game = GameController::instance.get()) game->StopTime();
    else if (SeamlessData* seamless = SeamlessData::instance.get()) seamless->StopTime();
    // Comes last because the steps above still read this object's transform and prefab fields.
    world().destroy(&object());
}

void newBikeController::spawnDebris(const engine::PrefabRef& prefab, engine::Vec3 at, engine::Vec2 velocity) {
    if (!prefab) return;
    engine::Object* piece = world().instantiate(prefab, at, 0);
    if (!piece) return;  // the loader has logged why
    body::setVelocity(body::bodyOf(*piece), velocity);
}

void newBikeController::instanAfDie() {
    const engine::Vec3 at = object().transform().position();
    for (const Debris& d : kDebris) spawnDebris(this->*d.prefab, at, d.velocity);
    // After the finish the bike still breaks apart, but the revive panel stays away.
    if (levelFinished()) return;
    if (LevelController* level = LevelController::instance.get()) level->panelReviveTrue();
}

void newBikeController::Finished() {
    if (GameController* game = GameController::instance.get()) game->Finished();
}

bool newBikeController::levelFinished() {
    GameController* game = GameController::instance.get();
    return game && game->isFinished;
}

void newBikeController::onCollisionEnter(engine::Collision& collision) {
    engine::Object* other = body::otherObject(collision);
    if (other && other->compareTag("die") && !isDie) dieFrom("die contact: " + other->name);
}

void newBikeController::onTriggerEnter(engine::Collider& otherCollider) {
    engine::Object& other = body::objectOf(otherCollider);
    if (other.compareTag("checkPoint")) {
        if (SeamlessData* seamless = SeamlessData::instance.get()) {
            seamless->touchCheckPoint = true;
            seamless->vtCreatePlayer = other.transform().position().xy();
            // Touching a checkpoint again rewrites the session values above, while the stats drop
            // a repeat at the same x and y and so keep the first clock.
            bikeRunStats().checkpointTouched(seamless->vtCreatePlayer.x, seamless->vtCreatePlayer.y, seamless->time);
        }
    } else if (other.compareTag("finished") && !touchFinished) {
        touchFinished = true;
        // Raised before Finished() runs, so levelFinished() already answers true to whatever that
        // call sets off.
        if (GameController* game = GameController::instance.get()) game->isFinished = true;
        if (soundBG) soundBG->pause();
        Finished();
    }
}

}  // namespace game
