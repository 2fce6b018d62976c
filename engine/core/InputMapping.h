#pragma once
// The parts of turning platform input into InputEvents that hold state: which pointer id a
// finger has, and when a gamepad axis counts as a pressed key. SDL-free, so tests can drive them.
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/InputEvents.h"

namespace engine {

// Fingers get pointer ids 1, 2, 3... : each new finger takes the lowest id not held by another
// finger, and keeps it until it lifts (the mouse is pointer 0).
class FingerIds {
public:
    int press(int64_t finger);                    // the finger's id (its existing one if already down)
    std::optional<int> find(int64_t finger) const;  // nothing for a finger we never saw go down
    std::optional<int> lift(int64_t finger);      // the id it had; frees it
    size_t held() const { return ids_.size(); }

private:
    std::map<int64_t, int> ids_;
};

// A gamepad axis as one or two keys ("Pad:LeftX-" / "Pad:LeftX+", or a trigger's one key). A key
// goes down past half way and up below a third, so a stick resting near the edge does not chatter.
class AxisKeys {
public:
    static constexpr int kPress = 16384, kRelease = 10923;  // of SDL's 32767
    // Appends KeyDown/KeyUp events for the new value. `negative` may be null (triggers).
    void update(int pad, int axis, int value, const char* negative, const char* positive, std::vector<InputEvent>& out);
    // A pad went away: every key it held comes up.
    void release(int pad, std::vector<InputEvent>& out);

private:
    struct Held {
        const char* name;
        bool down;
    };
    std::map<std::pair<int, int>, Held> keys_;  // (pad, axis * 2 + direction)
};

}  // namespace engine
