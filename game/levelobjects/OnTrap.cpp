/*
 * Activates one hidden object on a trigger entry; isTouch limits only the shell, so a shellTop
 * entry shows the object again if it was hidden since.
 */
#include "game/levelobjects/OnTrap.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

namespace game {

void OnTrap::onTriggerEnter(engine::Collider& other) {
    const engine::Object& o = other.object();
    if (!((o.compareTag("shell") && !isTouch) || o.compareTag("shellTop"))) return;
    isTouch = true;
    if (engine::Object* hidden = needOn.get()) hidden->setActive(true);
}

MOTOFLIP_COMPONENT(OnTrap, FIELD(isTouch), FIELD(needOn));

}  // namespace game
