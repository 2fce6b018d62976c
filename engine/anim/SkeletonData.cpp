/*
 * Parses skeletons from JSON and samples their animations. parse reads the bones first, because
 * parents and animation timelines name bones and are stored as indices into that list. Each
 * timeline is sorted by time while it is read, and sampling relies on this. sample writes deltas
 * relative to the set-up pose into arrays supplied by the caller; adding them to the pose is the
 * caller's job.
 */
#include "engine/anim/SkeletonData.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {

using nlohmann::json;

// Leaves out unchanged on failure, so a default set by the caller stays.
bool readFloat(const json& j, float& out) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    if (!std::isfinite(d)) return false;
    out = static_cast<float>(d);
    return true;
}

// x may already be written when y turns out to be bad, so the result is usable only if this
// returns true.
bool readPoint(const json& j, Vec2& out) {
    return j.is_array() && j.size() == 2 && readFloat(j[0], out.x) && readFloat(j[1], out.y);
}

// Linear interpolation over keys sorted by time; before the first key the first value, after
// the last the last value.
template <class Key, class Value, class Get>
Value sampleKeys(const std::vector<Key>& keys, float t, Get get) {
    // No keys means no delta.
    if (keys.empty()) return Value{};
    if (t <= keys.front().time) return get(keys.front());
    if (t >= keys.back().time) return get(keys.back());
    // Finds the first key later than t. The two checks above ensure that it exists and is not the
    // first key, so the step back to prev is valid.
    auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    auto prev = next - 1;
    float span = next->time - prev->time;
    // With 0 degrees at time 1 and 90 at time 3, t = 1.5 gives u = 0.25 and a result of 22.5.
    float u = span > 0 ? (t - prev->time) / span : 1.0f;
    return get(*prev) * (1.0f - u) + get(*next) * u;
}

// Both lists are optional, and a key that cannot be read rejects the whole timeline. Keys may
// stand in any order in the file.
bool parseTimeline(const json& j, const std::string& where, BoneTimeline& tl, std::string& error) {
    if (!j.is_object()) { error = where + ": expected an object with \"rotate\" and/or \"offset\""; return false; }
    if (auto it = j.find("rotate"); it != j.end()) {
        if (!it->is_array()) { error = where + ".rotate: expected [[time, degrees], ...]"; return false; }
        for (size_t i = 0; i < it->size(); ++i) {
            const json& k = (*it)[i];
            RotateKey key;
            if (!k.is_array() || k.size() != 2 || !readFloat(k[0], key.time) || !readFloat(k[1], key.degrees)) {
                error = concat(where, ".rotate[", i, "]: expected [time, degrees]");
                return false;
            }
            tl.rotate.push_back(key);
        }
    }
    if (auto it = j.find("offset"); it != j.end()) {
        if (!it->is_array()) { error = where + ".offset: expected [[time, [x, y]], ...]"; return false; }
        for (size_t i = 0; i < it->size(); ++i) {
            const json& k = (*it)[i];
            OffsetKey key;
            if (!k.is_array() || k.size() != 2 || !readFloat(k[0], key.time) || !readPoint(k[1], key.offset)) {
                error = concat(where, ".offset[", i, "]: expected [time, [x, y]]");
                return false;
            }
            tl.offset.push_back(key);
        }
    }
    // Sampling needs ascending times. The stable sort keeps keys with equal times in file order,
    // so two keys at the same time make a jump from the first value to the second.
    auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
    std::stable_sort(tl.rotate.begin(), tl.rotate.end(), byTime);
    std::stable_sort(tl.offset.begin(), tl.offset.end(), byTime);
    return true;
}

}  // namespace

void Animation::sample(float t, std::vector<float>& rotationDelta, std::vector<Vec2>& offsetDelta,
                       std::vector<char>* keyed) const {
    // Times outside the animation hold its first or last pose. std::clamp needs a duration of 0 or
    // more, which parse ensures.
    t = std::clamp(t, 0.0f, duration);
    for (const BoneTimeline& tl : timelines) {
        // Bones beyond the caller's arrays are skipped, so smaller arrays are allowed.
        if (tl.bone < 0 || tl.bone >= static_cast<int>(rotationDelta.size()) ||
            tl.bone >= static_cast<int>(offsetDelta.size()))
            continue;
        // Flags are set but not cleared, so a caller can collect the bones of several animations
        // in one list. Any timeline marks its bone, even one without keys.
        if (keyed && tl.bone < static_cast<int>(keyed->size())) (*keyed)[tl.bone] = 1;
        // A channel without keys leaves the caller's value alone, so the arrays should be zeroed
        // beforehand.
        if (!tl.rotate.empty())
            rotationDelta[tl.bone] = sampleKeys<RotateKey, float>(tl.rotate, t, [](const RotateKey& k) { return k.degrees; });
        if (!tl.offset.empty())
            offsetDelta[tl.bone] = sampleKeys<OffsetKey, Vec2>(tl.offset, t, [](const OffsetKey& k) { return k.offset; });
    }
}

