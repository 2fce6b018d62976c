#pragma once
// Clips the drawing and the pointer input of everything below it to its own rect (scrolling
// pages of a list, for instance). The object's own image still draws as usual.
#include "engine/core/Component.h"

namespace engine {

class UiMask : public Component {};

}  // namespace engine
