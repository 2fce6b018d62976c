/*
 * Runs a world's tweens. The factory methods fill in a Tween taken from add(); update() advances
 * each through step(), which waits out the delay, has begin() read the start values and apply()
 * write the eased value to the transform or the setter. Ending or killing a tween only sets
 * killed_; compact() later takes it off the list and may put it aside for add() to reuse. While
 * update() runs, compact() does nothing, so callbacks can start and kill tweens without disturbing
 * the loop.
 */
#include "engine/core/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// How far the Back eases overshoot: OutBack peaks near 1.1 at t of about 0.58 before settling at
// 1, and InBack first dips to about -0.1. Eased values can therefore leave 0..1.
constexpr float kBack = 1.70158f;

using EaseFn = float (*)(float);

// Indexed by Ease; the order must match the enum.
constexpr EaseFn kEases[] = {
    [](float t) { return t; },                                               // Linear
    [](float t) { return t * (2 - t); },                                     // OutQuad
    [](float t) { return t * t; },                                           // InQuad
    [](float t) { return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t; },     // InOutQuad
    [](float t) { float u = t - 1; return 1 + (kBack + 1) * u * u * u + kBack * u * u; },  // OutBack
    [](float t) { return (kBack + 1) * t * t * t - kBack * t * t; },         // InBack
    [](float t) { return -(std::cos(kPi * t) - 1) / 2; },                    // InOutSine
    [](float t) { return 1 - std::cos(t * kPi / 2); },                       // InSine
    [](float t) { return std::sin(t * kPi / 2); },                           // OutSine
    [](float t) { float u = t - 1; return u * u * u + 1; },                  // OutCubic
    [](float t) { return t * t * t; },                                       // InCubic
    [](float t) { return t < 0.5f ? 4 * t * t * t : 1 + 4 * (t - 1) * (t - 1) * (t - 1); },  // InOutCubic
};
// Checks the count, not the order. An ease added at the end of the enum must be named here in
// place of InOutCubic.
static_assert(std::size(kEases) == static_cast<size_t>(Ease::InOutCubic) + 1);

Vec3 lerp3(Vec3 a, Vec3 b, float t) { return {lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerp(a.z, b.z, t)}; }

// Shortest signed difference of two angles, in (-180, 180].
float shortestDelta(float from, float to) {
    // From 350 to 10: fmod gives -340, and adding 360 makes it 20. A half turn either way comes
    // out as +180.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

}  // namespace

// The ends are exact whatever the curve's rounding, and a value outside the enum plays as linear.
float applyEase(Ease ease, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    auto i = static_cast<size_t>(ease);
    return i < std::size(kEases) ? kEases[i](t) : t;
}

// Finished tweens kept for reuse, at most: a busy level runs a few dozen at once.
constexpr size_t kSpareTweens = 256;

// Room for a busy scene's tweens from the start: riding allocates nothing for the lists.
TweenManager::TweenManager() {
    tweens_.reserve(256);
    spare_.reserve(kSpareTweens);
}

// The reference is for setting options right after the call. Keep the handle for later: a finished
// Tween is reused under a new id, so an old handle matches nothing.
Tween& TweenManager::add(Tween::Kind kind, Object* target, float duration) {
    std::unique_ptr<Tween> t;
    if (spare_.empty()) {
        t = std::make_unique<Tween>();
    } else {
        // As new, with the room of its path lists.
        t = std::move(spare_.back());
        spare_.pop_back();
        // Moved out before the reset, which would otherwise drop their storage; clear() below
        // empties them but keeps the capacity.
        auto path = std::move(t->path_);
        auto lengths = std::move(t->pathLengths_);
        *t = Tween{};
        path.clear();
        lengths.clear();
        t->path_ = std::move(path);
        t->pathLengths_ = std::move(lengths);
    }
    t->id_ = nextId_++;
    t->kind_ = kind;
    t->target_ = target;
    // A negative, zero or non-finite duration becomes 0: the tween jumps to its end on the first
    // step past the delay, and step() never divides by it.
    t->duration_ = std::isfinite(duration) && duration > 0 ? duration : 0;
    if (!target && kind != Tween::Kind::Value) {
        log::error("tween: no target object; the tween does nothing");
        t->killed_ = true;
    }
    tweens_.push_back(std::move(t));
    return *tweens_.back();
}

