#include "engine/render/SpriteRenderer.h"

#include "engine/core/Registry.h"

namespace engine {

void SpriteRenderer::submit(DrawList& list, const RenderContext& context) {
    if (image.empty()) return;
    Affine2 affine = placement();
    Vec2 low = offset - Vec2{pivot.x * size.x, pivot.y * size.y}, high = low + size;
    const Vec2 centre = (low + high) * 0.5f;
    if (!context.visible(affine.apply(centre), size.length() * 0.5f * affine.maxScale())) return;
    if (flipX) {
        // Mirror the local quad and the transform's x: the quad lands where it was, image reversed.
        affine.scale.x = -affine.scale.x;
        float lowX = -high.x, highX = -low.x;
        low.x = lowX;
        high.x = highX;
    }
    list.setTransform(affine);
    list.image(DrawSpace::World, sortingOrder, image, low, high, tint);
}

// The quad's circle, as submit() tests it; an image that is still to be named counts as drawn.
bool SpriteRenderer::stillBounds(Vec2& min, Vec2& max, bool& empty) const {
    const Affine2& affine = placement();
    const Vec2 low = offset - Vec2{pivot.x * size.x, pivot.y * size.y};
    const Vec2 centre = affine.apply(low + size * 0.5f);
    const float radius = size.length() * 0.5f * affine.maxScale();
    min = centre - Vec2(radius, radius);
    max = centre + Vec2(radius, radius);
    empty = false;
    return true;
}

MOTOFLIP_COMPONENT(SpriteRenderer, FIELD(image), FIELD(size), FIELD(pivot), FIELD(offset), FIELD(tint), FIELD(flipX),
                   FIELD(sortingOrder));

}  // namespace engine
