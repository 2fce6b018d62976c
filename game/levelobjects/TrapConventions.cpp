#include "game/levelobjects/TrapConventions.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "game/bike/Shell.h"
#include "game/bike/newBikeController.h"

namespace game {

bool hasTag(const engine::Collider& collider, std::string_view tag) { return collider.object().compareTag(tag); }
bool isShell(const engine::Collider& collider) { return hasTag(collider, tags::shell); }
bool isShellOrTop(const engine::Collider& collider) { return isShell(collider) || hasTag(collider, tags::shellTop); }

namespace {
// A dead rider's bike lingers until the end of its frame; it is not there for level objects.
newBikeController* alive(newBikeController* bike) {
    return bike && !bike->isDie && !bike->object().dying() ? bike : nullptr;
}
}  // namespace

newBikeController* liveBike() { return alive(newBikeController::instance.get()); }

newBikeController* bikeOfShell(const engine::Collider& collider) {
    if (const Shell* shell = collider.object().getComponent<Shell>(); shell && shell->bc) return alive(shell->bc.get());
    return liveBike();
}

}  // namespace game
