#include "engine/render/TextRenderer.h"

#include <cmath>

#include "engine/core/Registry.h"

namespace engine {

void TextRenderer::submit(DrawList& list, const RenderContext& context) {
    if (text.empty()) return;
    const Affine2& affine = placement();
    const Vec2 anchor = affine.apply(offset);
    const float size = fontSize * std::fabs(affine.scale.y);
    // Rough extent: no line is wider than one font size per byte.
    const float reach = size * static_cast<float>(text.size()) + box.length();
    if (!context.visible(anchor, reach)) return;
    const int alignment = static_cast<int>(align);
    if (box.x > 0 && box.y > 0) {
        const Vec2 scaled{box.x * std::fabs(affine.scale.x), box.y * std::fabs(affine.scale.y)};
        // The box is centred on the anchor; its top-left corner is the command's origin.
        list.text(DrawSpace::World, sortingOrder, text, anchor + Vec2{-scaled.x * 0.5f, scaled.y * 0.5f}, size, color,
                  alignment, scaled, bold);
    } else {
        list.text(DrawSpace::World, sortingOrder, text, anchor, size, color, alignment, {}, bold);
    }
}

bool TextRenderer::stillBounds(Vec2& min, Vec2& max, bool& empty) const {
    empty = false;  // a text given later is drawn where the anchor is
    const Affine2& affine = placement();
    const Vec2 anchor = affine.apply(offset);
    const float reach = fontSize * std::fabs(affine.scale.y) * static_cast<float>(text.size()) + box.length();
    min = anchor - Vec2(reach, reach);
    max = anchor + Vec2(reach, reach);
    return true;
}

MOTOFLIP_COMPONENT(TextRenderer, FIELD(text), FIELD(fontSize), FIELD(color), FIELD_ENUM(align, "left", "center", "right"),
                   FIELD(bold), FIELD(box), FIELD(offset), FIELD(sortingOrder));

}  // namespace engine
