/*
 * Shows a preview of the ridden skin each time the popup is enabled; btGet removes that preview
 * and hides the popup.
 */
#include "game/menus/ViewNewBike.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/menus/MenuActions.h"
#include "game/save/Data.h"
#include "game/save/SkinIndex.h"

namespace game {

void ViewNewBike::onEnable() {
    const auto skin = skinIndexFromText(Data::nameBike());
    // A name that gives no index falls back to skin 0.
    const int shown = skin ? *skin : 0;
    if (shown < static_cast<int>(listBikeView.size()))
        menu::showPreview(oldBikeView, listBikeView[static_cast<size_t>(shown)], viewPos.get());
}

void ViewNewBike::btGet() {
    if (engine::Object* old = oldBikeView.get()) engine::destroy(old);
    oldBikeView.reset();
    object().setActive(false);
}

MOTOFLIP_COMPONENT(ViewNewBike, FIELD(listBikeView), FIELD(viewPos), OPERATION(btGet));

}  // namespace game
