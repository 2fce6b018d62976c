#pragma once
// A pressable control. A pointer (or a key through `action`) presses it and holds it until it
// lets go: onDown on the first press, onUp when the last holder lets go, onClick when a holder
// lets go over the button. A finger that slides off, or a button that is hidden or made not
// interactable while held, lets go without a click, so held driving controls never stick.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"

namespace engine {

class UiButton : public Component {
public:
    std::vector<Binding> onClick;
    std::vector<Binding> onDown;
    std::vector<Binding> onUp;
    // C++ hooks, after the bindings of the same moment. Capture Refs, not raw pointers.
    std::function<void()> clicked;
    std::function<void()> pressed;
    std::function<void()> released;

    // Named action whose keys press this button like a finger ("gas", "pause", ...); empty: none.
    std::string action;

    // Looks: the held button's own image is tinted and the button with its children drawn scaled
    // about its centre; a not-interactable button with its children is dimmed.
    Color pressedTint{0.78f, 0.78f, 0.78f, 1};
    float pressedScale = 0.94f;
    Color disabledTint{0.55f, 0.55f, 0.55f, 0.6f};

    bool interactable() const { return interactable_; }
    // Turning it off lets go of every holder (onUp, no click).
    void setInteractable(bool on);

    // Held by at least one pointer, key or script.
    bool isHeld() const;

    void onDisable() override;

private:
    bool interactable_ = true;
};

}  // namespace engine
