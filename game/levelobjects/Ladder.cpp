/*
 * Breaks a plank structure when a matching collider enters its trigger. The entry handler filters
 * by tag and calls Action at once or through a delayed invoke; Action plays the sound, releases
 * the planks through touch and turns the other listed bodies dynamic.
 */
#include "game/levelobjects/Ladder.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/levelobjects/ChildLadder.h"
#include "game/levelobjects/TrapConventions.h"
#include "game/session/MusicBackground.h"

namespace game {

void Ladder::onTriggerEnter(engine::Collider& other) {
    const bool always = hasTag(other, tags::destroyWood) || isShell(other);
    // isTouch holds back only the top trigger, though any accepted entry sets it: body then top
    // runs Action once, top then body runs it twice.
    const bool first = hasTag(other, tags::shellTop) && !isTouch;
    if (!always && !first) return;
    isTouch = true;
    if (delay) invoke("Action", timeDelay);
    else Action();
}

void Ladder::Action() {
    if (MusicBackground* music = MusicBackground::instance.get()) music->PlaySoundWoods();
    for (const engine::Ref<ChildLadder>& plank : listL)
        if (ChildLadder* p = plank.get()) p->touch();
    for (const engine::Ref<engine::Object>& o : ListOtherChild)
        if (engine::Object* piece = o.get())
            if (auto* rb = piece->getComponent<engine::RigidBody>()) rb->setBodyType(engine::BodyType::Dynamic);
}

MOTOFLIP_COMPONENT(Ladder, FIELD(listL), FIELD(ListOtherChild), FIELD(delay), FIELD(timeDelay), OPERATION(Action));

}  // namespace game
