#pragma once
// What onCollisionEnter receives: the contact between one of the receiver's colliders and another.
#include "engine/core/Math.h"

namespace engine {

class Collider;
class Object;
class RigidBody;

struct Collision {
    Collider* other = nullptr;  // the collider that was hit
    Collider* self = nullptr;   // the receiver's own collider (on its object or on its body)
    Vec2 point;                 // world point of first touch
    Vec2 normal;                // unit, pointing from `other` toward `self`
    Vec2 relativeVelocity;      // velocity of `other` minus that of `self`, at the point, at first touch

    Object& gameObject() const;        // the other collider's object
    RigidBody* rigidbody() const;      // the other collider's body, nullptr when it has none
};

}  // namespace engine
