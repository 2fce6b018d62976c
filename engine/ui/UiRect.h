#pragma once
// Rect layout of an interface element inside its parent's rect: anchors, pivot, anchored position
// and size delta, in canvas units (y up, origin at the bottom-left of the parent rect).
//   anchors together (min == max): a fixed-size box placed relative to that point of the parent;
//   anchors apart: the box stretches with the parent, sizeDelta is what it adds to the anchor span.
// The object's transform adds to this: its local position offsets the box (canvas units, so move
// tweens work on interface elements; keep it at 0 otherwise) and its local scale scales the box and
// everything below it about the pivot. Rotation is not applied to interface elements.
// An object below a canvas without a UiRect fills its parent's rect.
#include "engine/core/Component.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

class UiRect : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};

    // This element's box in its parent's frame.
    UiBox layout(const UiBox& parent) const;
    // Where the pivot lands in the parent's frame.
    Vec2 pivotPoint(const UiBox& parent) const;

    // Fill the parent exactly.
    void stretch() { anchorMin = {0, 0}; anchorMax = {1, 1}; sizeDelta = {}; anchoredPosition = {}; }
};

}  // namespace engine
