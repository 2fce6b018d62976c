#pragma once
// One filled or stroked shape, drawn in the world through its object's transform. An object
// that needs several shapes (a bike: wheels, frame, rider) carries several ShapeRenderers, or
// children with their own; consecutive shapes of the same sorting order share one draw call.
//
// Content fields (local units, before the object's position, rotation and scale):
//   kind          "polygon" | "circle" | "roundedRect" | "rect" | "lineStrip" | "gradient" | "outline"
//   points        polygon / lineStrip / outline: the outline points (polygon: simple, any winding)
//   size, pivot   rect / roundedRect / gradient: the box size and which point of it sits at `offset`
//                 (pivot [0.5, 0.5] centres the box; [0.5, 0] stands it on `offset`)
//   radius        circle radius; corner radius of roundedRect
//   width         lineStrip / outline stroke width
//   offset, angle where the shape sits on its object and how it is turned (degrees, counter-clockwise)
//   color         fill or stroke colour; gradient: the bottom colour
//   colorTop      gradient: the top colour
//   outlineWidth, outlineColor   a stroke around a filled shape (0: none), drawn over the fill
//   segments      circle and rounded corners: segments of a whole circle (0: enough for the size on screen)
//   sortingOrder  lower draws first; equal orders keep the order in which objects were enabled
//   fillView      rect / gradient: cover the whole camera view instead (a sky)
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeGeometry.h"

namespace engine {

class ShapeRenderer final : public Renderer {
public:
    enum class Kind { Polygon, Circle, RoundedRect, Rect, LineStrip, Gradient, Outline };

    Kind kind = Kind::Rect;
    std::vector<Vec2> points;
    Vec2 size{1, 1};
    Vec2 pivot{0.5f, 0.5f};
    float radius = 0.5f;
    float width = 0.1f;
    Vec2 offset;
    float angle = 0;
    Color color;
    Color colorTop;
    float outlineWidth = 0;
    Color outlineColor = Color::hex(0x1a1a1a);
    int segments = 0;
    int sortingOrder = 0;
    bool fillView = false;

    ~ShapeRenderer() override;
    void submit(DrawList& list, const RenderContext& context) override;
    int drawOrder() const override { return sortingOrder; }

    // The triangles of the shape as its fields stand now, in its object's space, for round parts
    // of `segments` (see roundSegments). Kept between frames and shared between equal shapes.
    const ShapeGeometry& geometry(int segments);

private:
    // How far from `offset` (its object's space) any of its triangles can lie, worked out from
    // the fields alone; negative for the kinds drawn from points.
    float reach() const;

    std::shared_ptr<const ShapeGeometry> geometry_;
    int geometrySegments_ = -1;
    // The fields the kept geometry was made from; any change makes it again.
    struct Made {
        Kind kind;
        Vec2 size, pivot, offset;
        float radius, width, angle, outlineWidth;
        int segments;
        bool fill, outline;
        bool operator==(const Made&) const = default;
    };
    Made made_{};
    // Radii in pixels [segmentsFrom_, segmentsTo_) that take segmentsValue_ rim segments, for
    // the segments field as it was then.
    float segmentsFrom_ = 0, segmentsTo_ = 0;
    int segmentsField_ = 0;
    int segmentsValue_ = 0;
};

}  // namespace engine
