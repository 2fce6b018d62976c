/*
 * Finds the object behind a collider, or answers null when the physics header is absent, so
 * triggers must test the result.
 */
#include "game/session/ContactObject.h"

#if __has_include("engine/physics/Collider.h")
#include "engine/physics/Collider.h"
#define MOTOFLIP_SESSION_PHYSICS 1
#endif

namespace game {

#ifdef MOTOFLIP_SESSION_PHYSICS
const engine::Object* contactObject(engine::Collider& collider) { return &collider.object(); }
#else
const engine::Object* contactObject(engine::Collider&) { return nullptr; }
#endif

}  // namespace game
