#pragma once
// A skeleton on an object: its bones are child objects (found by name below this object, or
// created), their drawn parts are content objects built under them, and the animation state's
// tracks pose them after every update.
//
// Content fields: skeletonData (resource path of a SkeletonData file, e.g. "Anim/Rider"),
// timeScale (1), mixDuration (0.1 s of blending between animations), startAnimation ("" or a
// name played looping on track 0 when the skeleton wakes).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {

class SkeletonAnimation : public Component {
public:
    std::string skeletonData;
    float timeScale = 1;
    float mixDuration = 0.1f;
    std::string startAnimation;

    void awake() override;
    void lateUpdate() override;

    // Uses data built in code instead of skeletonData (tests, tools). Rebuilds the bones.
    void setData(SkeletonData data);
    const SkeletonData* data() const { return data_.get(); }
    bool hasData() const { return data_ != nullptr; }

    AnimationState& state() { return state_; }
    const Animation* findAnimation(std::string_view name) const;
    // Plays a named animation; nullptr (and an error in the log) when the skeleton has none of that name.
    TrackEntry* setAnimation(int track, std::string_view name, bool loop);
    // Name of what plays on a track ("" for nothing).
    std::string_view currentName(int track = 0) const;

    Object* bone(std::string_view name) const;
    // Advances the tracks and poses the bones now (lateUpdate does this every frame).
    void advance(float deltaSeconds);

private:
    void useData(std::shared_ptr<const SkeletonData> data);
    void buildBones();
    void pose();
    std::shared_ptr<const SkeletonData> data_;  // a file's data is read once per world and shared
    std::vector<Ref<Object>> boneObjects_;
    AnimationState state_;
    std::vector<float> rotation_;
    std::vector<Vec2> offset_;
    bool loadTried_ = false;
};

}  // namespace engine
