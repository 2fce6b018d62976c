#pragma once
// A skeleton's bones and its named animations, as read from a content file.
//
// File format (assets/<path>.json):
//   { "bones": [ { "name": "hip", "parent": "",    "position": [0, 0.2], "rotation": 0,
//                  "parts": [ <content object>, ... ] },          // drawn parts, built under the bone
//                { "name": "torso", "parent": "hip", "position": [0, 0.3], "rotation": 10 } ],
//     "animations": {
//       "bases": { "duration": 1.0,
//                  "bones": { "torso": { "rotate": [[0, 0], [0.5, 5], [1, 0]],       // [time, degrees]
//                                        "offset": [[0, [0, 0]], [1, [0, 0.05]]] } } } } }
// Keyed values are added to the bone's set-up pose. Bones are listed parents first.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace engine {

struct BoneData {
    std::string name;
    int parent = -1;  // index into SkeletonData::bones, -1 for a root bone
    Vec2 position;
    float rotation = 0;
    nlohmann::json parts = nlohmann::json::array();  // content objects drawn on this bone
};

struct RotateKey { float time = 0; float degrees = 0; };
struct OffsetKey { float time = 0; Vec2 offset; };

struct BoneTimeline {
    int bone = -1;
    std::vector<RotateKey> rotate;  // sorted by time
    std::vector<OffsetKey> offset;  // sorted by time
};

struct Animation {
    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> timelines;
    // Keyed pose at time t (clamped to [0, duration]); bones without keys keep their values.
    // `keyed`, when given, gets 1 for every bone this animation keys.
    void sample(float t, std::vector<float>& rotationDelta, std::vector<Vec2>& offsetDelta,
                std::vector<char>* keyed = nullptr) const;
};

struct SkeletonData {
    std::vector<BoneData> bones;
    std::map<std::string, Animation, std::less<>> animations;

    int findBone(std::string_view name) const;
    const Animation* findAnimation(std::string_view name) const;

    // Parses the format above. False with the place of the first fault in `error`.
    static bool parse(const nlohmann::json& j, SkeletonData& out, std::string& error);
};

}  // namespace engine
