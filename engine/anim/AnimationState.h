#pragma once
// Tracks of playing animations. Track 0 is where a rider's poses play; a new animation on a
// track replaces the one there, blending from it over the mix duration.
#include <vector>

#include "engine/anim/SkeletonData.h"

namespace engine {

struct TrackEntry {
    const Animation* animation = nullptr;
    bool loop = false;
    float timeScale = 1;
    float time = 0;  // seconds into the animation (times the time scale)
    // Looping: the time wrapped into the animation; otherwise held at its end.
    float animationTime() const;
};

class AnimationState {
public:
    static constexpr int kTracks = 4;

    // nullptr animation clears the track. The entry stays valid until the next call on that track.
    TrackEntry* setAnimation(int track, const Animation* animation, bool loop);
    TrackEntry* current(int track);
    const TrackEntry* current(int track) const;
    void clearTrack(int track);

    float mixDuration = 0.1f;  // seconds of blending when an animation replaces another

    void update(float deltaSeconds);
    // Deltas of every bone, added to the set-up pose by the skeleton.
    void apply(size_t boneCount, std::vector<float>& rotationDelta, std::vector<Vec2>& offsetDelta);

private:
    struct Track {
        TrackEntry entry;
        TrackEntry previous;  // what played before, faded out over mixDuration
        float mixTime = 0;
        bool mixing = false;
    };
    bool valid(int track) const { return track >= 0 && track < kTracks; }
    Track tracks_[kTracks];
    std::vector<float> scratchRotation_;
    std::vector<Vec2> scratchOffset_;
    std::vector<char> keyed_;
    std::vector<float> previousRotation_;
    std::vector<Vec2> previousOffset_;
};

}  // namespace engine
