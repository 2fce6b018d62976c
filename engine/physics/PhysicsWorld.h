#pragma once
// The physics of one World (world.module<PhysicsWorld>()), over Box2D.
//
// Each physics step:
//  1. pending work: colliders attach to their bodies, masses are set, joints are made;
//  2. transforms -> bodies: a body whose transform was moved since the last step (by code, a tween
//     or a moving parent) follows it, keeping its own velocity:
//       - a kinematic body (or a static one, which turns kinematic for it) is given, for this one
//         step, the velocity that brings it to the new pose, so that what it touches is pushed and
//         what rests on it is carried by friction;
//       - a dynamic body under a parent rides it (PhysicsCarry.cpp): the parent's motion over the
//         step, moved by code, a tween or its own body's velocity, is added to the body's velocity
//         for this one step (and taken off again after it), and after the step the body is put
//         where the parent's actual motion took its place, so it keeps its place on a platform
//         exactly and its own velocity stays relative to it. A body joined to the dynamic body
//         above it (a wheel on its frame) rides what carries that body. Put on a parent or taken
//         off one, a body keeps its speed in the world (see PhysicsCarry.cpp);
//       - a dynamic body moved itself, and any body moved farther than a step can carry (1.5 m or
//         80 degrees), is set at the new pose directly;
//     and a collider whose layer changed gets its new collision filter;
//  3. Box2D steps (velocity and position iterations from physics.json);
//  4. bodies -> transforms: every body that moved writes its world pose (rotation accumulated,
//     never wrapped) to its transform, parents before children, a carried body after its
//     parent's motion is known;
//  5. contacts of the step are dispatched: trigger enters and exits, collision enters, once per
//     pair of colliders however many shapes of theirs touch.
// Nothing here allocates in a step once the world has warmed up.
//
// Contacts reach every component (enabled or not, as scripts expect) of the collider's object and,
// when different, of its body's object, on both sides. Objects being destroyed or inactive
// receive nothing, and an object destroyed by an earlier call of the same dispatch is skipped.
// When a collider goes (disabled, deactivated, destroyed), the triggers it was inside, and those
// inside it, get their exits at once, while it is still there to be named; so does a scene
// teardown, for the objects that are not yet gone.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/physics/PhysicsSettings.h"

namespace engine {

class World;
class Collider;

struct RaycastHit {
    Collider* collider = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0;
    explicit operator bool() const { return collider != nullptr; }
};

class PhysicsWorld : public System {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void physicsStep(float dt) override;
    // Between scenes, a world that holds nothing any more starts afresh (settings kept), so that
    // a scene plays the same however many scenes came before it.
    void sceneUnloaded() override;
    void watchedMoved(Object& object) override;

    const PhysicsSettings& settings() const;
    Vec2 gravity() const;
    void setGravity(Vec2 gravity);
    bool layersCollide(int a, int b) const;
    void setLayerCollision(int a, int b, bool collide);  // takes effect at the next step

    Collider* overlapCircle(Vec2 point, float radius, uint32_t layerMask, bool includeTriggers = true);
    int overlapCircleAll(Vec2 point, float radius, uint32_t layerMask, std::vector<Collider*>& out,
                         bool includeTriggers = true);
    RaycastHit raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask, bool includeTriggers = false);

    // Attachments, masses and joints waiting for the next step are done now.
    void flushPending();

    // Seconds spent inside Box2D's own steps since this world was made: what the game adds around
    // the physics is the rest of a frame.
    double box2dSeconds() const { return box2dSeconds_; }

    struct Impl;  // engine/physics internals
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
    double box2dSeconds_ = 0;
};

}  // namespace engine
