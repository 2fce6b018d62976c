/*
 * Runs the shared explosion steps in order: sound, camera shake, `boom` spawned at the object's
 * position, then spend on the object; notHide calls rearm.
 */
#include "game/levelobjects/TNT.h"

#include "engine/core/Object.h"
#include "game/levelobjects/Explosion.h"

namespace game {

void TNT::explode() {
    explosion::playSound();
    explosion::shakeCamera();
    explosion::spawn(object(), "boom", boom, transform().position());
    explosion::spend(object());
}

void TNT::notHide() { explosion::rearm(object()); }

MOTOFLIP_COMPONENT(TNT, FIELD(boom), OPERATION(explode), OPERATION(notHide));

}  // namespace game
