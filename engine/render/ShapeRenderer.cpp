#include "engine/render/ShapeRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/render/Tessellate.h"

namespace engine {
namespace {

// Scratch shared by every shape: building a frame allocates nothing once these have grown.
std::vector<Vec2>& scratch() {
    thread_local std::vector<Vec2> points;
    return points;
}

bool isBox(ShapeRenderer::Kind k) {
    using K = ShapeRenderer::Kind;
    return k == K::Rect || k == K::RoundedRect || k == K::Gradient;
}

bool isFilled(ShapeRenderer::Kind k) {
    using K = ShapeRenderer::Kind;
    return k != K::LineStrip && k != K::Outline;
}

}  // namespace

float ShapeRenderer::localRadius() const {
    float r = 0;
    if (kind == Kind::Circle) {
        r = radius;
    } else if (isBox(kind)) {
        const Vec2 low{-pivot.x * size.x, -pivot.y * size.y}, high = low + size;
        for (Vec2 corner : {low, high, Vec2{low.x, high.y}, Vec2{high.x, low.y}}) r = std::max(r, corner.length());
    } else {
        for (const Vec2& p : points) r = std::max(r, p.length());
    }
    float stroke = isFilled(kind) ? outlineWidth : width;
    return r + std::max(stroke, 0.0f) * 0.5f;
}

void ShapeRenderer::place(std::vector<Vec2>& pts) const {
    if (angle != 0)
        for (Vec2& p : pts) p = offset + p.rotated(angle);
    else
        for (Vec2& p : pts) p += offset;
}

// The shape's outline in local units (offset and angle applied), for fills and outlines alike.
void ShapeRenderer::buildRim(const RenderContext& context, float scale, std::vector<Vec2>& rim) const {
    const Vec2 low{-pivot.x * size.x, -pivot.y * size.y};
    switch (kind) {
    case Kind::Circle: {
        int n = segments > 0 ? segments : DrawList::circleSegments(radius * context.pixelsPerUnit() * scale);
        tess::circlePoints({}, radius, n, rim);
        break;
    }
    case Kind::RoundedRect: {
        int n = segments > 0 ? segments : DrawList::circleSegments(radius * context.pixelsPerUnit() * scale);
        tess::roundedRectPoints(low, low + size, radius, std::max(n / 4, 2), rim);
        break;
    }
    case Kind::Rect:
    case Kind::Gradient:
        tess::roundedRectPoints(low, low + size, 0, 0, rim);
        break;
    default:
        rim = points;
        break;
    }
    place(rim);
}

void ShapeRenderer::submit(DrawList& list, const RenderContext& context) {
    constexpr DrawSpace W = DrawSpace::World;
    const Color top = kind == Kind::Gradient ? colorTop : color;
    if (fillView && (kind == Kind::Rect || kind == Kind::Gradient)) {
        list.verticalGradient(W, sortingOrder, context.viewMin, context.viewMax, color, top);
        return;
    }
    const Affine2 affine = worldAffine(*this);
    const float scale = affine.maxScale();
    if (!context.visible(affine.apply(offset), localRadius() * scale)) return;
    list.setTransform(affine);

    std::vector<Vec2>& rim = scratch();
    const bool turned = angle != 0;
    const Vec2 low = offset - Vec2{pivot.x * size.x, pivot.y * size.y};
    switch (kind) {
    case Kind::Polygon:
        if (points != triangulatedPoints_) {
            triangulatedPoints_ = points;
            tess::triangulate(points, triangulation_);
            if (triangulation_.empty())
                log::error("ShapeRenderer on '", object().name, "': polygon needs three or more points enclosing an area (",
                           points.size(), " given); drawing nothing");
        }
        buildRim(context, scale, rim);
        list.polygonIndexed(W, sortingOrder, rim, triangulation_, color);
        break;
    case Kind::LineStrip:
    case Kind::Outline:
        buildRim(context, scale, rim);
        list.lineStrip(W, sortingOrder, rim, width, color, kind == Kind::Outline);
        break;
    case Kind::Circle:
        list.circle(W, sortingOrder, offset, radius, color, segments);
        break;
    case Kind::Rect:
        if (turned) {
            buildRim(context, scale, rim);
            list.polygon(W, sortingOrder, rim, color);
        } else {
            list.rect(W, sortingOrder, low, low + size, color);
        }
        break;
    case Kind::RoundedRect:
        if (turned || segments > 0) {
            buildRim(context, scale, rim);
            list.polygon(W, sortingOrder, rim, color);
        } else {
            list.roundedRect(W, sortingOrder, low, low + size, radius, color);
        }
        break;
    case Kind::Gradient: {
        buildRim(context, scale, rim);  // bottom-left, bottom-right, top-right, top-left
        if (rim.size() != 4) break;
        const DrawVertex v[4] = {{rim[0], color, {}}, {rim[1], color, {}}, {rim[2], top, {}}, {rim[3], top, {}}};
        const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
        list.triangles(W, sortingOrder, v, 4, idx, 6);
        break;
    }
    }
    if (outlineWidth > 0 && isFilled(kind)) {
        buildRim(context, scale, rim);
        list.outline(W, sortingOrder, rim, outlineWidth, outlineColor);
    }
}

MOTOFLIP_COMPONENT(ShapeRenderer,
                   FIELD_ENUM(kind, "polygon", "circle", "roundedRect", "rect", "lineStrip", "gradient", "outline"),
                   FIELD(points), FIELD(size), FIELD(pivot), FIELD(radius), FIELD(width), FIELD(offset), FIELD(angle),
                   FIELD(color), FIELD(colorTop), FIELD(outlineWidth), FIELD(outlineColor), FIELD(segments),
                   FIELD(sortingOrder), FIELD(fillView));

}  // namespace engine
