/*
 * Turns local position, rotation and scale into world values, worked out when asked for and kept
 * by stamp. A local setter that changes something calls touch(), which takes a new stamp from the
 * counter all transforms share; the getters come here only when the newest stamp up the parents
 * differs from the one their value was kept at. World setters go the other way, through the
 * parent's world values into the local setters.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {
namespace {
float safeDivide(float value, float by, float fallback) { return by != 0 ? value / by : fallback; }
// Vec2::rotated with its cos and sin worked out already.
Vec2 rotatedBy(Vec2 v, float c, float s) { return {v.x * c - v.y * s, v.x * s + v.y * c}; }
}  // namespace

Transform* Transform::parent() const {
    Object* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

// Marks only this transform and those above it. Children are not visited: they find the newer
// stamp through changeStamp() when next asked.
void Transform::touch() {
    stamp_ = ++counter_;
    if (watched_) owner_.world().reportMove(owner_);
    for (Transform* p = parent(); p; p = p->parent()) {
        p->below_ = stamp_;
        if (p->watchedBelow_) owner_.world().reportMove(p->owner_);
    }
}

void Transform::watch(bool below) {
    if (below) ++watchedBelow_;
    for (Transform* t = this; t; t = t->parent()) ++t->watched_;
}

// The checks keep the unsigned counts from wrapping when there is nothing left to undo.
void Transform::unwatch(bool below) {
    if (below && watchedBelow_) --watchedBelow_;
    for (Transform* t = this; t; t = t->parent())
        if (t->watched_) --t->watched_;
}
// The newest stamp among this transform and its parents: own 5 under a parent at 9 gives 9. Asking
// the parent through changeStamp() keeps its answer too, so siblings asked next stop there.
uint64_t Transform::workOutChangeStamp() const {
    uint64_t s = stamp_;
    if (const Transform* p = parent()) s = std::max(s, p->changeStamp());
    chainStamp_ = s;
    chainCheckedAt_ = counter_;
    return s;
}

uint64_t Transform::changeStampBelow(const Transform& ancestor) const {
    uint64_t s = 0;
    for (const Transform* t = this; t && t != &ancestor; t = t->parent())
        if (t->stamp_ > s) s = t->stamp_;
    return s;
}

void Transform::setLocalPosition(Vec3 p) {
    // An equal value takes no stamp: a new one would make every transform check its chain again
    // and tell watchers of a move that did not happen.
    if (p == localPosition_) return;
    localPosition_ = p;
    touch();
}
void Transform::setLocalRotation(float degrees) {
    if (degrees == localRotation_) return;
    localRotation_ = degrees;
    touch();
}
void Transform::setLocalScale(Vec2 s) {
    if (s == localScale_) return;
    localScale_ = s;
    touch();
}

// Kept until this transform or one above it changes: the chain's stamps say when (a root's
// local values change only with its own stamp).
Vec3 Transform::workOutPosition() const {
    const uint64_t stamp = changeStamp();
    // Scale, then turn, then shift: under a parent at (10, 0) with scale 2 and rotation 90, local
    // (1, 0) becomes (2, 0), then (0, 2), then world (10, 2). Depth is added unscaled.
    if (const Transform* p = parent()) {
        Vec3 pp = p->position();
        Vec2 s = p->lossyScale();
        float c, sn;
        p->rotationCosSin(c, sn);
        Vec2 offset = rotatedBy(Vec2(localPosition_.x * s.x, localPosition_.y * s.y), c, sn);
        position_ = {pp.x + offset.x, pp.y + offset.y, pp.z + localPosition_.z};
    } else {
        position_ = localPosition_;
    }
    positionStamp_ = stamp;
    return position_;
}

// Summed from this transform up, in that order: the cached value is that very sum.
float Transform::workOutRotation() const {
    const uint64_t stamp = changeStamp();
    float r = localRotation_;
    for (const Transform* p = parent(); p; p = p->parent()) r += p->localRotation_;
    rotation_ = r;
    rotationStamp_ = stamp;
    return r;
}

void Transform::workOutCosSin() const {
    const uint64_t stamp = changeStamp();
    const float r = rotation() * kDeg2Rad;
    // A child mostly turns with its parent, and is asked right after it: the same angle is not
    // worked out twice.
    thread_local float lastAngle = 0, lastCos = 1, lastSin = 0;
    // Compared by bits so that -0 is not taken for 0 (their sines differ in sign) and a NaN
    // matches itself.
    if (std::bit_cast<uint32_t>(r) != std::bit_cast<uint32_t>(lastAngle)) {
        lastAngle = r;
        lastCos = std::cos(r);
        lastSin = std::sin(r);
    }
    cos_ = lastCos;
    sin_ = lastSin;
    cosSinStamp_ = stamp;
}

Vec2 Transform::workOutScale() const {
    const uint64_t stamp = changeStamp();
    Vec2 s = localScale_;
    for (const Transform* p = parent(); p; p = p->parent()) s = {s.x * p->localScale_.x, s.y * p->localScale_.y};
    scale_ = s;
    scaleStamp_ = stamp;
    return s;
}

// Undoes workOutPosition step by step. On an axis where the parent's scale is 0 no local value can
// reach the target, so the old one stays.
void Transform::setPosition(Vec3 world) {
    const Transform* p = parent();
    if (!p) { setLocalPosition(world); return; }
    Vec3 pp = p->position();
    Vec2 s = p->lossyScale();
    Vec2 rel = Vec2(world.x - pp.x, world.y - pp.y).rotated(-p->rotation());
    setLocalPosition({safeDivide(rel.x, s.x, localPosition_.x), safeDivide(rel.y, s.y, localPosition_.y), world.z - pp.z});
}

void Transform::setRotation(float worldDegrees) {
    const Transform* p = parent();
    setLocalRotation(p ? worldDegrees - p->rotation() : worldDegrees);
}

Vec2 Transform::up() const {
    float c, s;
    rotationCosSin(c, s);
    return rotatedBy(Vec2(0, 1), c, s);
}
Vec2 Transform::right() const {
    float c, s;
    rotationCosSin(c, s);
    return rotatedBy(Vec2(1, 0), c, s);
}

// The half angle makes full turns count: 90 gives about 0.71 and 450 about -0.71, the same
// orientation with the opposite sign.
float Transform::quaternionZ() const { return std::sin(rotation() * kDeg2Rad * 0.5f); }

Vec2 Transform::transformPoint(Vec2 local) const {
    Vec2 s = lossyScale();
    float c, sn;
    rotationCosSin(c, sn);
    return position().xy() + rotatedBy(Vec2(local.x * s.x, local.y * s.y), c, sn);
}

Vec2 Transform::inverseTransformPoint(Vec2 world) const {
    Vec2 s = lossyScale();
    Vec2 rel = (world - position().xy()).rotated(-rotation());
    // A zero scale squashes the axis to a point, answered here with 0.
    return {safeDivide(rel.x, s.x, 0), safeDivide(rel.y, s.y, 0)};
}

}  // namespace engine
