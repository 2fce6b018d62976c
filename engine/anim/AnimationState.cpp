/*
 * Runs a clock for the animation on each track and turns the tracks into one rotation and one
 * offset delta per bone. update moves the clocks and apply only samples them, so a frame calls
 * update first and then apply. The scratch vectors are kept between calls to reuse their memory
 * and are refilled for each track.
 */
#include "engine/anim/AnimationState.h"

#include <cassert>
#include <cmath>

namespace engine {

float TrackEntry::animationTime() const {
    if (!animation) return 0;
    float d = animation->duration;
    // Also keeps a zero duration away from fmod, which would give NaN. With a duration of 1, a
    // time of 2.5 gives 0.5 when looping and 1 when not.
    if (d <= 0) return 0;
    if (loop) return std::fmod(time, d);
    return time < d ? time : d;
}

TrackEntry* AnimationState::setAnimation(int track, const Animation* animation, bool loop) {
    assert(valid(track));
    if (!valid(track)) return nullptr;
    Track& t = tracks_[track];
    // Blending needs an animation on both sides: the first one on an empty track starts at full
    // strength, and a null one ends the track at once.
    t.mixing = t.entry.animation != nullptr && animation != nullptr && mixDuration > 0;
    if (t.mixing) {
        t.previous = t.entry;
        t.mixTime = 0;
    }
    t.entry = TrackEntry{};
    t.entry.animation = animation;
    t.entry.loop = loop;
    return &t.entry;
}

TrackEntry* AnimationState::current(int track) {
    if (!valid(track) || !tracks_[track].entry.animation) return nullptr;
    return &tracks_[track].entry;
}

const TrackEntry* AnimationState::current(int track) const {
    if (!valid(track) || !tracks_[track].entry.animation) return nullptr;
    return &tracks_[track].entry;
}

void AnimationState::clearTrack(int track) {
    if (valid(track)) tracks_[track] = Track{};
}

void AnimationState::update(float dt) {
    if (!(dt > 0) || !std::isfinite(dt)) return;
    for (Track& t : tracks_) {
        if (!t.entry.animation) continue;
        t.entry.time += dt * t.entry.timeScale;
        if (t.mixing) {
            t.previous.time += dt * t.previous.timeScale;
            t.mixTime += dt;
            if (t.mixTime >= mixDuration) t.mixing = false;
        }
    }
}

void AnimationState::apply(size_t boneCount, std::vector<float>& rotation, std::vector<Vec2>& offset) {
    rotation.assign(boneCount, 0.0f);
    offset.assign(boneCount, Vec2{});
    for (Track& t : tracks_) {
        if (!t.entry.animation) continue;
        // Later tracks override the bones they key, like layers.
        scratchRotation_.assign(boneCount, 0.0f);
        scratchOffset_.assign(boneCount, Vec2{});
        keyed_.assign(boneCount, 0);
        t.entry.animation->sample(t.entry.animationTime(), scratchRotation_, scratchOffset_, &keyed_);
        if (t.mixing) {
            previousRotation_.assign(boneCount, 0.0f);
            previousOffset_.assign(boneCount, Vec2{});
            // Marks its bones in the same keyed_ list, so a bone keyed by only one of the two
            // animations blends with a zero delta. At mixTime 0.025 of 0.1, u is 0.25, and an old
            // rotation of 40 with no new key gives 30.
            t.previous.animation->sample(t.previous.animationTime(), previousRotation_, previousOffset_, &keyed_);
            float u = mixDuration > 0 ? t.mixTime / mixDuration : 1.0f;
            if (u > 1) u = 1;
            for (size_t i = 0; i < boneCount; ++i) {
                scratchRotation_[i] = lerp(previousRotation_[i], scratchRotation_[i], u);
                scratchOffset_[i] = previousOffset_[i] * (1 - u) + scratchOffset_[i] * u;
            }
        }
        for (size_t i = 0; i < boneCount; ++i) {
            // Bones this track does not key keep what earlier tracks gave them.
            if (!keyed_[i]) continue;
            rotation[i] = scratchRotation_[i];
            offset[i] = scratchOffset_[i];
        }
    }
}

}  // namespace engine
