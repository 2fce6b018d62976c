/*
 * Turns finger numbers and axis readings into small pointer ids and key events. Both classes
 * remember state between calls, so a finger keeps its id until it lifts and an axis gives an event
 * only when a key changes state.
 */
#include "engine/core/InputMapping.h"

#include <set>

namespace engine {

int FingerIds::press(int64_t finger) {
    if (auto it = ids_.find(finger); it != ids_.end()) return it->second;
    std::set<int> taken;
    for (const auto& [f, held] : ids_) taken.insert(held);
    // Gaps are filled first: with 1 and 3 held, the new finger gets 2.
    int id = 1;
    while (taken.count(id)) ++id;
    ids_[finger] = id;
    return id;
}

std::optional<int> FingerIds::find(int64_t finger) const {
    auto it = ids_.find(finger);
    if (it == ids_.end()) return std::nullopt;
    return it->second;
}

std::optional<int> FingerIds::lift(int64_t finger) {
    auto it = ids_.find(finger);
    if (it == ids_.end()) return std::nullopt;
    int id = it->second;
    ids_.erase(it);
    return id;
}

void AxisKeys::update(int pad, int axis, int value, const char* negative, const char* positive,
                      std::vector<InputEvent>& out) {
    for (int direction = 0; direction < 2; ++direction) {
        const char* name = direction ? positive : negative;
        if (!name) continue;
        const int along = direction ? value : -value;
        Held& held = keys_.try_emplace({pad, axis * 2 + direction}, Held{name, false}).first->second;
        // Between the two thresholds the key keeps its state: readings of 17000, 12000 and 10000
        // give down, no event, up.
        const bool down = held.down ? along > kRelease : along > kPress;
        if (down == held.down) continue;
        held.down = down;
        InputEvent e;
        e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        e.key = name;
        out.push_back(std::move(e));
    }
}

void AxisKeys::release(int pad, std::vector<InputEvent>& out) {
    for (auto it = keys_.begin(); it != keys_.end();) {
        if (it->first.first != pad) {
            ++it;
            continue;
        }
        if (it->second.down) {
            InputEvent e;
            e.type = InputEvent::Type::KeyUp;
            e.key = it->second.name;
            out.push_back(std::move(e));
        }
        // Forgotten as well as released, so a pad returning under the same number starts with its
        // keys up.
        it = keys_.erase(it);
    }
}

}  // namespace engine
