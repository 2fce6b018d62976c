/*
 * Passes a button's state changes to the world's UiModule, which knows who holds it; the button
 * itself stores only whether it is interactable.
 */
#include "engine/ui/UiButton.h"

#include "engine/core/World.h"
#include "engine/ui/UiModule.h"

namespace engine {

void UiButton::setInteractable(bool on) {
    if (interactable_ == on) return;
    // Set before letGo, so whatever runs from there already sees the button as not interactable.
    interactable_ = on;
    if (!on)
        if (auto* ui = world().findModule<UiModule>()) ui->letGo(*this);
}

bool UiButton::isHeld() const {
    auto* ui = world().findModule<UiModule>();
    // Without a UiModule nothing can hold the button.
    return ui && ui->isHeld(*this);
}

void UiButton::onDisable() {
    auto* ui = world().findModule<UiModule>();
    if (!ui) return;
    // Hidden: its holders let go (onUp). Destroyed (a scene ending): no handlers run any more.
    if (object().isDestroyed()) ui->forget(*this);
    else ui->letGo(*this);
}

MOTOFLIP_COMPONENT(UiButton, FIELD(onClick), FIELD(onDown), FIELD(onUp), FIELD(action),
                   PROPERTY(interactable, bool, interactable, setInteractable), FIELD(pressedTint), FIELD(pressedScale),
                   FIELD(disabledTint));

}  // namespace engine