// Gives the first bone of that name, or -1. The search is linear.
int SkeletonData::findBone(std::string_view name) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return static_cast<int>(i);
    return -1;
}

// The pointer leads into the animations map and is valid only as long as this data and that entry
// exist.
const Animation* SkeletonData::findAnimation(std::string_view name) const {
    auto it = animations.find(name);
    return it == animations.end() ? nullptr : &it->second;
}

// Starts by clearing out; on failure it is left partly filled and error names the place.
bool SkeletonData::parse(const json& j, SkeletonData& out, std::string& error) {
    out = {};
    if (!j.is_object() || !j.contains("bones") || !j["bones"].is_array()) {
        error = "expected an object with a \"bones\" array";
        return false;
    }
    const json& bones = j["bones"];
    for (size_t i = 0; i < bones.size(); ++i) {
        const json& b = bones[i];
        std::string where = concat("bones[", i, "]");
        if (!b.is_object() || !b.contains("name") || !b["name"].is_string()) {
            error = where + ": expected an object with a \"name\"";
            return false;
        }
        BoneData bone;
        bone.name = b["name"].get<std::string>();
        if (out.findBone(bone.name) >= 0) { error = where + ": bone '" + bone.name + "' is listed twice"; return false; }
        std::string parent = b.value("parent", std::string());
        if (!parent.empty()) {
            // Only bones already added can be found, so each parent index is smaller than its
            // child's. This rules out cycles and a bone that is its own parent, and lets bones be
            // built in one pass.
            bone.parent = out.findBone(parent);
            if (bone.parent < 0) { error = where + ": parent '" + parent + "' must be listed before it"; return false; }
        }
        if (b.contains("position") && !readPoint(b["position"], bone.position)) { error = where + ".position: expected [x, y]"; return false; }
        if (b.contains("rotation") && !readFloat(b["rotation"], bone.rotation)) { error = where + ".rotation: expected a number"; return false; }
        if (b.contains("parts")) {
            if (!b["parts"].is_array()) { error = where + ".parts: expected an array of objects"; return false; }
            // Kept as raw JSON and not checked further here; the objects are built from it when
            // the skeleton creates its bones.
            bone.parts = b["parts"];
        }
        out.bones.push_back(std::move(bone));
    }
    // A skeleton without animations is valid and stays in its set-up pose.
    if (!j.contains("animations")) return true;
    const json& anims = j["animations"];
    if (!anims.is_object()) { error = "animations: expected an object of named animations"; return false; }
    for (auto it = anims.begin(); it != anims.end(); ++it) {
        std::string where = "animations." + it.key();
        const json& a = it.value();
        if (!a.is_object()) { error = where + ": expected an object"; return false; }
        Animation anim;
        anim.name = it.key();
        if (a.contains("duration") && (!readFloat(a["duration"], anim.duration) || anim.duration < 0)) {
            error = where + ".duration: expected a number of seconds, 0 or more";
            return false;
        }
        if (a.contains("bones")) {
            if (!a["bones"].is_object()) { error = where + ".bones: expected an object keyed by bone name"; return false; }
            for (auto bt = a["bones"].begin(); bt != a["bones"].end(); ++bt) {
                BoneTimeline tl;
                tl.bone = out.findBone(bt.key());
                if (tl.bone < 0) { error = where + ".bones: no bone named '" + bt.key() + "'"; return false; }
                if (!parseTimeline(bt.value(), where + ".bones." + bt.key(), tl, error)) return false;
                // Keys past the stated duration extend it, since sample would otherwise cut them
                // off: a duration of 1 with a key at 1.5 becomes 1.5. A longer stated duration
                // stays and holds the last key until the end.
                for (auto& k : tl.rotate) anim.duration = std::max(anim.duration, k.time);
                for (auto& k : tl.offset) anim.duration = std::max(anim.duration, k.time);
                anim.timelines.push_back(std::move(tl));
            }
        }
        out.animations.emplace(anim.name, std::move(anim));
    }
    return true;
}

}  // namespace engine
