/*
 * Ties a collider component to the Box2D fixtures made from it. Enabling only queues the collider
 * with the physics world, which attaches a body and fixtures before the next step or query;
 * disabling or destroying detaches them. Friction and bounciness are written into live fixtures
 * and contacts, a new offset queues a rebuild, and a trigger change rebuilds at once. Until the
 * first enable physics_ is null, so setters just store their values.
 */
#include "engine/physics/Collider.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsLimits.h"
#include "engine/physics/RigidBody.h"

namespace engine {

Object& Collision::gameObject() const { return other->object(); }
RigidBody* Collision::rigidbody() const { return other ? other->attachedRigidbody() : nullptr; }

Collider::~Collider() {
    if (physics_ && body_) physics_->impl().detach(*this, true);
}

void Collider::onEnable() {
    physics_ = &world().module<PhysicsWorld>();
    physics_->impl().queueCollider(*this);
}

void Collider::built() {
    if (PhysicsWorld* physics = world().findModule<PhysicsWorld>()) physics->impl().roomForBuiltCollider();
}

void Collider::onDisable() {
    if (physics_) physics_->impl().detach(*this, true);
}

void Collider::shapeChanged() {
    // A disabled collider needs no queueing here: onEnable queues it, and its shapes are then made
    // from the current fields.
    if (physics_ && isActiveAndEnabled()) physics_->impl().queueCollider(*this);
}

void Collider::setTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    // New fixtures of the new kind at once: the old kind's contacts end (trigger exits at the next
    // step's dispatch), the new kind's begin in the next step.
    if (physics_ && body_) physics_->impl().rebuild(*this);
}

bool Collider::setFriction(float friction) {
    // Checked before anything is written, so a refused value leaves the field, the fixtures and
    // the contacts as they were.
    if (!physics_limits::within(friction, 0, physics_limits::kMaxFriction)) {
        log::error("collider on '", object().name, "': friction ", friction, " must be from 0 to ",
                   physics_limits::kMaxFriction, "; kept ", friction_);
        return false;
    }
    friction_ = friction;
    for (b2Fixture* f : fixtures_) f->SetFriction(friction);
    // Contacts mix the two frictions when they begin; refresh the ones under way.
    if (body_)
        for (b2ContactEdge* e = body_->GetContactList(); e; e = e->next)
            if (e->contact->GetFixtureA()->GetUserData().pointer == reinterpret_cast<uintptr_t>(this) ||
                e->contact->GetFixtureB()->GetUserData().pointer == reinterpret_cast<uintptr_t>(this))
                e->contact->ResetFriction();
    return true;
}

bool Collider::setBounciness(float bounciness) {
    if (!physics_limits::within(bounciness, 0, 1)) {
        log::error("collider on '", object().name, "': bounciness ", bounciness, " must be 0..1; kept ", bounciness_);
        return false;
    }
    bounciness_ = bounciness;
    for (b2Fixture* f : fixtures_) f->SetRestitution(bounciness);
    // Box2D takes the larger of the two restitutions, so 0.2 against 0.5 bounces with 0.5.
    // Contacts under way keep their mixed value until it is reset.
    if (body_)
        for (b2ContactEdge* e = body_->GetContactList(); e; e = e->next)
            if (e->contact->GetFixtureA()->GetUserData().pointer == reinterpret_cast<uintptr_t>(this) ||
                e->contact->GetFixtureB()->GetUserData().pointer == reinterpret_cast<uintptr_t>(this))
                e->contact->ResetRestitution();
    return true;
}

bool Collider::setOffset(Vec2 local) {
    if (!physics_limits::withinMagnitude(local, physics_limits::kMaxShapeSize)) {
        log::error("collider on '", object().name, "': offset (", local.x, ", ", local.y, ") must be within ",
                   physics_limits::kMaxShapeSize, " of the object; kept");
        return false;
    }
    offset_ = local;
    shapeChanged();
    return true;
}

RigidBody* Collider::attachedRigidbody() const {
    // Once attached, the stored owner answers. Before that the walk starts at the collider's own
    // object and takes the first enabled RigidBody, so a disabled one is passed over in favour of
    // one higher up.
    if (owner_) return owner_;
    if (body_) return nullptr;  // on its own static body
    // Not attached yet: the body it will join.
    for (const Object* o = &object(); o; o = o->parent())
        for (const auto& comp : o->components())
            if (auto* rb = componentAs<RigidBody>(comp.get()); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

int Collider::layer() const { return object().layer(); }

bool Collider::overlapPoint(Vec2 worldPoint) const {
    // Shapes may still be queued after an enable or a change; flushing first makes the test see
    // them. With no fixtures the answer is false.
    if (physics_) physics_->flushPending();
    for (b2Fixture* f : fixtures_)
        if (f->TestPoint(engine::toB2(worldPoint))) return true;
    return false;
}

}  // namespace engine
