/*
 * Registers the scope's two button references as content fields; lastFocused is left out.
 */
#include "engine/ui/UiFocusScope.h"

#include "engine/core/Registry.h"

namespace engine {

MOTOFLIP_COMPONENT(UiFocusScope, FIELD(first), FIELD(cancel));

}  // namespace engine
