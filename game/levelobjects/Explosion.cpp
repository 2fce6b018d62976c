/*
 * Shared steps of an explosion: feedback, spawning a prefab, and switching a crate between armed
 * and spent. The layer is the only record of that state, so isArmed reads nothing else, and spend
 * and rearm change layer and visibility together. Sound and shake are skipped quietly when their
 * instance does not exist, whereas a failed spawn is logged.
 */
#include "game/levelobjects/Explosion.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "game/session/LevelController.h"
#include "game/session/MusicBackground.h"

namespace game::explosion {

namespace {
// Sets every renderer found, whatever its earlier state, so a part that was already off before
// spend is on after rearm.
void showParts(engine::Object& crate, bool shown) {
    thread_local std::vector<engine::Renderer*> parts;  // kept with its room: crates blow up all ride long
    crate.getComponentsInChildren(parts, true);
    for (engine::Renderer* r : parts) r->setEnabled(shown);
}
}  // namespace

void playSound() {
    if (auto* music = MusicBackground::instance.get()) music->playTNTSound();
}

void shakeCamera() {
    if (auto* level = LevelController::instance.get()) level->ShakeCam(kShakeTime, kShakeAmplitude, kShakeFrequency);
}

// Callers must check for null, which both failures return. The owner supplies the world to build
// in and the name for the log.
engine::Object* spawn(const engine::Object& owner, const char* field, const engine::PrefabRef& prefab, engine::Vec3 at) {
    if (!prefab) {
        engine::log::error("'", owner.name, "': ", field, " (a prefab) is not set; nothing spawned");
        return nullptr;
    }
    engine::Object* made = owner.world().instantiate(prefab, at, 0, nullptr);
    if (!made) engine::log::error("'", owner.name, "': ", field, " '", prefab.path(), "' could not be built");
    return made;
}

bool isArmed(const engine::Object& crate) { return crate.layer() == kArmedLayer; }

void spend(engine::Object& crate) {
    crate.setLayer(kSpentLayer);
    showParts(crate, false);
}

void rearm(engine::Object& crate) {
    crate.setLayer(kArmedLayer);
    showParts(crate, true);
}

}  // namespace game::explosion
