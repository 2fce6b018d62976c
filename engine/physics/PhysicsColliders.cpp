// PhysicsWorld internals: colliders, their fixtures and the body they belong to.
#include <box2d/box2d.h>

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/RigidBody.h"

namespace engine {

// The flag keeps a waiting collider to one entry in the list. attach clears it as it takes the
// collider, so later changes can queue it again.
void PhysicsWorld::Impl::queueCollider(Collider& c) {
    if (c.queued_) return;
    c.queued_ = true;
    pendingColliders.emplace_back(&c);
}

RigidBody* PhysicsWorld::Impl::nearestBody(const Collider& c) const {
    // The walk starts at the collider's own object, so a body there wins over one on a parent. A
    // RigidBody whose body_ is not made yet is passed over and the search goes on upwards.
    for (const Object* o = &c.object(); o; o = o->parent())
        for (const auto& comp : o->components())
            if (auto* rb = componentAs<RigidBody>(comp.get()); rb && rb->body_) return rb;
    return nullptr;
}

// Composed from the local poses between the collider's object and its body's object, so that the
// body's own motion changes none of it and the same locals always give the same placement.
Collider::Placement PhysicsWorld::Impl::placementOf(const Collider& c) const {
    Collider::Placement p;
    const Object* bodyObject = c.owner_ ? &c.owner_->object() : &c.object();
    // Stops short of the body's object, so that object's own pose stays out. Without an owner the
    // two objects are the same and the loop does not run.
    for (const Object* o = &c.object(); o && o != bodyObject; o = o->parent()) {
        const Transform& t = o->transform();
        const Vec2 s = t.localScale();
        // Takes the offset one level up: scale, rotate, then shift. Without rotation, (1, 1) under
        // scale (2, 3) and position (5, 0) becomes (7, 3).
        p.pos = t.localPosition().xy() + Vec2(p.pos.x * s.x, p.pos.y * s.y).rotated(t.localRotation());
        p.rot += t.localRotation();
    }
    p.scale = c.transform().lossyScale();
    p.bodyScale = bodyObject == &c.object() ? p.scale : bodyObject->transform().lossyScale();
    return p;
}

void PhysicsWorld::Impl::ownColliders(const BodyRecord& r, std::vector<Collider*>& out) const {
    out.clear();
    if (r.implicitOwner) {
        out.push_back(r.implicitOwner);
        return;
    }
    const Object* object = &r.transform->object();
    for (b2Fixture* f = r.body->GetFixtureList(); f; f = f->GetNext()) {
        auto* c = reinterpret_cast<Collider*>(f->GetUserData().pointer);
        // The body also holds the fixtures of colliders on child objects, and one collider may
        // have several fixtures, hence the test of the object and the search for duplicates.
        if (c && &c->object() == object && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    }
}

void PhysicsWorld::Impl::roomForBuiltCollider() {
    if (roomFrame != world.frameCount()) {
        roomFrame = world.frameCount();
        roomAhead = 0;
    }
    ++roomAhead;
    auto makeRoom = [this](auto& list) {
        // With 10 entries, the third call in a frame needs room for 13. A capacity of 12 then
        // grows to 18, half as much again, so that a run of calls does not reallocate each time.
        const size_t needed = list.size() + roomAhead;
        if (list.capacity() < needed) list.reserve(std::max(needed, list.capacity() + list.capacity() / 2));
    };
    makeRoom(records);
    makeRoom(parked);
    makeRoom(colliders);
}

void PhysicsWorld::Impl::attach(Collider& c) {
    c.queued_ = false;
    if (!c.isActiveAndEnabled() || c.object().dying()) return;
    RigidBody* rb = nearestBody(c);
    // Also true for a collider that keeps its implicit static body, as both owners are nullptr
    // then. The body and the list entries stay and only the fixtures are replaced.
    if (c.body_ && c.owner_ == rb) {
        rebuild(c);
        return;
    }
    if (c.body_) detach(c, true);  // it moves to another body
    if (!rb && !placeable(c.transform(), "collider")) return;
    c.cachedLayer_ = c.object().layer();
    if (rb) {
        c.body_ = rb->body_;
        c.owner_ = rb;
    } else {
        c.body_ = makeBody(c.transform(), b2_staticBody);
        c.owner_ = nullptr;
        c.implicitRecord_ = addRecord(c.body_, c.transform(), nullptr, &c);
    }
    c.onChildObject_ = rb && &rb->object() != &c.object();
    ShapeBuilder builder(c);
    c.buildShapes(builder);
    // Needs owner_ set above. Placement and stamp record the pose these fixtures were made for.
    c.placement_ = placementOf(c);
    c.cachedStamp_ = c.transform().changeStamp();
    c.listIndex_ = static_cast<int>(colliders.size());
    colliders.push_back(&c);
    if (c.onChildObject_) childColliders.push_back(&c);
    if (rb) queueMass(*rb);
}

void PhysicsWorld::Impl::rebuild(Collider& c) {
    if (!c.body_) return;
    {
        // Box2D ends a fixture's contacts as it destroys it, so the hold has to span the loop. It
        // is released before the new shapes are built.
        HoldEnds hold(contacts);
        for (b2Fixture* f : c.fixtures_) c.body_->DestroyFixture(f);
    }
    c.fixtures_.clear();
    c.cachedLayer_ = c.object().layer();
    ShapeBuilder builder(c);
    c.buildShapes(builder);
    c.placement_ = placementOf(c);
    c.cachedStamp_ = c.transform().changeStamp();
    if (c.owner_) queueMass(*c.owner_);
}

void PhysicsWorld::Impl::detach(Collider& c, bool goingAway) {
    if (!c.body_) return;
    {
        HoldEnds hold(contacts);
        // Overrides what the constructor of HoldEnds set: a leaving collider's ends pass at once.
        // The destructor restores the former value either way.
        hold.tracker.holdEnds = !goingAway;
        for (b2Fixture* f : c.fixtures_) c.body_->DestroyFixture(f);
        c.fixtures_.clear();
        if (c.implicitRecord_ >= 0) {
            b2->DestroyBody(c.body_);
            removeRecord(c.implicitRecord_);
            c.implicitRecord_ = -1;
        }
    }
    if (c.owner_) queueMass(*c.owner_);
    if (c.listIndex_ >= 0) {
        const size_t i = static_cast<size_t>(c.listIndex_);
        // The last entry fills the gap, so order is not kept: removing A from [A, B, C] leaves [C,
        // B]. If c is itself the last, it is assigned to itself, which is why its index is reset
        // only after the pop.
        colliders[i] = colliders.back();
        colliders[i]->listIndex_ = c.listIndex_;
        colliders.pop_back();
        c.listIndex_ = -1;
    }
    if (c.onChildObject_) std::erase(childColliders, &c);
    c.onChildObject_ = false;
    c.body_ = nullptr;
    c.owner_ = nullptr;
    // Runs once the hold is over and the collider has neither body nor list entry.
    if (goingAway) contacts.process();
}

void PhysicsWorld::Impl::refilter(Collider& c) {
    c.cachedLayer_ = c.object().layer();
    for (b2Fixture* f : c.fixtures_) {
        b2Filter filter = f->GetFilterData();
        // The layer travels as the filter's group index, so a new layer needs no new fixtures.
        filter.groupIndex = static_cast<int16>(c.cachedLayer_);
        f->SetFilterData(filter);
    }
    findContacts = true;
}

void PhysicsWorld::Impl::claimColliders(RigidBody& rb) {
    rb.object().getComponentsInChildren(claiming);
    // Colliders below a deeper body stay with that one. The others are only queued here, and
    // attach moves them over from their former body.
    for (Collider* c : claiming)
        if (c->isActiveAndEnabled() && c->owner_ != &rb && nearestBody(*c) == &rb) queueCollider(*c);
}

void PhysicsWorld::Impl::refreshColliderStamps(b2Body* body) {
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        if (auto* c = reinterpret_cast<Collider*>(f->GetUserData().pointer)) c->cachedStamp_ = c->transform().changeStamp();
}

}  // namespace engine
