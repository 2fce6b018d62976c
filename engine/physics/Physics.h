#pragma once
// Queries against the physics of the current World (World::current()).
// Layer masks: bit n stands for layer n; kAllLayers for every layer.
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::Physics {

constexpr uint32_t kAllLayers = 0xffffffffu;

// A collider overlapping the circle on one of the layers of `layerMask`, nullptr when none.
// Triggers count (as solid colliders do) unless `includeTriggers` is false. Allocates nothing.
Collider* overlapCircle(Vec2 point, float radius, uint32_t layerMask = kAllLayers, bool includeTriggers = true);
// Every such collider, into `out` (cleared first; its capacity is reused). Returns the count.
int overlapCircleAll(Vec2 point, float radius, uint32_t layerMask, std::vector<Collider*>& out,
                     bool includeTriggers = true);
inline int overlapCircle(Vec2 point, float radius, uint32_t layerMask, std::vector<Collider*>& out,
                         bool includeTriggers = true) {
    return overlapCircleAll(point, radius, layerMask, out, includeTriggers);
}
// The nearest collider along the ray within `distance`; triggers are skipped by default.
RaycastHit raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask = kAllLayers,
                   bool includeTriggers = false);

// Mask of the named layers (names from physics.json, or numbers as text); unknown names are logged.
uint32_t layerMask(std::initializer_list<std::string_view> names);
int layerByName(std::string_view name);  // -1 when unknown

}  // namespace engine::Physics
