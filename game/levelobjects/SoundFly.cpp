/*
 * Draws once, on the first "shell" entry, whether to play the shout.
 */
#include "game/levelobjects/SoundFly.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/session/MusicBackground.h"

namespace game {

void SoundFly::onTriggerEnter(engine::Collider& other) {
    if (touchEd || !other.object().compareTag("shell")) return;
    // Set before the draw, so a silent result uses up the only chance too. An end below 2 never
    // plays.
    touchEd = true;
    const float draw = world().random().range(1.0f, end);
    if (draw < 2) return;
    if (auto* music = MusicBackground::instance.get()) music->playSoundHoo();
}

MOTOFLIP_COMPONENT(SoundFly, FIELD(end), FIELD(touchEd));

}  // namespace game
