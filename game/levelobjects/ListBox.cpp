/*
 * Answers one trigger entry by calling ActionC after timeDelay, which applies the chosen effect to
 * each bin that still resolves. The choice and the force ranges are read when the delay ends, not
 * on entry.
 */
#include "game/levelobjects/ListBox.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "game/levelobjects/Bin.h"

namespace game {

namespace {
constexpr int kThrow = 1;
constexpr int kTopple = 2;
}  // namespace

void ListBox::onTriggerEnter(engine::Collider& other) {
    // True in canTouch means the stack no longer reacts, either because it was set off or because
    // the level data says so. It is set before the delay, so a second entry meanwhile cannot queue
    // another ActionC.
    if (canTouch || !other.object().compareTag("shell")) return;
    canTouch = true;
    invoke("ActionC", timeDelay);
}

void ListBox::ActionC() {
    for (const engine::Ref<Bin>& box : listBin) {
        Bin* b = box.get();
        if (!b) continue;
        if (chooseCollsion == kThrow)
            b->Fly(ForceMin, ForceMax, static_cast<float>(xMIn), static_cast<float>(xMax), static_cast<float>(yMin),
                   static_cast<float>(yMax));
        else if (chooseCollsion == kTopple)
            b->ChangeRigidbody();
    }
}

MOTOFLIP_COMPONENT(ListBox, FIELD(listBin), FIELD(ForceMin), FIELD(ForceMax), FIELD(xMIn), FIELD(xMax), FIELD(yMin),
                   FIELD(yMax), FIELD(canTouch), FIELD(chooseCollsion), FIELD(timeDelay), OPERATION(ActionC));

}  // namespace game
