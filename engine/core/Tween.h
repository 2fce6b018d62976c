#pragma once
// Tweens: move, move along a path, rotate, scale, float values; easing, loops, callbacks.
//   tween::moveTo(obj, {3, 0, 0}, 1.0f).ease(Ease::OutBack).onComplete([]{ ... });
// A tween dies with its target (or its owner, for value tweens). Scaled time unless realtime().
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Pool.h"

namespace engine {

class Object;

enum class Ease { Linear, OutQuad, InQuad, InOutQuad, OutBack, InBack, InOutSine, InSine, OutSine, OutCubic, InCubic, InOutCubic };
float applyEase(Ease ease, float t);

struct TweenHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class Tween {
public:
    enum class Kind { Move, MoveX, MoveY, Path, Rotate, Scale, Value };

    // From the pool (engine/core/Pool.h): tweens start all ride long.
    static void* operator new(std::size_t bytes) { return pool::allocate(bytes); }
    static void operator delete(void* block, std::size_t bytes) { pool::release(block, bytes); }

    Tween& ease(Ease e) { ease_ = e; return *this; }
    // Number of plays (0 and 1: once); each restarts from the start value. -1: restart forever.
    Tween& loops(int count) { loops_ = count; return *this; }
    Tween& delay(float seconds) { delay_ = seconds; return *this; }
    Tween& realtime(bool on = true) { realtime_ = on; return *this; }
    Tween& local(bool on = true) { local_ = on; return *this; }  // move in local space
    Tween& onComplete(std::function<void()> f) { onComplete_ = std::move(f); return *this; }
    TweenHandle handle() const { return {id_}; }

private:
    friend class TweenManager;
    uint64_t id_ = 0;
    Kind kind_ = Kind::Move;
    Ref<Object> target_;
    Ref<Handled> owner_;  // value tweens: die with this (component or object)
    bool hasOwner_ = false;
    Ease ease_ = Ease::OutQuad;
    int loops_ = 0, loopsDone_ = 0;
    float delay_ = 0, duration_ = 0, elapsed_ = 0;
    bool realtime_ = false, local_ = false, started_ = false, fullDifference_ = false, killed_ = false;
    Vec3 from3_{}, to3_{};
    float fromF_ = 0, toF_ = 0;
    // From the pool: paths are made mid-ride, of lengths a spare tween may not have room for.
    std::vector<Vec3, PoolAllocator<Vec3>> path_;
    std::vector<float, PoolAllocator<float>> pathLengths_;
    std::function<void(float)> setter_;
    std::function<void()> onComplete_;
};

class TweenManager {
public:
    TweenManager();
    Tween& moveTo(Object* target, Vec3 to, float duration);
    Tween& moveX(Object* target, float x, float duration);
    Tween& moveY(Object* target, float y, float duration);
    // Constant speed along straight segments through the points (starting from where it is).
    Tween& movePath(Object* target, const std::vector<Vec3>& points, float duration);
    // Shortest way to the angle, or the full difference of angles when fullDifference is set.
    Tween& rotateTo(Object* target, float degrees, float duration, bool fullDifference = false);
    Tween& scaleTo(Object* target, Vec2 to, float duration);
    // Drives a float from -> to through the setter; dies with owner (object or component).
    Tween& value(Handled* owner, float from, float to, float duration, std::function<void(float)> setter);

    void kill(TweenHandle h);
    void killTweens(Object* target);  // every tween on this target or owned by it
    bool isTweening(Object* target) const;
    void update(float scaledDt, float realDt);  // run by the World after delayed calls
    size_t count() const { return tweens_.size(); }

private:
    Tween& add(Tween::Kind kind, Object* target, float duration);
    void begin(Tween& t);
    void apply(Tween& t, float eased, bool atEnd);
    void step(Tween& t, float dt);
    void compact();
    std::vector<std::unique_ptr<Tween>> tweens_;
    std::vector<std::unique_ptr<Tween>> spare_;  // finished tweens, made into new ones
    bool updating_ = false;
    uint64_t nextId_ = 1;
};

namespace tween {
TweenManager& manager();  // the current World's
inline Tween& moveTo(Object* t, Vec3 to, float d) { return manager().moveTo(t, to, d); }
inline Tween& moveX(Object* t, float x, float d) { return manager().moveX(t, x, d); }
inline Tween& moveY(Object* t, float y, float d) { return manager().moveY(t, y, d); }
inline Tween& movePath(Object* t, const std::vector<Vec3>& p, float d) { return manager().movePath(t, p, d); }
inline Tween& rotateTo(Object* t, float deg, float d, bool full = false) { return manager().rotateTo(t, deg, d, full); }
inline Tween& scaleTo(Object* t, Vec2 s, float d) { return manager().scaleTo(t, s, d); }
inline Tween& value(Handled* owner, float from, float to, float d, std::function<void(float)> f) {
    return manager().value(owner, from, to, d, std::move(f));
}
inline void killTweens(Object* t) { manager().killTweens(t); }
}  // namespace tween

}  // namespace engine
