#include "engine/render/ShapeRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/SpareBuffers.h"

namespace engine {

// Effects come and go all ride long: their points' room goes to the next shape made.
ShapeRenderer::~ShapeRenderer() { SpareBuffers<Vec2>::local().giveBack(points); }

const ShapeGeometry& ShapeRenderer::geometry(int segments) {
    const Made now{kind, size, pivot, offset, radius, width, angle, outlineWidth, this->segments,
                   kind == Kind::Gradient || color.a > 0, outlineColor.a > 0};
    // The kept geometry holds the points it was made from (none for kinds that do not use them).
    const bool fromPoints = kind == Kind::Polygon || kind == Kind::LineStrip || kind == Kind::Outline;
    if (!geometry_ || segments != geometrySegments_ || !(now == made_) || (fromPoints && points != geometry_->points)) {
        const bool wasBad = geometry_ && geometry_->badPolygon && geometry_->points == points;
        geometry_ = shapeGeometry(*this, segments);
        geometrySegments_ = segments;
        made_ = now;
        if (geometry_->badPolygon && !wasBad)
            log::error("ShapeRenderer on '", object().name, "': polygon needs three or more points enclosing an area (",
                       points.size(), " given); drawing nothing");
    }
    return *geometry_;
}

// The box's farthest corner (a rounded one lies inside it) or the radius, and a stroke's miters,
// which are cut at twice its width.
float ShapeRenderer::reach() const {
    float r = 0;
    switch (kind) {
    case Kind::Circle: r = std::fabs(radius); break;
    case Kind::Rect:
    case Kind::RoundedRect:
    case Kind::Gradient: {
        const float x = std::fmax(std::fabs(pivot.x * size.x), std::fabs((1 - pivot.x) * size.x));
        const float y = std::fmax(std::fabs(pivot.y * size.y), std::fabs((1 - pivot.y) * size.y));
        r = std::sqrt(x * x + y * y);
        break;
    }
    default: return -1;
    }
    return r + 2 * std::fabs(outlineWidth);
}

namespace {
// The list's room and the shared geometry never overlap: said so, the loop stays one loop.
void fillVertices(DrawVertex* __restrict out, const Vec2* __restrict positions, size_t n, const Affine2 drawn,
                  const Color color) {
    for (size_t i = 0; i < n; ++i) {
        out[i].position = drawn.apply(positions[i]);
        out[i].color = color;
        out[i].uv = {};
    }
}
void fillVertices(DrawVertex* __restrict out, const Vec2* __restrict positions, const uint8_t* __restrict slots, size_t n,
                  const Affine2 drawn, const Color (&colors)[3]) {
    for (size_t i = 0; i < n; ++i) {
        out[i].position = drawn.apply(positions[i]);
        out[i].color = colors[slots[i]];
        out[i].uv = {};
    }
}
}  // namespace

void ShapeRenderer::submit(DrawList& list, const RenderContext& context) {
    constexpr DrawSpace W = DrawSpace::World;
    if (fillView && (kind == Kind::Rect || kind == Kind::Gradient)) {
        list.verticalGradient(W, sortingOrder, context.viewMin, context.viewMax, color,
                              kind == Kind::Gradient ? colorTop : color);
        return;
    }
    // Faded out (a puff at the end of its life): nothing to place or test. Polygons go on, so
    // that one that encloses nothing is still reported.
    if (kind != Kind::Gradient && kind != Kind::Polygon && !(color.a > 0) && !(outlineWidth > 0 && outlineColor.a > 0))
        return;
    const Affine2& affine = placement();
    const float scale = affine.maxScale();
    // Far from the view (a puff of another part of the level), a shape whose fields bound it is
    // passed before its triangles are looked up. The circle holds the one tested below: its
    // centre lies within sqrt(2) reach of `offset` and its radius is at most sqrt(2) reach.
    if (const float r = reach(); r >= 0) {
        const float bound = r * 2.8285f * 1.01f * scale + 1.0f;
        if (std::isfinite(bound) && !context.visible(affine.apply(offset), bound)) return;
    }
    int segments = 0;
    if (kind == Kind::Circle || kind == Kind::RoundedRect) {
        // As roundSegments works it out; a shape that grows or shrinks (a puff) keeps its count
        // over a range of sizes.
        const float pixels = radius * context.pixelsPerUnit() * scale;
        if (!(pixels >= segmentsFrom_ && pixels < segmentsTo_) || this->segments != segmentsField_) {
            segmentsField_ = this->segments;
            if (this->segments > 0) {
                segmentsValue_ = this->segments;
                segmentsFrom_ = -INFINITY;
                segmentsTo_ = INFINITY;
            } else {
                segmentsValue_ = DrawList::circleSegments(pixels, segmentsFrom_, segmentsTo_);
                if (!(segmentsFrom_ < segmentsTo_)) {
                    segmentsFrom_ = pixels;
                    segmentsTo_ = std::nextafter(pixels, INFINITY);
                }
            }
        }
        segments = segmentsValue_;
    }
    const ShapeGeometry& g = geometry(segments);
    if (g.empty()) return;
    // The bounds of the triangles, turned and scaled with the object, must touch the view.
    if (!context.visible(affine.apply(g.centre), g.halfDiagonal * scale)) return;
    const size_t n = g.positions.size();
    const Affine2 drawn = list.drawnTransform(W, affine);
    DrawVertex* out = list.addTriangles(W, sortingOrder, n, g.indices.data(), g.indices.size());
    const Vec2* positions = g.positions.data();
    if (g.onlySlot == ShapeGeometry::Fill) {
        // Most shapes are one colour: no look-up per vertex.
        fillVertices(out, positions, n, drawn, color);
        return;
    }
    const Color colors[3] = {color, kind == Kind::Gradient ? colorTop : color, outlineColor};
    fillVertices(out, positions, g.slots.data(), n, drawn, colors);
}

MOTOFLIP_COMPONENT(ShapeRenderer,
                   FIELD_ENUM(kind, "polygon", "circle", "roundedRect", "rect", "lineStrip", "gradient", "outline"),
                   FIELD(points), FIELD(size), FIELD(pivot), FIELD(radius), FIELD(width), FIELD(offset), FIELD(angle),
                   FIELD(color), FIELD(colorTop), FIELD(outlineWidth), FIELD(outlineColor), FIELD(segments),
                   FIELD(sortingOrder), FIELD(fillView));

}  // namespace engine
