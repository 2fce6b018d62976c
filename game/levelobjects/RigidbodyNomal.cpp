/*
 * Makes the listed bodies dynamic when a collider tagged "shell" enters.
 */
#include "game/levelobjects/RigidbodyNomal.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "game/levelobjects/Release.h"

namespace game {

void RigidbodyNomal::onTriggerEnter(engine::Collider& other) {
    if (isTouch || !other.object().compareTag("shell")) return;
    // An empty or expired reference is skipped silently, while an object without a body is logged
    // and the loop goes on.
    for (const engine::Ref<engine::Object>& o : listRB)
        if (engine::Object* loose = o.get()) releaseBody(*loose, "RigidbodyNomal");
}

MOTOFLIP_COMPONENT(RigidbodyNomal, FIELD(isTouch), FIELD(listRB));

}  // namespace game
