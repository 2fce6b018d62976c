#pragma once
// Platform input in the engine's own terms: the window turns SDL events into these, the
// interface consumes them, the headless runner can synthesise them.
#include <string>

#include "engine/core/Math.h"

namespace engine {

struct InputEvent {
    enum class Type { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Quit, Resize, FocusLost } type = Type::PointerDown;
    int pointerId = 0;  // mouse 0; fingers 1 + SDL finger index
    Vec2 position;      // drawable pixels, origin top-left, y down
    // Keys by name: "Up", "Down", "Left", "Right", "W", "A", "S", "D", "Escape", "P", "Return",
    // "Space", "F11"; gamepad buttons as "Pad:A", "Pad:B", "Pad:Start", "Pad:DPadUp", ...;
    // gamepad triggers/stick as "Pad:RightTrigger", "Pad:LeftTrigger", "Pad:LeftX-", "Pad:LeftX+".
    std::string key;
    bool repeat = false;
    int width = 0, height = 0;  // Resize: the new drawable size in pixels
};

}  // namespace engine
