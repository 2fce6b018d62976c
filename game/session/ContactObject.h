#pragma once
// The object a collider sits on, for the session's triggers; nullptr while the physics layer
// is not built in.
namespace engine {
class Collider;
class Object;
}  // namespace engine

namespace game {

const engine::Object* contactObject(engine::Collider& collider);

}  // namespace game
