#include "game/levelobjects/TrapConventions.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "game/bike/Shell.h"
#include "game/bike/newBikeController.h"

namespace game {

bool hasTag(const engine::Collider& collider, std::string_view tag) { return collider.object().compareTag(tag); }
bool isShell(const engine::Collider& collider) { return hasTag(collider, tags::shell); }
bool isShellOrTop(const engine::Collider& collider) { return isShell(collider) || hasTag(collider, tags::shellTop); }

newBikeController* liveBike() {
    newBikeController* bike = newBikeController::instance.get();
    // A dead rider's bike lingers until the end of its frame; it is not there for level objects.
    if (!bike || bike->isDie || bike->object().dying()) return nullptr;
    return bike;
}

newBikeController* bikeOfShell(const engine::Collider& collider) {
    if (const Shell* shell = collider.object().getComponent<Shell>(); shell && shell->bc) return shell->bc.get();
    return liveBike();
}

}  // namespace game