Tween& TweenManager::moveTo(Object* target, Vec3 to, float duration) {
    Tween& t = add(Tween::Kind::Move, target, duration);
    t.to3_ = to;
    return t;
}
Tween& TweenManager::moveX(Object* target, float x, float duration) {
    Tween& t = add(Tween::Kind::MoveX, target, duration);
    t.toF_ = x;
    return t;
}
Tween& TweenManager::moveY(Object* target, float y, float duration) {
    Tween& t = add(Tween::Kind::MoveY, target, duration);
    t.toF_ = y;
    return t;
}
// With no points the path holds just the start, its length is 0 and apply() leaves the object
// where it began.
Tween& TweenManager::movePath(Object* target, const std::vector<Vec3>& points, float duration) {
    Tween& t = add(Tween::Kind::Path, target, duration);
    t.path_.reserve(points.size() + 1);
    t.path_.push_back({});  // the start, filled when the tween begins
    for (Vec3 p : points) t.path_.push_back(p);
    t.pathLengths_.reserve(t.path_.size());
    return t;
}
Tween& TweenManager::rotateTo(Object* target, float degrees, float duration, bool fullDifference) {
    Tween& t = add(Tween::Kind::Rotate, target, duration);
    t.toF_ = degrees;
    t.fullDifference_ = fullDifference;
    return t;
}
Tween& TweenManager::scaleTo(Object* target, Vec2 to, float duration) {
    Tween& t = add(Tween::Kind::Scale, target, duration);
    t.to3_ = Vec3(to);
    return t;
}
Tween& TweenManager::value(Handled* owner, float from, float to, float duration, std::function<void(float)> setter) {
    Tween& t = add(Tween::Kind::Value, nullptr, duration);
    t.owner_ = Ref<Handled>(owner);
    // Remembered apart because an empty owner_ alone cannot tell "never had one" (keeps running)
    // from "owner gone" (must stop).
    t.hasOwner_ = owner != nullptr;
    t.fromF_ = from;
    t.toF_ = to;
    t.setter_ = std::move(setter);
    if (!t.setter_) t.killed_ = true;
    return t;
}

// The start values are read when the tween begins (after its delay), not when it is made.
void TweenManager::begin(Tween& t) {
    t.started_ = true;
    if (t.kind_ == Tween::Kind::Value) return;
    Transform& tr = t.target_->transform();
    Vec3 pos = t.local_ ? tr.localPosition() : tr.position();
    switch (t.kind_) {
        case Tween::Kind::Move: t.from3_ = pos; break;
        case Tween::Kind::MoveX: t.fromF_ = pos.x; break;
        case Tween::Kind::MoveY: t.fromF_ = pos.y; break;
        case Tween::Kind::Path: {
            t.path_[0] = pos;
            // Running lengths, one for each point: (0, 0), (3, 0), (3, 1) give 0, 3, 4. apply()
            // searches them to keep the speed constant.
            t.pathLengths_.clear();
            float total = 0;
            t.pathLengths_.push_back(0);
            for (size_t i = 1; i < t.path_.size(); ++i) {
                total += (t.path_[i] - t.path_[i - 1]).length();
                t.pathLengths_.push_back(total);
            }
            break;
        }
        case Tween::Kind::Rotate: {
            t.fromF_ = t.local_ ? tr.localRotation() : tr.rotation();
            // The way there: the shortest turn, or the full difference. The end is `to` itself
            // (a whole number of turns away from the shortest end: the same orientation).
            t.to3_.x = t.fullDifference_ ? t.toF_ : t.fromF_ + shortestDelta(t.fromF_, t.toF_);
            break;
        }
        // Scale is read and written in local space whatever local_ says.
        case Tween::Kind::Scale: t.from3_ = Vec3(tr.localScale()); break;
        case Tween::Kind::Value: break;
    }
}

// At the end the target value itself is written, so neither rounding nor an ease leaves the object
// slightly off.
void TweenManager::apply(Tween& t, float e, bool atEnd) {
    if (t.kind_ == Tween::Kind::Value) {
        t.setter_(atEnd ? t.toF_ : lerp(t.fromF_, t.toF_, e));
        return;
    }
    Transform& tr = t.target_->transform();
    auto setPos = [&](Vec3 p) { t.local_ ? tr.setLocalPosition(p) : tr.setPosition(p); };
    auto pos = [&] { return t.local_ ? tr.localPosition() : tr.position(); };
    switch (t.kind_) {
        case Tween::Kind::Move: setPos(atEnd ? t.to3_ : lerp3(t.from3_, t.to3_, e)); break;
        // Reads the current position and replaces x alone, so a MoveY or other code can drive the
        // remaining axes at the same time.
        case Tween::Kind::MoveX: { Vec3 p = pos(); p.x = atEnd ? t.toF_ : lerp(t.fromF_, t.toF_, e); setPos(p); break; }
        case Tween::Kind::MoveY: { Vec3 p = pos(); p.y = atEnd ? t.toF_ : lerp(t.fromF_, t.toF_, e); setPos(p); break; }
        case Tween::Kind::Path: {
            float total = t.pathLengths_.back();
            if (atEnd || total <= 0) { setPos(t.path_.back()); break; }
            // An overshooting ease is held at the path's ends. With lengths 0, 3, 4 and e = 0.5, d
            // is 2: the first length above it is 3, so segment 1 is used at 2/3 of its way. At d =
            // 4 the search runs off the end and the min picks the last segment.
            float d = std::clamp(e, 0.0f, 1.0f) * total;
            auto it = std::upper_bound(t.pathLengths_.begin(), t.pathLengths_.end(), d);
            size_t seg = std::min(static_cast<size_t>(it - t.pathLengths_.begin()), t.path_.size() - 1);
            if (seg == 0) seg = 1;
            float a = t.pathLengths_[seg - 1], b = t.pathLengths_[seg];
            setPos(lerp3(t.path_[seg - 1], t.path_[seg], b > a ? (d - a) / (b - a) : 1.0f));
            break;
        }
        case Tween::Kind::Rotate: {
            float r = atEnd ? t.toF_ : lerp(t.fromF_, t.to3_.x, e);
            t.local_ ? tr.setLocalRotation(r) : tr.setRotation(r);
            break;
        }
        case Tween::Kind::Scale: {
            Vec3 s = atEnd ? t.to3_ : lerp3(t.from3_, t.to3_, e);
            tr.setLocalScale(s.xy());
            break;
        }
        case Tween::Kind::Value: break;
    }
}

