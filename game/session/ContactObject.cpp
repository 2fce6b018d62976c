#include "game/session/ContactObject.h"

#if __has_include("engine/physics/Collider.h")
#include "engine/physics/Collider.h"
#define MOTOFLIP_SESSION_PHYSICS 1
#endif

namespace moto {

#ifdef MOTOFLIP_SESSION_PHYSICS
const mf::Object* contactObject(mf::Collider& collider) { return &collider.object(); }
#else
const mf::Object* contactObject(mf::Collider&) { return nullptr; }
#endif

}  // namespace moto
