/*
 * Computes an element's box from its parent's by interpolating the anchors, adding sizeDelta to
 * their span and hanging the result on the pivot.
 */
#include "engine/ui/UiRect.h"

#include "engine/core/Registry.h"

namespace engine {

namespace {
Vec2 mix(Vec2 a, Vec2 b, Vec2 t) { return {lerp(a.x, b.x, t.x), lerp(a.y, b.y, t.y)}; }
}  // namespace

Vec2 UiRect::pivotPoint(const UiBox& parent) const {
    Vec2 lo = mix(parent.min, parent.max, anchorMin);
    Vec2 hi = mix(parent.min, parent.max, anchorMax);
    return mix(lo, hi, pivot) + anchoredPosition;
}

UiBox UiRect::layout(const UiBox& parent) const {
    Vec2 lo = mix(parent.min, parent.max, anchorMin);
    Vec2 hi = mix(parent.min, parent.max, anchorMax);
    Vec2 size = hi - lo + sizeDelta;
    Vec2 at = mix(lo, hi, pivot) + anchoredPosition;
    // For a parent from 0 to 200 and the default fields, the pivot lands at 100 and the box runs
    // from 50 to 150.
    Vec2 min{at.x - size.x * pivot.x, at.y - size.y * pivot.y};
    return {min, min + size};
}

MOTOFLIP_COMPONENT(UiRect, FIELD(anchorMin), FIELD(anchorMax), FIELD(pivot), FIELD(anchoredPosition), FIELD(sizeDelta));

}  // namespace engine
