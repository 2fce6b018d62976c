// No offers until the popups exist.
#include "game/session/OfferHooks.h"

#define MOTOFLIP_WEAK __attribute__((weak))

namespace game::offers {

MOTOFLIP_WEAK bool showNewSkin(int) { return false; }
MOTOFLIP_WEAK bool showTrySkin() { return false; }

}  // namespace game::offers
