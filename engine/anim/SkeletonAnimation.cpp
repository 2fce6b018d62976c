/*
 * Binds a skeleton's data to objects and moves them with its animations. awake loads or reuses the
 * parsed data and hands it to useData, which resets the tracks, finds or builds the bone objects
 * and sets a first pose. After that lateUpdate advances the tracks and writes each bone's local
 * transform. boneObjects_, rotation_ and offset_ run parallel to the data's bones, so one index
 * serves all of them.
 */
#include "engine/anim/SkeletonAnimation.h"

#include <map>

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// The skeletons a world has read, by the parsed file they came from (the world's content keeps
// each file for as long as the world lives): a restart wakes the same rider again.
struct ReadSkeletons : System {
    explicit ReadSkeletons(World&) {}
    std::map<const nlohmann::json*, std::shared_ptr<const SkeletonData>> byFile;
};
}  // namespace

void SkeletonAnimation::awake() {
    // Data set from code takes precedence over the file, and loadTried_ keeps a failed load from
    // being tried again.
    if (data_ || loadTried_ || skeletonData.empty()) return;
    loadTried_ = true;
    const nlohmann::json* j = world().content().load(skeletonData);
    if (!j) {
        log::error("SkeletonAnimation on '", object().name, "': skeletonData '", skeletonData,
                   "' could not be read; the skeleton stays in its authored pose");
        return;
    }
    auto& read = world().module<ReadSkeletons>().byFile;
    if (auto it = read.find(j); it != read.end()) {
        useData(it->second);
        return;
    }
    auto parsed = std::make_shared<SkeletonData>();
    std::string error;
    if (!SkeletonData::parse(*j, *parsed, error)) {
        log::error("SkeletonAnimation on '", object().name, "': ", skeletonData, ": ", error);
        return;
    }
    // Only a successful parse is stored, so each skeleton that names a bad file reports its own
    // error.
    read.emplace(j, parsed);
    useData(std::move(parsed));
}

void SkeletonAnimation::setData(SkeletonData data) { useData(std::make_shared<const SkeletonData>(std::move(data))); }

void SkeletonAnimation::useData(std::shared_ptr<const SkeletonData> data) {
    data_ = std::move(data);
    // Track entries hold raw pointers to animations inside the previous data, which may be freed
    // by now, so the tracks are reset before anything samples them.
    state_ = AnimationState{};
    state_.mixDuration = mixDuration;
    buildBones();
    if (!startAnimation.empty()) setAnimation(0, startAnimation, true);
    // Poses at once, so the bones do not wait for the first lateUpdate.
    pose();
}

void SkeletonAnimation::buildBones() {
    boneObjects_.clear();
    for (const BoneData& b : data_->bones) {
        // A parent's object must already be in the list, which needs parents to come before their
        // children. SkeletonData::parse enforces that order; data built in code must keep it too.
        Object* parent = b.parent >= 0 ? boneObjects_[b.parent].get() : &object();
        if (!parent) parent = &object();
        // An object that already has the bone's name is used as it is, and the bone's parts are
        // not built under it. This also lets a second setData reuse bones made earlier.
        Object* bone = object().findDeep(b.name);
        if (!bone) {
            bone = world().createObject(b.name, parent);
            for (const auto& part : b.parts) {
                if (!world().content().instantiateJson(part, skeletonData.empty() ? "skeleton" : skeletonData, bone))
                    log::error("SkeletonAnimation on '", object().name, "': a part of bone '", b.name, "' could not be built");
            }
        }
        // Adds one entry per bone, even if some part failed to build, to keep the indices aligned.
        boneObjects_.emplace_back(bone);
    }
}

const Animation* SkeletonAnimation::findAnimation(std::string_view name) const {
    return data_ ? data_->findAnimation(name) : nullptr;
}

TrackEntry* SkeletonAnimation::setAnimation(int track, std::string_view name, bool loop) {
    const Animation* a = findAnimation(name);
    if (!a) {
        log::error("SkeletonAnimation on '", object().name, "': no animation named '", name, "'",
                   data_ ? "" : " (the skeleton has no data)");
        return nullptr;
    }
    // Copied on each start, so a change to the component's field takes effect with the next
    // animation.
    state_.mixDuration = mixDuration;
    return state_.setAnimation(track, a, loop);
}

// The view points into the skeleton data, so it must not be kept after setData replaces that data.
std::string_view SkeletonAnimation::currentName(int track) const {
    const TrackEntry* e = state_.current(track);
    return e && e->animation ? std::string_view(e->animation->name) : std::string_view();
}

Object* SkeletonAnimation::bone(std::string_view name) const {
    if (!data_) return nullptr;
    int i = data_->findBone(name);
    return i >= 0 ? boneObjects_[i].get() : nullptr;
}

// A timeScale of 0 freezes the tracks, since AnimationState::update ignores a zero step, but the
// pose is still written.
void SkeletonAnimation::lateUpdate() { advance(world().deltaTime() * timeScale); }

void SkeletonAnimation::advance(float dt) {
    if (!data_) return;
    state_.update(dt);
    pose();
}

void SkeletonAnimation::pose() {
    const size_t n = data_->bones.size();
    state_.apply(n, rotation_, offset_);
    for (size_t i = 0; i < n; ++i) {
        Object* o = boneObjects_[i].get();
        // A bone whose object is gone is skipped; the others still move.
        if (!o) continue;
        const BoneData& b = data_->bones[i];
        // Animations are flat, so the depth the object already has is kept.
        float z = o->transform().localPosition().z;
        // Set from the set-up pose plus the delta, not added to the current transform, so nothing
        // builds up over frames: a set-up rotation of 10 with a delta of 30 gives 40 each time.
        o->transform().setLocalPosition(Vec3(b.position + offset_[i], z));
        o->transform().setLocalRotation(b.rotation + rotation_[i]);
    }
}

MOTOFLIP_COMPONENT(SkeletonAnimation, FIELD(skeletonData), FIELD(timeScale), FIELD(mixDuration), FIELD(startAnimation));

}  // namespace engine
