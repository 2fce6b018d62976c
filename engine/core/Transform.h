#pragma once
// Position, rotation (degrees, counter-clockwise, accumulated, never wrapped) and scale of an object.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Object;

class Transform {
public:
    explicit Transform(Object& owner) : owner_(owner) {}

    Object& object() const { return owner_; }
    Transform* parent() const;

    // Local values, relative to the parent.
    Vec3 localPosition() const { return localPosition_; }
    float localRotation() const { return localRotation_; }
    Vec2 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(float degrees);
    void setLocalScale(Vec2 s);

    // World values. The depth (z) adds up along the parents like x and y. A value kept from an
    // earlier call is answered inline; the work is done out of line.
    Vec3 position() const { return positionStamp_ == changeStamp() ? position_ : workOutPosition(); }
    // The sum of the local rotations up the parents.
    float rotation() const { return rotationStamp_ == changeStamp() ? rotation_ : workOutRotation(); }
    Vec2 lossyScale() const { return scaleStamp_ == changeStamp() ? scale_ : workOutScale(); }
    void setPosition(Vec3 worldPosition);
    void setPosition(Vec2 worldPosition) { setPosition(Vec3(worldPosition, position().z)); }
    void setRotation(float worldDegrees);
    void translate(Vec2 delta) { setPosition(position().xy() + delta); }
    void rotate(float degrees) { setLocalRotation(localRotation_ + degrees); }

    // cos and sin of the world rotation in radians, as Vec2::rotated(rotation()) works them out.
    void rotationCosSin(float& c, float& s) const {
        if (cosSinStamp_ != changeStamp()) workOutCosSin();
        c = cos_;
        s = sin_;
    }

    Vec2 up() const;     // unit vector of the local +y axis in the world
    Vec2 right() const;  // unit vector of the local +x axis in the world
    // z of the orientation quaternion about the view axis: sin(rotation / 2).
    float quaternionZ() const;

    Vec2 transformPoint(Vec2 local) const;         // local -> world
    Vec2 inverseTransformPoint(Vec2 world) const;  // world -> local

    // Bumped on every change of this transform or of one of its parents' (read lazily):
    // lets physics notice a transform moved by code, a tween or a moving parent.
    uint64_t changeStamp() const { return chainCheckedAt_ == counter_ ? chainStamp_ : workOutChangeStamp(); }
    // The same, counting only this transform and those between it and `ancestor` (excluded): it
    // changes when the transform moves relative to the ancestor. The whole chain when `ancestor`
    // is not above it.
    uint64_t changeStampBelow(const Transform& ancestor) const;
    // This transform's own last change (not its parents'), and the newest stamp given so far:
    // `ownStamp() > a stamp read earlier` means it changed since.
    uint64_t ownStamp() const { return stamp_; }
    static uint64_t latestStamp() { return counter_; }
    // The newest change of any transform below this one (children, theirs, ...), a child put
    // under it or taken away included: unchanged means nothing below moved relative to it.
    uint64_t stampBelow() const { return below_; }

    // For systems that leave still things alone (scenery far from the view): a watched transform
    // tells its world's watchers (World::addMoveWatcher) when it moves, when one above it moves,
    // and (`below`) when one below it changes. Counted: each watch() is undone by an unwatch().
    void watch(bool below);
    void unwatch(bool below);
    // Watched transforms at or below this one (none: nothing below is watched).
    uint32_t watchedAtOrBelow() const { return watched_; }

private:
    friend class Object;
    friend class World;
    void touch();
    uint64_t workOutChangeStamp() const;
    Vec3 workOutPosition() const;
    float workOutRotation() const;
    Vec2 workOutScale() const;
    void workOutCosSin() const;
    // One counter for every transform: a stamp compares across parents without knowing them.
    // Only touch() moves it, so while it stands still no stamp and no parent changed.
    static inline uint64_t counter_ = 0;
    // No stamp is ever this: nothing kept yet.
    static constexpr uint64_t kNothingKept = ~uint64_t{0};
    Object& owner_;
    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec2 localScale_{1, 1};
    uint64_t stamp_ = 0;
    uint64_t below_ = 0;
    uint32_t watched_ = 0;       // watches at or below this transform
    uint32_t watchedBelow_ = 0;  // watches of this transform that ask about changes below it
    // World values kept while the chain's stamp (changeStamp) is the one they were worked out at;
    // the chain's stamp itself is kept while no transform anywhere has changed since.
    mutable Vec3 position_{};
    mutable uint64_t positionStamp_ = kNothingKept;
    mutable uint64_t chainStamp_ = 0;
    mutable uint64_t chainCheckedAt_ = ~uint64_t{0};
    mutable float rotation_ = 0, cos_ = 1, sin_ = 0;
    mutable uint64_t rotationStamp_ = kNothingKept, cosSinStamp_ = kNothingKept;
    mutable Vec2 scale_{1, 1};
    mutable uint64_t scaleStamp_ = kNothingKept;
};

}  // namespace engine
