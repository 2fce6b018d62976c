/*
 * Registers UiMask, a component without data or code of its own.
 */
#include "engine/ui/UiMask.h"

#include "engine/core/Registry.h"

namespace engine {

MOTOFLIP_COMPONENT(UiMask);

}  // namespace engine
