/*
 * Starts a row of presses in list order, spaced by a fixed wait, from a single trigger entry. The
 * trigger handler latches and hands over to a sequence, which calls ActionN on each press; a reset
 * is passed on to every press that still resolves.
 */
#include "game/levelobjects/Compression.h"

#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"
#include "game/levelobjects/ChildOfCompression.h"
#include "game/levelobjects/TrapConventions.h"

namespace game {

void Compression::onTriggerEnter(engine::Collider& other) {
    if (isTouched || !isShell(other)) return;
    isTouched = true;
    Action();
}

void Compression::Action() { startSequence(waitAction()); }

engine::Sequence Compression::waitAction() {
    for (size_t i = 0; i < listChild.size(); ++i) {
        if (ChildOfCompression* press = listChild[i].get()) press->ActionN();
        // The wait follows an empty entry too, so a missing press leaves a gap in the rhythm: with
        // timeDeslay 1, entry 2 starts at about 2 s whatever entries 0 and 1 hold.
        co_await engine::wait(timeDeslay);
    }
}

void Compression::ResetStatus() {
    for (const engine::Ref<ChildOfCompression>& press : listChild)
        if (ChildOfCompression* p = press.get()) p->ResetStatus();
}

MOTOFLIP_COMPONENT(Compression, FIELD(listChild), FIELD(timeDeslay), OPERATION(Action), OPERATION(ResetStatus));

}  // namespace game
