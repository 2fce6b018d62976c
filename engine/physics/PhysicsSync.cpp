// PhysicsWorld internals: transforms to bodies before a step, bodies to transforms after it.
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsLimits.h"
#include "engine/physics/RigidBody.h"

namespace engine {

namespace {

// Transform::position() and setPosition() by the same arithmetic, without the sine and cosine of a
// parent that is not turned (a level's root seldom is): the results are the same to the bit.
Vec2 turned(Vec2 v, float degrees) { return degrees == 0 ? v : v.rotated(degrees); }

Vec2 worldPosition(const Transform& t) {
    const Transform* p = t.parent();
    const Vec3 local = t.localPosition();
    if (!p) return local.xy();
    const Vec2 s = p->lossyScale();
    return worldPosition(*p) + turned(Vec2(local.x * s.x, local.y * s.y), p->rotation());
}

void setWorldPose(Transform& t, Vec2 position, float rotation) {
    const Transform* p = t.parent();
    if (!p) {
        t.setLocalPosition(Vec3(position, t.localPosition().z));
        t.setLocalRotation(rotation);
        return;
    }
    const Vec2 s = p->lossyScale();
    const float parentRotation = p->rotation();
    const Vec2 rel = turned(position - worldPosition(*p), -parentRotation);
    const Vec3 old = t.localPosition();
    t.setLocalPosition({s.x != 0 ? rel.x / s.x : old.x, s.y != 0 ? rel.y / s.y : old.y, old.z});
    t.setLocalRotation(rotation - parentRotation);
}

}  // namespace

// Steps a body's transform keeps still (static, asleep, or a kinematic body standing) before the
// sync leaves it alone; a body that moves writes its transform, and that takes it back.
constexpr uint16_t kStillStepsToPark = 25;

void PhysicsWorld::Impl::syncTransforms(float dt) {
    for (size_t i = 0; i < records.size(); ++i) {
        if (parked[i]) continue;
        BodyRecord& r = records[i];
        const Transform& t = *r.transform;
        // The layer sits next to the transform in the object: reading it here costs next to nothing.
        const int layer = t.object().layer();
        if (layer != r.layer) {
            r.layer = layer;
            ownColliders(r, scratch);
            for (Collider* c : scratch)
                if (c->cachedLayer_ != layer) refilter(*c);
        }
        const uint64_t stamp = t.changeStamp();
        if (stamp != r.stamp) {
            r.stillSteps = 0;
            followTransform(static_cast<int>(i), stamp, dt);
        } else if (++r.stillSteps >= kStillStepsToPark) {
            park(i);
        }
    }
    carryBodies(dt);
    checkColliders();
}

void PhysicsWorld::Impl::park(size_t index) {
    parked[index] = 1;
    ++parkedCount;
    records[index].transform->watch(false);
}

void PhysicsWorld::Impl::unpark(int index) {
    if (index < 0 || static_cast<size_t>(index) >= parked.size() || !parked[static_cast<size_t>(index)]) return;
    const size_t i = static_cast<size_t>(index);
    parked[i] = 0;
    --parkedCount;
    records[i].stillSteps = 0;
    records[i].transform->unwatch(false);
}

// The parked bodies at and below a moved object (or one with a new layer) are synced again: only
// the branches that hold watches are walked.
void PhysicsWorld::Impl::unparkBelow(Object& object) {
    if (parkedCount == 0) return;
    std::vector<Object*>& pending = movedScratch;
    pending.assign(1, &object);
    while (!pending.empty()) {
        Object* o = pending.back();
        pending.pop_back();
        if (o->transform().watchedAtOrBelow() == 0) continue;
        for (const auto& c : o->components()) {
            if (auto* rb = componentAs<RigidBody>(c.get()))
                unpark(rb->record_);
            else if (auto* col = dynamic_cast<Collider*>(c.get()))
                unpark(col->implicitRecord_);
        }
        for (Object* child : o->children()) pending.push_back(child);
    }
}

void PhysicsWorld::Impl::followTransform(int index, uint64_t stamp, float dt) {
    BodyRecord& r = records[static_cast<size_t>(index)];
    const Transform& t = *r.transform;
    const Object* parent = t.object().parent();
    const Vec3 localPos = t.localPosition();
    const float localRot = t.localRotation();
    const bool carried = parent && parent == r.parent && localPos == r.localPos && localRot == r.localRot;
    const bool reparented = parent != r.parent;
    // Also when the parent is the same: a parent higher up may have changed (the bike's root put
    // under the level after its wheels were made), and the writes must stay parents first.
    const int depth = depthOf(t);
    if (depth != r.depth) {
        r.depth = depth;
        orderDirty = true;
    }
    r.stamp = stamp;
    r.localPos = localPos;
    r.localRot = localRot;
    r.parent = parent;
    const Vec2 scale = t.lossyScale();
    if (scale != r.scale) {
        r.scale = scale;
        ownColliders(r, scratch);
        for (Collider* c : scratch) rebuild(*c);
    }

    const Vec2 p = worldPosition(t);
    const float rot = t.rotation();
    if (p == r.pos && rot == r.rot) return;  // scale or depth only
    if (!physics_limits::insideWorld(p) || !std::isfinite(rot)) {
        // The body stays where it is; a moving body writes its pose back over the transform.
        if (!r.reportedOutside)
            log::error("physics: '", t.object().name, "' was moved to (", p.x, ", ", p.y, ") rotated ", rot,
                       ", outside the world; its body stays where it was");
        r.reportedOutside = true;
        return;
    }

    b2Body* b = r.body;
    const Vec2 bodyPos = fromB2(b->GetPosition());
    const float bodyAngle = b->GetAngle();
    const float targetAngle = r.bodyAngle + (rot - r.rot) * kDeg2Rad;
    const Vec2 delta = p - bodyPos;
    const float turn = wrapRadians(targetAngle - bodyAngle);
    if (b->GetType() == b2_dynamicBody && (carried || reparented)) {
        // Only its parents moved it (a new parent takes it where it is, so any move is the old
        // parents'): it rides them (carryBodies), and its record keeps the pose its body has.
        r.carry.shift = delta;
        r.carry.turn = turn;
        return;
    }
    const bool jump = delta.length() > kMaxCarryDistance || std::fabs(turn) > kMaxCarryAngle;
    r.pos = p;
    r.rot = rot;
    b2BodyType type = b->GetType();

    if (jump || type == b2_dynamicBody) {
        b->SetTransform(engine::toB2(p), targetAngle);
        r.bodyAngle = targetAngle;
        if (type == b2_dynamicBody) {
            b->SetAwake(true);
            r.carry.teleported = true;
        }
        return;
    }
    if (type == b2_staticBody) {
        // A static collider that moves moves as a kinematic body does: what it touches feels it.
        HoldEnds hold(contacts);
        b->SetType(b2_kinematicBody);
        type = b2_kinematicBody;
        findContacts = true;
    }
    r.bodyAngle = bodyAngle + turn;  // where the step will have turned it
    const float inv = 1.0f / dt;
    r.motion = Motion::Driven;
    r.velocity = fromB2(b->GetLinearVelocity());
    r.angular = b->GetAngularVelocity();
    b->SetLinearVelocity(engine::toB2(r.velocity + delta * inv));
    b->SetAngularVelocity(r.angular + turn * inv);
    moving.push_back(index);
}

// Colliders on objects below their body's object: their layer is their own, and a move of their
// object (or of one between it and the body's object) changes their place on the body.
void PhysicsWorld::Impl::checkColliders() {
    for (Collider* c : childColliders) {
        if (c->object().layer() != c->cachedLayer_) refilter(*c);
        const uint64_t stamp = c->transform().changeStamp();
        if (stamp == c->cachedStamp_) continue;
        c->cachedStamp_ = stamp;
        if (!(placementOf(*c) == c->placement_)) rebuild(*c);
    }
}

void PhysicsWorld::Impl::restoreMotion() {
    for (int index : moving) {
        BodyRecord& r = records[static_cast<size_t>(index)];
        b2Body* b = r.body;
        r.movedStep = stepCount;
        r.movedVelocity = fromB2(b->GetLinearVelocity());
        r.movedAngular = b->GetAngularVelocity();
        if (r.motion == Motion::Driven) {
            b->SetLinearVelocity(engine::toB2(r.velocity));
            b->SetAngularVelocity(r.angular);
        } else if (r.motion == Motion::Carried) {
            b->SetLinearVelocity(b->GetLinearVelocity() - engine::toB2(r.velocity));
            b->SetAngularVelocity(b->GetAngularVelocity() - r.angular);
        }
        r.motion = Motion::None;
    }
    moving.clear();
}

void PhysicsWorld::Impl::sortOrder() {
    // As much room as the records have: bodies made mid-ride grow neither list.
    if (order.capacity() < records.capacity()) order.reserve(records.capacity());
    if (carried.capacity() < records.capacity()) carried.reserve(records.capacity());
    order.clear();
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i].rigidBody) order.push_back({static_cast<int>(i)});
    std::sort(order.begin(), order.end(), [this](const OrderEntry& a, const OrderEntry& b) {
        return records[static_cast<size_t>(a.index)].depth < records[static_cast<size_t>(b.index)].depth;
    });
    carried.clear();
    for (OrderEntry& e : order) {
        BodyRecord& r = records[static_cast<size_t>(e.index)];
        e.body = r.body;
        e.dynamic = r.body->GetType() == b2_dynamicBody;
        e.nested = r.depth != 0;
        e.bodyAbove = r.bodyAbove;
        e.bodyAboveVersion = r.bodyAboveVersion;
        if (e.dynamic)
            carried.push_back(e.index);
        else
            clearCarry(r.carry);
    }
    orderDirty = false;
}

