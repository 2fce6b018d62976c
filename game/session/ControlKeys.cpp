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
    };
    return table;
}

}  // namespace game
