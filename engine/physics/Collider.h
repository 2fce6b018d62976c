#pragma once
// Base of every collider: a shape on an object, solid or a trigger, with friction and bounciness.
//
// A collider belongs to the nearest RigidBody up its parents (on its own object first), as a part
// of that body; with no body anywhere up it gets a static body of its own (which turns kinematic
// once its transform is moved, so that what rests on it is carried). The transform's scale
// applies to the shape. The collider's layer is its object's layer; a change of layer takes effect
// at the next physics step.
//
// Content fields (every collider): isTrigger, friction (0.4), bounciness (0), offset (local).
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Pool.h"
#include "engine/physics/PhysicsWorld.h"

class b2Body;
class b2Fixture;

namespace engine {

class RigidBody;
class ShapeBuilder;

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    // Switching ends the contacts of the old kind (trigger exits are sent) and starts the new
    // kind at the next step.
    void setTrigger(bool trigger);
    // A value outside the physics limits is refused (false, with an error in the log).
    float friction() const { return friction_; }
    bool setFriction(float friction);      // 0 and more
    float bounciness() const { return bounciness_; }
    bool setBounciness(float bounciness);  // 0..1
    Vec2 offset() const { return offset_; }
    bool setOffset(Vec2 local);

    // The body this collider is a part of; nullptr when it has none of its own (its implicit
    // static body is not a RigidBody) or it is not enabled.
    RigidBody* attachedRigidbody() const;
    int layer() const;

    // True when the world point is inside (or on) one of the collider's shapes.
    bool overlapPoint(Vec2 worldPoint) const;

    void onEnable() override;
    void onDisable() override;
    void built() override;

protected:
    // The subclass's shapes, in its object's local space (the builder applies offset, scale and
    // the placement on the body).
    virtual void buildShapes(ShapeBuilder& builder) const = 0;
    // Call after changing a shape parameter: the shapes are rebuilt before the next step or query.
    void shapeChanged();

private:
    friend struct PhysicsWorld::Impl;
    friend class ShapeBuilder;

    bool isTrigger_ = false;
    float friction_ = 0.4f;
    float bounciness_ = 0;
    Vec2 offset_;

    PhysicsWorld* physics_ = nullptr;
    b2Body* body_ = nullptr;          // the body the fixtures are on
    RigidBody* owner_ = nullptr;      // its RigidBody, nullptr for the implicit static body
    int implicitRecord_ = -1;         // record of the implicit static body
    int listIndex_ = -1;              // place in the world's collider list
    std::vector<b2Fixture*, PoolAllocator<b2Fixture*>> fixtures_;  // from the pool: colliders come mid-ride
    int cachedLayer_ = 0;
    uint64_t cachedStamp_ = 0;
    // What the shapes were made for besides the collider's own fields: the pose relative to the
    // body's object (from the local poses between them) and the scales.
    struct Placement {
        Vec2 pos;
        float rot = 0;
        Vec2 scale{1, 1}, bodyScale{1, 1};
        bool operator==(const Placement&) const = default;
    };
    Placement placement_;
    bool onChildObject_ = false;      // below its body's object
    bool queued_ = false;
};

}  // namespace engine
