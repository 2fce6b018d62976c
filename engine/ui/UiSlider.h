#pragma once
// A value between minValue and maxValue, dragged left to right with a pointer (or set by the game,
// e.g. a loading bar). `fill` stretches from the left edge to the value; `handle` sits at the value.
// Without a fill object the slider draws its own fill in fillColor.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

class DrawList;

class UiSlider : public Component {
public:
    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    bool interactable = true;
    Ref<Object> fill;    // an object with a UiRect below the slider
    Ref<Object> handle;  // likewise
    Color fillColor{0.3f, 0.75f, 0.35f, 1};
    // Called with the new value when it changes (an operation taking a number gets the value
    // unless the binding gives its own argument).
    std::vector<Binding> onValueChanged;
    std::function<void(float)> valueChanged;

    float getValue() const;  // clamped to the range
    float normalizedValue() const;
    void setValue(float v);  // clamps; tells the listeners when it changed
    void setValueWithoutNotify(float v);
    void setNormalizedValue(float t) { setValue(lerp(minValue, maxValue, t)); }

    // Places fill and handle for the current value (the layout pass calls it before their rects).
    void placeParts() const;
    void drawDefaultFill(DrawList& list, int order, const UiBox& box, Color tint) const;

    void onDisable() override;  // a drag in progress ends

private:
    float clamped(float v) const;
};

}  // namespace engine
