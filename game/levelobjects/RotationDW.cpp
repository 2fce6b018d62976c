/*
 * Runs an endless chain of rotation tweens between two angles. start or the first "shell" entry
 * calls ActionC, which releases the body and begins the first swing; from then on each tween's
 * completion calls swingTo again.
 */
#include "game/levelobjects/RotationDW.h"

#include "engine/core/Object.h"
#include "engine/core/Tween.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/levelobjects/Release.h"

namespace game {

void RotationDW::awake() { rb = bodyToRelease(object(), "RotationDW"); }

void RotationDW::start() {
    if (runStart) ActionC();
}

void RotationDW::onTriggerEnter(engine::Collider& other) {
    if (isTouch || !other.object().compareTag("shell")) return;
    isTouch = true;
    ActionC();
}

void RotationDW::ActionC() {
    if (engine::RigidBody* body = rb.get()) body->setBodyType(engine::BodyType::Dynamic);
    swingTo(anphal1, true);
}

// The chain: to anphal1, then to anphal2, then again, each swing started by the end of the last.
void RotationDW::swingTo(float angle, bool first) {
    // The callback holds a handle, not `this`, so if the component is gone when a swing ends, the
    // chain simply stops.
    engine::Ref<RotationDW> self(this);
    engine::tween::rotateTo(&object(), angle, time, false)
        .ease(engine::Ease::Linear)
        .onComplete([self, first] {
            // `first` says which angle the finished swing went to: after (-30, true) comes (30,
            // false), then (-30, true).
            if (RotationDW* swing = self.get()) swing->swingTo(first ? swing->anphal2 : swing->anphal1, !first);
        });
}

MOTOFLIP_COMPONENT(RotationDW, FIELD(anphal1), FIELD(anphal2), FIELD(time), FIELD(runStart), FIELD(isTouch),
                   OPERATION(ActionC));

}  // namespace game