// A body that fell out of the world (nothing stops it out there) stops at its edge and sleeps,
// so that it never travels on to where its numbers lose all precision.
void PhysicsWorld::Impl::stopOutside(BodyRecord& r) {
    b2Body* b = r.body;
    if (!r.reportedOutside)
        log::error("physics: '", r.transform->object().name, "' left the world at (", b->GetPosition().x, ", ",
                   b->GetPosition().y, "); it stops there");
    r.reportedOutside = true;
    b->SetLinearVelocity(b2Vec2(0, 0));
    b->SetAngularVelocity(0);
    b->SetAwake(false);
}

bool PhysicsWorld::Impl::hasBodyAbove(BodyRecord& r) {
    if (r.bodyAboveVersion != bodiesVersion) {
        r.bodyAboveVersion = bodiesVersion;
        r.bodyAbove = false;
        for (const Object* o = r.transform->object().parent(); o && !r.bodyAbove; o = o->parent())
            for (const auto& comp : o->components())
                if (auto* rb = componentAs<RigidBody>(comp.get()); rb && rb->body_) r.bodyAbove = true;
    }
    return r.bodyAbove;
}

// Parents first: a child body's write then lands on its parent's new pose. A body whose parent's
// write moved it (and which did not move itself) is put back where its body is.
void PhysicsWorld::Impl::writeBack(float dt) {
    if (orderDirty) sortOrder();
    bool anyWritten = false;
    for (OrderEntry& e : order) {
        if (!e.dynamic && !e.body->IsAwake()) {
            // Asleep with no carry to settle: as below, written only when a parent's write just
            // moved it, so one with no written parent is passed without reading its record.
            if (!anyWritten || !e.nested) continue;
            if (e.bodyAboveVersion != bodiesVersion) {
                BodyRecord& r = records[static_cast<size_t>(e.index)];
                hasBodyAbove(r);
                e.bodyAbove = r.bodyAbove;
                e.bodyAboveVersion = r.bodyAboveVersion;
            }
            if (!e.bodyAbove) continue;
        }
        BodyRecord& r = records[static_cast<size_t>(e.index)];
        b2Body* b = r.body;
        bool selfMoved = false;
        if (b->IsAwake()) {
            const b2BodyType type = b->GetType();
            if (type == b2_dynamicBody)
                selfMoved = true;
            else if (type == b2_kinematicBody)
                selfMoved = b->GetLinearVelocity().LengthSquared() > 0 || b->GetAngularVelocity() != 0;
        }
        if (settleCarry(r, dt)) selfMoved = true;
        if (r.movedStep != stepCount && selfMoved) {
            r.movedStep = stepCount;
            r.movedVelocity = fromB2(b->GetLinearVelocity());
            r.movedAngular = b->GetAngularVelocity();
        }
        Transform& t = *r.transform;
        // Not moved itself: rewritten only when a parent's write just moved it.
        if (!selfMoved && (!anyWritten || r.depth == 0 || !hasBodyAbove(r) || t.changeStamp() == r.stamp)) continue;
        anyWritten = true;
        const Vec2 p = fromB2(b->GetPosition());
        if (selfMoved && !physics_limits::insideWorld(p)) stopOutside(r);
        const float a = b->GetAngle();
        const float rot = r.rot + wrapRadians(a - r.bodyAngle) * kRad2Deg;
        setWorldPose(t, p, rot);
        r.pos = p;
        r.rot = rot;
        r.bodyAngle = a;
        r.stamp = t.changeStamp();
        r.localPos = t.localPosition();
        r.localRot = t.localRotation();
        refreshColliderStamps(b);
    }
}

}  // namespace engine
