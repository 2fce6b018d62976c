#pragma once
// The game's controls and their keys and gamepad inputs: the action names that the interface's
// buttons and the input scripts use.
#include <vector>

#include "engine/ui/ActionMap.h"

namespace game {

const std::vector<engine::ActionMap::Entry>& controlKeys();

}  // namespace game