void TweenManager::step(Tween& t, float dt) {
    bool alive = t.kind_ == Tween::Kind::Value ? (!t.hasOwner_ || bool(t.owner_)) : bool(t.target_);
    if (!alive) { t.killed_ = true; return; }  // its target is gone: dropped without a word
    t.elapsed_ += dt;
    if (t.elapsed_ < t.delay_) return;
    if (!t.started_) begin(t);
    float played = t.elapsed_ - t.delay_;
    if (t.duration_ > 0 && played < t.duration_) {
        apply(t, applyEase(t.ease_, played / t.duration_), false);
        return;
    }
    // One play is counted per step, however many durations the frame covers. With loops_ 3 the
    // first two ends restart and the third finishes; 0 and 1 finish at the first.
    ++t.loopsDone_;
    if (t.loops_ < 0 || t.loopsDone_ < t.loops_) {
        // Restart from the start value, carrying the time past the end into the next play.
        float carry = t.duration_ > 0 ? std::fmod(played - t.duration_, t.duration_) : 0;
        // With delay 1 and duration 2, an elapsed time of 3.5 has played 2.5, carries 0.5 and goes
        // back to 1.5. The delay is not waited for again, and started_ stays set, so the first
        // start values serve every play.
        t.elapsed_ = t.delay_ + carry;
        apply(t, applyEase(t.ease_, t.duration_ > 0 ? carry / t.duration_ : 0), false);
        return;
    }
    apply(t, 1, true);
    // Set before the callback, so inside onComplete this tween no longer counts in isTweening(),
    // and a callback that throws is not run again.
    t.killed_ = true;
    if (t.onComplete_) t.onComplete_();
}

void TweenManager::update(float scaledDt, float realDt) {
    updating_ = true;
    size_t n = tweens_.size();  // tweens made by a callback start next frame
    for (size_t i = 0; i < n; ++i) {
        // Stays valid if a callback adds tweens: the list may move its pointers, but not the Tween
        // they point to.
        Tween& t = *tweens_[i];
        if (t.killed_) continue;
        try {
            step(t, t.realtime_ ? realDt : scaledDt);
        } catch (const std::exception& e) {
            log::error("tween on '", t.target_ ? t.target_->name : std::string("a value"), "' threw: ", e.what());
            // Stopped so that it does not throw again every frame; the other tweens still get
            // their step.
            t.killed_ = true;
        }
    }
    // Must come before compact(), which returns at once while this is set.
    updating_ = false;
    compact();
}

void TweenManager::compact() {
    if (updating_) return;
    // Closes the gaps in order: with A, killed B and C, C moves to slot 1 and the list shrinks to
    // 2. Killed tweens beyond the spare limit are freed when their slot is overwritten or cut off.
    size_t kept = 0;
    for (size_t i = 0; i < tweens_.size(); ++i) {
        if (!tweens_[i]->killed_) {
            if (kept != i) tweens_[kept] = std::move(tweens_[i]);
            ++kept;
        } else if (spare_.size() < kSpareTweens) {
            // Its callbacks go now, as they would with the tween.
            tweens_[i]->setter_ = nullptr;
            tweens_[i]->onComplete_ = nullptr;
            spare_.push_back(std::move(tweens_[i]));
        }
    }
    tweens_.resize(kept);
}

// Ids start at 1, so an empty handle matches nothing, as does one whose tween has finished.
void TweenManager::kill(TweenHandle h) {
    for (auto& t : tweens_)
        if (t->id_ == h.id) t->killed_ = true;
    compact();
}

// Value tweens are matched only when their owner is the object itself, not one of its components.
void TweenManager::killTweens(Object* target) {
    if (!target) return;
    const Handled* asHandled = target;
    for (auto& t : tweens_)
        if (t->target_.get() == target || (t->hasOwner_ && t->owner_.get() == asHandled)) t->killed_ = true;
    compact();
}

// Tweens still in their delay count; value tweens do not, even when the object owns them.
bool TweenManager::isTweening(Object* target) const {
    if (!target) return false;
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [target](const auto& t) { return !t->killed_ && t->target_.get() == target; });
}

namespace tween {
TweenManager& manager() { return World::current().tweens(); }
}  // namespace tween

}  // namespace engine
