// PhysicsWorld internals: dynamic bodies riding what carries them.
//
// A dynamic body under a parent rides that parent (its frame): in each step it is given the
// frame's motion on top of its own velocity, and after the step it is put where the frame's
// actual motion took it, so that it keeps its place on the frame however the frame moves (by
// code, a tween, or its own body's velocity). Its velocity stays its own, relative to the frame.
// A body joined to the dynamic body above it (a wheel on its frame) is part of that body's
// mechanism: it rides what carries that body, not the body itself.
//
// Put on a frame, a body keeps the part of its velocity that it shared with the frame in the step
// before (a bike that rode a platform by friction goes on smoothly; one standing still is carried
// from rest); taken off one, it is handed what the frame gave it in the last step (a bike thrown
// off a rising platform flies with the platform's speed too).
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joints.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/RigidBody.h"

namespace engine {

namespace {

// Corrections smaller than these are rounding, not motion.
constexpr float kSettleDistance = 1e-6f;
constexpr float kSettleTurn = 1e-7f;

Vec2 worldPositionOf(const Transform& t) {
    const Transform* p = t.parent();
    const Vec3 local = t.localPosition();
    if (!p) return local.xy();
    const Vec2 s = p->lossyScale();
    const float r = p->rotation();
    const Vec2 offset(local.x * s.x, local.y * s.y);
    return worldPositionOf(*p) + (r == 0 ? offset : offset.rotated(r));
}

Pose poseOf(const Object& o) { return {worldPositionOf(o.transform()), o.transform().rotation()}; }

RigidBody* bodyOn(const Object& o) {
    for (const auto& c : o.components())
        if (auto* rb = componentAs<RigidBody>(c.get()); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

bool joinsTo(const Object& o, const RigidBody* to) {
    for (const auto& c : o.components())
        if (auto* j = dynamic_cast<Joint*>(c.get()); j && j->isActiveAndEnabled() && j->connectedBody.get() == to)
            return true;
    return false;
}

Vec2 cross(float w, Vec2 arm) { return {-arm.y * w, arm.x * w}; }

// How much of the frame's velocity a body put on it already moves with: its velocity's part
// along the frame's, no more than the frame's own and never against it. A bike that rode a
// platform by friction goes on at the same speed; one standing still is carried from rest.
Vec2 shared(Vec2 body, Vec2 frame) {
    const float speed = frame.length();
    if (!(speed > 0)) return {};
    const Vec2 along = frame / speed;
    return along * std::clamp(body.dot(along), 0.0f, speed);
}
float shared(float body, float frame) {
    if (frame == 0) return 0;
    return frame > 0 ? std::clamp(body, 0.0f, frame) : std::clamp(body, frame, 0.0f);
}

// Points turned by `turn` radians about `pivot`.
Vec2 turnedAbout(Vec2 p, Vec2 pivot, float turn) {
    return turn == 0 ? p : pivot + (p - pivot).rotated(turn * kRad2Deg);
}

}  // namespace

const Object* PhysicsWorld::Impl::frameOf(const BodyRecord& r, Carry& found) {
    const Object& self = r.transform->object();
    const Object* parent = self.parent();
    if (!parent) return nullptr;
    for (const Object* a = parent; a; a = a->parent()) {
        RigidBody* above = bodyOn(*a);
        if (!above || !above->body_) continue;
        if (above->body_->GetType() == b2_dynamicBody && above->record_ >= 0 &&
            (joinsTo(self, above) || (r.rigidBody && joinsTo(*a, r.rigidBody))))
            return frameOf(records[static_cast<size_t>(above->record_)], found);
        break;
    }
    found.frameBody = bodyOn(*parent);
    if (found.frameBody && !found.frameBody->body_) found.frameBody = nullptr;
    found.frameRecord = found.frameBody ? found.frameBody->record_ : -1;
    if (found.frameRecord < 0)
        for (const auto& c : parent->components())
            if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->implicitRecord_ >= 0) {
                found.frameRecord = col->implicitRecord_;
                break;
            }
    found.movesInStep = false;
    for (const Object* a = parent; a && !found.movesInStep; a = a->parent())
        if (RigidBody* rb = bodyOn(*a); rb && rb->body_ && rb->body_->GetType() != b2_staticBody) found.movesInStep = true;
    return parent;
}

void PhysicsWorld::Impl::previousVelocity(int frameRecord, Vec2 at, Vec2& velocity, float& angular) const {
    velocity = {};
    angular = 0;
    if (frameRecord < 0) return;
    const BodyRecord& f = records[static_cast<size_t>(frameRecord)];
    if (f.movedStep + 1 != stepCount) return;  // it did not move
    const b2Body* b = f.body;
    const Vec2 v = f.movedVelocity;
    const float w = f.movedAngular;
    velocity = v + cross(w, at - fromB2(b->GetWorldCenter()));
    angular = w;
}

// A body that is not dynamic rides nothing: what its carry held is dropped.
void clearCarry(Carry& c) {
    c.inStep = false;
    c.shift = {};
    c.turn = 0;
    c.teleported = false;
    c.onFrame = false;
    c.frame.reset();
    c.hierarchyKey = 0;
}

// Only dynamic bodies: the others' carries were cleared when they stopped being dynamic (a type
// change sorts the order again), and nothing sets them meanwhile.
void PhysicsWorld::Impl::carryBodies(float dt) {
    if (orderDirty) sortOrder();
    for (int index : carried) carryBody(records[static_cast<size_t>(index)], dt);
}

void PhysicsWorld::Impl::carryBody(BodyRecord& r, float dt) {
    Carry& c = r.carry;
    c.inStep = false;
    Vec2 shiftT = c.shift;
    float turnT = c.turn;
    const bool teleported = c.teleported;
    c.shift = {};
    c.turn = 0;
    c.teleported = false;
    b2Body* b = r.body;
    const uint64_t hierarchy = Object::hierarchyVersion();
    if (c.hierarchyKey != hierarchy || c.bodiesKey != bodiesVersion) {
        c.hierarchyKey = hierarchy;
        c.bodiesKey = bodiesVersion;
        c.found = const_cast<Object*>(frameOf(r, c));
    }
    Object* frame = c.found.get();
    const Vec2 x = fromB2(b->GetPosition());
    if (c.onFrame != (frame != nullptr) || !(c.found == c.frame)) {
        // Off the old frame: the body keeps the motion the frame gave it. On the new one: what it
        // moved with until now is the frame's, not its own.
        Vec2 v = c.onFrame ? c.lastVelocity : Vec2{};
        float w = c.onFrame ? c.lastAngular : 0;
        if (frame) {
            Vec2 fv;
            float fw;
            previousVelocity(c.frameRecord, x, fv, fw);
            const Vec2 own = fromB2(b->GetLinearVelocity()) + v;
            v -= shared(own, fv);
            w -= shared(b->GetAngularVelocity() + w, fw);
        }
        b->SetLinearVelocity(b->GetLinearVelocity() + toB2(v));
        if (!b->IsFixedRotation()) b->SetAngularVelocity(b->GetAngularVelocity() + w);
        c.frame = c.found;
        c.onFrame = frame != nullptr;
        if (frame && c.frameRecord >= 0 && !teleported && shiftT.length() < kSettleDistance && turnT == 0) {
            // Put on the frame where it stands after the frame's transform moved ahead of the
            // frame's body: it stood on the body, and goes with it as it catches up.
            const b2Body* fb = records[static_cast<size_t>(c.frameRecord)].body;
            const Pose to = poseOf(*frame);
            const float catchUp = wrapRadians(to.rot * kDeg2Rad - fb->GetAngle());
            const Vec2 from = fromB2(fb->GetPosition());
            shiftT += turnedAbout(x, from, catchUp) + (to.pos - from) - x;
            turnT += catchUp;
        }
    }
    c.lastVelocity = {};
    c.lastAngular = 0;

    // The motion over the coming step, as far as it is known before it: how its parents' moves
    // since the last step moved the body's place (whatever carries it), and the frame body's own
    // velocity.
    const Vec2 placeShift = teleported ? Vec2{} : shiftT;
    const float placeTurn = teleported ? 0 : turnT;
    Vec2 shift = placeShift;
    float turn = placeTurn;
    if (frame && c.frameBody && c.frameBody->body_ && c.frameBody->record_ >= 0) {
        const BodyRecord& f = records[static_cast<size_t>(c.frameBody->record_)];
        const b2Body* fb = f.body;
        if (fb->GetType() != b2_staticBody) {
            // A driven body's velocity holds its transform's move, already counted.
            const Vec2 v = f.motion == Motion::Driven ? f.velocity : fromB2(fb->GetLinearVelocity());
            const float av = f.motion == Motion::Driven ? f.angular : fb->GetAngularVelocity();
            shift += (v + cross(av, x + placeShift - fromB2(fb->GetWorldCenter()))) * dt;
            turn += av * dt;
        }
    }
    const bool moves = shift.x != 0 || shift.y != 0 || turn != 0;
    c.inStep = frame && (moves || c.movesInStep);
    if (c.inStep) c.framePose = poseOf(*frame);
    c.before = x;
    c.place = x + placeShift;
    c.placeTurn = placeTurn;
    c.predicted = shift;
    c.predictedTurn = turn;
    if (!moves) return;
    if (shift.length() > kMaxCarryDistance || std::fabs(turn) > kMaxCarryAngle) {
        // Farther than a step can carry: put it there.
        b->SetTransform(toB2(x + shift), b->GetAngle() + c.predictedTurn);
        b->SetAwake(true);
        return;
    }
    // Added so that the step's damping leaves exactly the carry: v' = (v + k) / (1 + dt * d).
    const Vec2 k = shift / dt;
    r.motion = Motion::Carried;
    r.velocity = k;
    r.angular = 0;
    // A body that may not spin is turned in place.
    if (b->IsFixedRotation()) b->SetTransform(b->GetPosition(), b->GetAngle() + turn);
    else r.angular = turn / dt;
    b->SetLinearVelocity(b->GetLinearVelocity() + toB2(k * (1 + dt * b->GetLinearDamping())));
    b->SetAngularVelocity(b->GetAngularVelocity() + r.angular * (1 + dt * b->GetAngularDamping()));
    moving.push_back(static_cast<int>(&r - records.data()));
}

// After the step, with every parent written: the body goes where the frame's actual motion in
// the step took its place, plus its own motion.
bool PhysicsWorld::Impl::settleCarry(BodyRecord& r, float dt) {
    Carry& c = r.carry;
    if (!c.inStep) return false;
    c.inStep = false;
    const Object* frame = c.frame.get();
    if (!frame) return false;
    b2Body* b = r.body;
    const Pose after = poseOf(*frame);
    const float frameTurn = (after.rot - c.framePose.rot) * kDeg2Rad;
    const Vec2 place = turnedAbout(c.place, c.framePose.pos, frameTurn) + (after.pos - c.framePose.pos);
    const float placeTurn = c.placeTurn + frameTurn;
    c.lastVelocity = (place - c.before) / dt;
    c.lastAngular = (c.placeTurn + frameTurn) / dt;
    const Vec2 correction = place - (c.before + c.predicted);
    const float turn = placeTurn - c.predictedTurn;
    if (correction.length() <= kSettleDistance && std::fabs(turn) <= kSettleTurn) return false;
    b->SetTransform(b->GetPosition() + toB2(correction), b->GetAngle() + turn);
    b->SetAwake(true);
    return true;
}

}  // namespace engine
