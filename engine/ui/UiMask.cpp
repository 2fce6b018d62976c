#include "engine/ui/UiMask.h"

#include "engine/core/Registry.h"

namespace mf {

MOTOFLIP_COMPONENT(UiMask);

}  // namespace mf
