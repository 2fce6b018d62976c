/*
 * Passes ChangeRB on to the held ParentMove, or does nothing when that reference is empty.
 */
#include "game/levelobjects/ChangeRigidbody.h"

#include "engine/core/Object.h"
#include "game/levelobjects/ParentMove.h"

namespace game {

void ChangeRigidbody::ChangeRB() {
    if (ParentMove* platform = parentMove.get()) platform->move();
}

MOTOFLIP_COMPONENT(ChangeRigidbody, FIELD(go), FIELD(v), FIELD(parentMove), OPERATION(ChangeRB));

}  // namespace game
