#include "engine/ui/UiImage.h"

#include <algorithm>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/render/DrawList.h"

namespace engine {

namespace {

Color mixColor(Color a, Color b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

// Outline of a rounded box in window pixels (y down): clockwise on screen, from the bottom-right corner.
std::vector<Vec2> roundedPath(const UiBox& b, float radius) {
    radius = std::clamp(radius, 0.0f, std::min(b.width(), b.height()) * 0.5f);
    std::vector<Vec2> points;
    if (radius <= 0.5f) return {b.max, {b.min.x, b.max.y}, b.min, {b.max.x, b.min.y}};
    int steps = std::clamp(static_cast<int>(radius / 3), 3, 12);
    // Angles grow clockwise on screen: bottom-right, bottom-left, top-left, top-right.
    const Vec2 centres[4] = {{b.max.x - radius, b.max.y - radius}, {b.min.x + radius, b.max.y - radius},
                             {b.min.x + radius, b.min.y + radius}, {b.max.x - radius, b.min.y + radius}};
    points.reserve(4 * (steps + 1));
    for (int corner = 0; corner < 4; ++corner)
        for (int i = 0; i <= steps; ++i) {
            float a = (90.0f * corner + 90.0f * i / steps) * kDeg2Rad;
            points.push_back({centres[corner].x + std::cos(a) * radius, centres[corner].y + std::sin(a) * radius});
        }
    return points;
}

void gradientFan(DrawList& list, int order, const UiBox& b, float radius, Color bottom, Color top) {
    std::vector<Vec2> path = roundedPath(b, radius);
    std::vector<DrawVertex> vertices;
    std::vector<uint32_t> indices;
    vertices.reserve(path.size() + 1);
    float h = std::max(b.height(), 1e-6f);
    auto colourAt = [&](float y) { return mixColor(top, bottom, (y - b.min.y) / h); };  // y down: min is the top
    vertices.push_back({b.centre(), colourAt(b.centre().y), {}});
    for (Vec2 p : path) vertices.push_back({p, colourAt(p.y), {}});
    uint32_t n = static_cast<uint32_t>(path.size());
    for (uint32_t i = 0; i < n; ++i) {
        indices.push_back(0);
        indices.push_back(1 + i);
        indices.push_back(1 + (i + 1) % n);
    }
    list.triangles(DrawSpace::Screen, order, vertices.data(), vertices.size(), indices.data(), indices.size());
}

}  // namespace

void UiImage::draw(DrawList& list, int order, const UiBox& box, Color tint, float pixelsPerUnit) const {
    if (!box.finite() || box.width() <= 0 || box.height() <= 0) return;
    float radius = std::max(cornerRadius, 0.0f) * pixelsPerUnit;
    Color fill = modulate(color, tint);
    if (!image.empty()) {
        if (fill.a > 0) list.image(DrawSpace::Screen, order, image, box.min, box.max, fill);
    } else if (gradient) {
        Color top = modulate(topColor, tint);
        if (fill.a > 0 || top.a > 0) gradientFan(list, order, box, radius, fill, top);
    } else if (fill.a > 0) {
        if (radius > 0.5f) list.roundedRect(DrawSpace::Screen, order, box.min, box.max, radius, fill);
        else list.rect(DrawSpace::Screen, order, box.min, box.max, fill);
    }
    float width = outlineWidth * pixelsPerUnit;
    Color line = modulate(outlineColor, tint);
    if (width > 0 && line.a > 0) {
        // Centred on a box inset by half the width, so the line stays inside the rect.
        UiBox inner{box.min + Vec2{width, width} * 0.5f, box.max - Vec2{width, width} * 0.5f};
        if (inner.width() > 0 && inner.height() > 0)
            list.outline(DrawSpace::Screen, order, roundedPath(inner, std::max(radius - width * 0.5f, 0.0f)), width, line);
    }
}

MOTOFLIP_COMPONENT(UiImage, FIELD(color), FIELD(image), FIELD(cornerRadius), FIELD(outlineWidth), FIELD(outlineColor),
                   FIELD(gradient), FIELD(topColor), FIELD(raycastTarget), OPERATION(setImage));

}  // namespace engine
