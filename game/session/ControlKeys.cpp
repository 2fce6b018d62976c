#include "game/session/ControlKeys.h"

namespace game {

const std::vector<engine::ActionMap::Entry>& controlKeys() {
    // "confirm" comes before "gas" so that Pad:A goes to a panel's confirm button when one is shown.
    static const std::vector<engine::ActionMap::Entry> table = {
        {"confirm", {"Return", "Space", "Pad:A"}},
        {"gas", {"Up", "W", "Pad:RightTrigger", "Pad:A"}},
        {"brake", {"Down", "S", "Pad:LeftTrigger", "Pad:B"}},
        {"ccw", {"Left", "A", "Pad:DPadLeft", "Pad:LeftX-"}},
        {"cw", {"Right", "D", "Pad:DPadRight", "Pad:LeftX+"}},
        {"pause", {"Escape", "P", "Pad:Start"}},
        // Walking the menus and popups (UiModule::navigation): these come first only while a
        // focus scope is shown, so the same keys still drive on the track.
        {"ui_up", {"Up", "W", "Pad:DPadUp", "Pad:LeftY-"}},
        {"ui_down", {"Down", "S", "Pad:DPadDown", "Pad:LeftY+"}},
        {"ui_left", {"Left", "A", "Pad:DPadLeft", "Pad:LeftX-"}},
        {"ui_right", {"Right", "D", "Pad:DPadRight", "Pad:LeftX+"}},
        {"ui_submit", {"Return", "Space", "Pad:A"}},
        {"ui_cancel", {"Escape", "Backspace", "Pad:B"}},
    };
    return table;
}

}  // namespace game
