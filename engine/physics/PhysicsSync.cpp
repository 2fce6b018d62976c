// PhysicsWorld internals: transforms to bodies before a step, bodies to transforms after it.
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/RigidBody.h"

namespace mf {

void PhysicsWorld::Impl::syncTransforms(float dt) {
    for (size_t i = 0; i < records.size(); ++i) {
        const uint64_t stamp = records[i].transform->changeStamp();
        if (stamp != records[i].stamp) followTransform(static_cast<int>(i), stamp, dt);
    }
    checkColliders();
}

void PhysicsWorld::Impl::followTransform(int index, uint64_t stamp, float dt) {
    BodyRecord& r = records[static_cast<size_t>(index)];
    const Transform& t = *r.transform;
    const Object* parent = t.object().parent();
    const Vec3 localPos = t.localPosition();
    const float localRot = t.localRotation();
    const bool carried = parent && parent == r.parent && localPos == r.localPos && localRot == r.localRot;
    if (parent != r.parent) {
        int depth = depthOf(t);
        if (depth != r.depth) {
            r.depth = depth;
            orderDirty = true;
        }
    }
    r.stamp = stamp;
    r.localPos = localPos;
    r.localRot = localRot;
    r.parent = parent;
    if (!r.moved) {
        r.moved = true;
        movedRecords.push_back(index);
    }

    const Vec2 p = t.position().xy();
    const float rot = t.rotation();
    if (p == r.pos && rot == r.rot) return;  // scale or depth only

    b2Body* b = r.body;
    const Vec2 bodyPos = fromB2(b->GetPosition());
    const float bodyAngle = b->GetAngle();
    const float targetAngle = r.bodyAngle + (rot - r.rot) * kDeg2Rad;
    const Vec2 delta = p - bodyPos;
    const float turn = wrapRadians(targetAngle - bodyAngle);
    const bool jump = delta.length() > kMaxCarryDistance || std::fabs(turn) > kMaxCarryAngle;
    r.pos = p;
    r.rot = rot;
    b2BodyType type = b->GetType();

    if (jump || (type == b2_dynamicBody && !carried)) {
        b->SetTransform(mf::toB2(p), targetAngle);
        r.bodyAngle = targetAngle;
        if (type == b2_dynamicBody) b->SetAwake(true);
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
    if (type == b2_kinematicBody) {
        r.motion = Motion::Driven;
        r.velocity = fromB2(b->GetLinearVelocity());
        r.angular = b->GetAngularVelocity();
        b->SetLinearVelocity(mf::toB2(r.velocity + delta * inv));
        b->SetAngularVelocity(r.angular + turn * inv);
    } else {
        // Added so that the step's damping leaves exactly the carry: v' = (v + k) / (1 + dt * d).
        r.motion = Motion::Carried;
        r.velocity = delta * inv;
        r.angular = turn * inv;
        if (b->IsFixedRotation()) {
            b->SetTransform(b->GetPosition(), bodyAngle + turn);
            r.angular = 0;
        }
        const float linear = 1 + dt * b->GetLinearDamping();
        const float angular = 1 + dt * b->GetAngularDamping();
        b->SetLinearVelocity(b->GetLinearVelocity() + mf::toB2(r.velocity * linear));
        b->SetAngularVelocity(b->GetAngularVelocity() + r.angular * angular);
    }
    moving.push_back(index);
}

// Layers are compared for every collider (there is no notice of a layer change); shapes are
// rebuilt when the placement they were made for changed (a scale, a moved child collider).
void PhysicsWorld::Impl::checkColliders() {
    for (size_t i = 0; i < colliders.size(); ++i) {
        Collider& c = *colliders[i];
        if (c.object().layer() != c.cachedLayer_) refilter(c);
        const int rec = c.owner_ ? c.owner_->record_ : c.implicitRecord_;
        const bool maybeMoved = c.onChildObject_ || (rec >= 0 && records[static_cast<size_t>(rec)].moved);
        if (!maybeMoved) continue;
        const uint64_t stamp = c.transform().changeStamp();
        if (stamp == c.cachedStamp_) continue;
        c.cachedStamp_ = stamp;
        if (placementKey(c) != c.placementKey_) rebuild(c);
    }
    for (int index : movedRecords) records[static_cast<size_t>(index)].moved = false;
    movedRecords.clear();
}

void PhysicsWorld::Impl::restoreMotion() {
    for (int index : moving) {
        BodyRecord& r = records[static_cast<size_t>(index)];
        b2Body* b = r.body;
        if (r.motion == Motion::Driven) {
            b->SetLinearVelocity(mf::toB2(r.velocity));
            b->SetAngularVelocity(r.angular);
        } else if (r.motion == Motion::Carried) {
            b->SetLinearVelocity(b->GetLinearVelocity() - mf::toB2(r.velocity));
            b->SetAngularVelocity(b->GetAngularVelocity() - r.angular);
        }
        r.motion = Motion::None;
    }
    moving.clear();
}

void PhysicsWorld::Impl::sortOrder() {
    order.resize(records.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::sort(order.begin(), order.end(), [this](int a, int b) {
        return records[static_cast<size_t>(a)].depth < records[static_cast<size_t>(b)].depth;
    });
    orderDirty = false;
}

// Parents first: a child body's write then lands on its parent's new pose. A body whose parent's
// write moved it (and which did not move itself) is put back where its body is.
void PhysicsWorld::Impl::writeBack() {
    if (orderDirty) sortOrder();
    for (int index : order) {
        BodyRecord& r = records[static_cast<size_t>(index)];
        b2Body* b = r.body;
        bool selfMoved = false;
        if (b->IsAwake()) {
            const b2BodyType type = b->GetType();
            if (type == b2_dynamicBody)
                selfMoved = true;
            else if (type == b2_kinematicBody)
                selfMoved = b->GetLinearVelocity().LengthSquared() > 0 || b->GetAngularVelocity() != 0;
        }
        Transform& t = *r.transform;
        if (!selfMoved && t.changeStamp() == r.stamp) continue;
        const Vec2 p = fromB2(b->GetPosition());
        const float a = b->GetAngle();
        const float rot = r.rot + wrapRadians(a - r.bodyAngle) * kRad2Deg;
        t.setPosition(p);
        t.setRotation(rot);
        r.pos = p;
        r.rot = rot;
        r.bodyAngle = a;
        r.stamp = t.changeStamp();
        r.localPos = t.localPosition();
        r.localRot = t.localRotation();
        refreshColliderStamps(b);
    }
}

}  // namespace mf
