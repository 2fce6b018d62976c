/*
 * An accepted entry starts waitActive(), which sets off the armed crates after `time` and then
 * hands the switching-off of `ex` to waitH().
 */
#include "game/levelobjects/listNTNT.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "game/levelobjects/Explosion.h"
#include "game/levelobjects/TNT.h"

namespace game {

void listNTNT::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag(isNotBike ? "jump" : "shell")) return;
    // Dropping the pending wait leaves one blast for several entries: with time = 1, entries at 0
    // s and 0.6 s give a blast at 1.6 s.
    if (co) stopSequence(co);
    co = startSequence(waitActive());
}

engine::Sequence listNTNT::waitActive() {
    co_await engine::wait(time);
    for (const engine::Ref<TNT>& crate : listTNT)
        if (TNT* c = crate.get(); c && explosion::isArmed(c->object())) c->explode();
    // Runs as a sequence of its own that co does not track.
    if (ex) startSequence(waitH());
}

engine::Sequence listNTNT::waitH() {
    co_await engine::wait(timeDelayEX);
    if (engine::Object* o = ex.get()) o->setActive(false);
}

MOTOFLIP_COMPONENT(listNTNT, FIELD(listTNT), FIELD(ex), FIELD(time), FIELD(timeDelayEX), FIELD(isNotBike));

}  // namespace game
