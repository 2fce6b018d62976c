/*
 * Slides an object by tween to vt and back to the position recorded in start, so resetVT must not
 * come before start. The latest instance is reachable through `instance`.
 */
#include "game/levelobjects/ScrollBar.h"

#include "engine/core/Object.h"
#include "engine/core/Tween.h"

namespace game {

engine::Ref<ScrollBar> ScrollBar::instance;

namespace {
constexpr float kReturnShare = 0.1f;  // the slide back takes a tenth of the time
}

void ScrollBar::awake() { instance = this; }

void ScrollBar::onDestroy() {
    // A later bar may have taken the slot, so only the current holder clears it.
    if (instance.get() == this) instance.reset();
}

void ScrollBar::start() { vtstart = transform().position().xy(); }

void ScrollBar::action() {
    engine::tween::moveTo(&object(), engine::Vec3(vt, 0), time).ease(engine::Ease::Linear);
    if (child) invoke("ActionGameObject", timeDelayUse);
}

void ScrollBar::ActionGameObject() {
    if (engine::Object* o = child.get()) o->setActive(true);
}

void ScrollBar::resetVT() {
    // A slide still under way would compete with the return. With time 2 the return takes 0.2 s;
    // child is left as it is.
    engine::tween::killTweens(&object());
    engine::tween::moveTo(&object(), engine::Vec3(vtstart, 0), time * kReturnShare);
}

MOTOFLIP_COMPONENT(ScrollBar, FIELD(vt), FIELD(time), FIELD(timeDelayUse), FIELD(child), FIELD(vtstart),
                   OPERATION(action), OPERATION(resetVT), OPERATION(ActionGameObject));

}  // namespace game
