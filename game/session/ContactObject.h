#pragma once
// The object a collider sits on, for the session's triggers; nullptr while the physics layer
// is not built in.
namespace mf {
class Collider;
class Object;
}  // namespace mf

namespace moto {

const mf::Object* contactObject(mf::Collider& collider);

}  // namespace moto
