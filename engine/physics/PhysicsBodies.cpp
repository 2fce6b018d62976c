// PhysicsWorld internals: bodies and their records.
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

b2BodyType toB2(BodyType t) {
    switch (t) {
        case BodyType::Dynamic: return b2_dynamicBody;
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Static: return b2_staticBody;
    }
    return b2_dynamicBody;
}

}  // namespace

b2Body* PhysicsWorld::Impl::makeBody(const Transform& t, int b2Type) {
    b2BodyDef def;
    def.type = static_cast<b2BodyType>(b2Type);
    def.position = engine::toB2(t.position().xy());
    def.angle = t.rotation() * kDeg2Rad;
    return b2->CreateBody(&def);
}

// The record's body and transform must be set first. The transform's stamp, place, parent and
// layer are taken down as they stand, with rot in degrees and bodyAngle in radians.
void PhysicsWorld::Impl::matchRecord(BodyRecord& r) {
    const Transform& t = *r.transform;
    r.stamp = t.changeStamp();
    r.pos = t.position().xy();
    r.rot = t.rotation();
    r.bodyAngle = r.body->GetAngle();
    r.localPos = t.localPosition();
    r.localRot = t.localRotation();
    r.parent = t.object().parent();
    r.depth = depthOf(t);
    r.layer = t.object().layer();
    r.scale = t.lossyScale();
}

// records and parked run in parallel and share their indices. The returned index is what the owner
// stores, and it holds until removeRecord moves that record.
int PhysicsWorld::Impl::addRecord(b2Body* body, Transform& t, RigidBody* rigidBody, Collider* implicitOwner) {
    BodyRecord r;
    r.body = body;
    r.transform = &t;
    r.rigidBody = rigidBody;
    r.implicitOwner = implicitOwner;
    matchRecord(r);
    records.push_back(r);
    parked.push_back(0);
    orderDirty = true;
    ++bodiesVersion;
    return static_cast<int>(records.size()) - 1;
}

// The last record fills the gap, so no others shift. Removing index 1 of 5 moves record 4 to slot
// 1, and its owner's stored index must become 1, or it would point past the end.
void PhysicsWorld::Impl::removeRecord(int index) {
    const size_t i = static_cast<size_t>(index), last = records.size() - 1;
    unpark(index);
    if (i != last) {
        records[i] = records[last];
        parked[i] = parked[last];
        if (records[i].rigidBody) records[i].rigidBody->record_ = index;
        if (records[i].implicitOwner) records[i].implicitOwner->implicitRecord_ = index;
    }
    records.pop_back();
    parked.pop_back();
    // carried holds record indices, which the move can make stale, so the order has to be sorted
    // again before it is used.
    orderDirty = true;
    ++bodiesVersion;
}

bool PhysicsWorld::Impl::placeable(const Transform& t, const char* what) const {
    const Vec2 p = t.position().xy();
    const float rotation = t.rotation();
    if (physics_limits::insideWorld(p) && std::isfinite(rotation)) return true;
    log::error(what, " on '", t.object().name, "': its place (", p.x, ", ", p.y, ") rotated ", rotation,
               " is outside the world; it takes no part in the physics");
    return false;
}

void PhysicsWorld::Impl::createBody(RigidBody& rb) {
    if (rb.body_) return;
    // An unusable place leaves body_ null, and makeJoint keeps joints on this body waiting.
    if (!placeable(rb.transform(), "RigidBody")) return;
    b2Body* body = makeBody(rb.transform(), toB2(rb.type_));
    body->GetUserData().pointer = reinterpret_cast<uintptr_t>(&rb);
    body->SetLinearDamping(std::max(rb.linearDrag_, 0.0f));
    body->SetAngularDamping(std::max(rb.angularDrag_, 0.0f));
    body->SetGravityScale(rb.gravityScale_);
    body->SetFixedRotation(rb.freezeRotation_);
    body->SetBullet(rb.bullet_);
    body->SetSleepingAllowed(rb.sleepingAllowed_);
    // releaseBody saves the speeds into these fields, so a body that is taken away and made again
    // goes on moving as before.
    body->SetLinearVelocity(engine::toB2(rb.velocity_));
    body->SetAngularVelocity(rb.freezeRotation_ ? 0.0f : rb.angularVelocity_ * kDeg2Rad);
    rb.body_ = body;
    rb.record_ = addRecord(body, rb.transform(), &rb, nullptr);
    ++bodiesVersion;
    claimColliders(rb);
    queueMass(rb);
}

void PhysicsWorld::Impl::releaseBody(RigidBody& rb) {
    b2Body* body = rb.body_;
    if (!body) return;
    rb.velocity_ = fromB2(body->GetLinearVelocity());
    rb.angularVelocity_ = body->GetAngularVelocity() * kRad2Deg;
    // Its colliders go with it; those that stay enabled find their next body up.
    scratch.clear();
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        auto* c = reinterpret_cast<Collider*>(f->GetUserData().pointer);
        // A collider can have several fixtures but is taken once. The list is gathered before any
        // detach, so the walk does not run over fixtures while they are being removed.
        if (c && c->owner_ == &rb && std::find(scratch.begin(), scratch.end(), c) == scratch.end()) scratch.push_back(c);
    }
    // No hook runs until the body is gone: the exits are sent at the end, all together.
    for (Collider* c : scratch) {
        detach(*c, false);
        if (c->isActiveAndEnabled() && !c->object().dying()) queueCollider(*c);
    }
    // Box2D ends the body's joints with it (JointEnder hears of each).
    {
        HoldEnds hold(contacts);
        b2->DestroyBody(body);
    }
    if (rb.record_ >= 0) removeRecord(rb.record_);
    rb.body_ = nullptr;
    rb.record_ = -1;
    ++bodiesVersion;
    // The held exits go out last, when body_ and record_ are already cleared, so a hook that looks
    // at this body finds it gone.
    contacts.process();
}

void PhysicsWorld::Impl::applyType(RigidBody& rb) {
    b2Body* body = rb.body_;
    if (!body) return;
    b2BodyType want = toB2(rb.type_);
    if (body->GetType() == want) return;
    unpark(rb.record_);
    {
        // A type change makes Box2D drop the body's contacts, so the ends it reports are held
        // until the change is complete.
        HoldEnds hold(contacts);
        body->SetType(want);
    }
    findContacts = true;
    ++bodiesVersion;
    orderDirty = true;  // the bodies that ride their frames are the dynamic ones
    if (want == b2_dynamicBody) body->SetAwake(true);
    // Box2D recomputes the mass inside SetType, so the body's mass has to be worked out again
    // afterwards.
    queueMass(rb);
}

void PhysicsWorld::Impl::queueMass(RigidBody& rb) {
    // The flag keeps a body from entering the queue twice, however many changes come before the
    // queue is worked off.
    if (rb.massDirty_) return;
    rb.massDirty_ = true;
    pendingMass.emplace_back(&rb);
}

}  // namespace engine
