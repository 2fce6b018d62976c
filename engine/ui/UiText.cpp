/*
 * Scales the font size to window pixels and hands the text, its box and alignment to the draw
 * list, which gets no command when nothing would show.
 */
#include "engine/ui/UiText.h"

#include "engine/core/Registry.h"
#include "engine/render/DrawList.h"

namespace engine {

void UiText::draw(DrawList& list, int order, const UiBox& box, Color tint, float pixelsPerUnit) const {
    Color c = modulate(color, tint);
    float size = fontSize * pixelsPerUnit;
    // The negated comparisons also turn away NaN alphas and sizes.
    if (text.empty() || !(c.a > 0) || !(size > 0) || !box.finite()) return;
    list.text(DrawSpace::Screen, order, text, box.min, size, c, static_cast<int>(align), box.size(), bold);
}

MOTOFLIP_COMPONENT(UiText, FIELD(text), FIELD(fontSize), FIELD(color), FIELD_ENUM(align, "Left", "Center", "Right"),
                   FIELD(bold), FIELD(raycastTarget), OPERATION(setText));

}  // namespace engine
