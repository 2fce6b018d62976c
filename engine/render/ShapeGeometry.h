#pragma once
// The triangles of one shape in its object's space, before colour: each vertex says which of the
// shape's colours it takes, so that a shape fading out keeps its triangles. Built once for every
// distinct outline and shared by every shape that has it (the same tree, tuft or spoke is drawn
// hundreds of times in a level), for the whole run.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class ShapeRenderer;

struct ShapeGeometry {
    enum Slot : uint8_t { Fill = 0, Top = 1, Outline = 2 };  // color, colorTop, outlineColor
    std::vector<Vec2> positions;
    std::vector<uint8_t> slots;
    std::vector<uint32_t> indices;  // triangles, into positions
    Vec2 min, max;                  // bounds of the positions (empty when there are none)
    Vec2 centre;                    // of the bounds
    float halfDiagonal = 0;         // of the bounds: with centre, a circle around every position
    uint8_t onlySlot = Fill;        // the slot of every vertex, or kMixed
    static constexpr uint8_t kMixed = 0xff;
    bool badPolygon = false;        // a polygon whose points enclose no area: nothing to draw
    std::vector<Vec2> points;       // the shape's points it was made from (kinds drawn from points)
    bool empty() const { return indices.empty(); }
};

// Rim segments of the shape's round parts for `pixelsPerUnit` world pixels at `scale`: what its
// triangles depend on besides its own fields (0 for a shape without round parts).
int roundSegments(const ShapeRenderer& shape, float pixelsPerUnit, float scale);

// The geometry of the shape as its fields stand, with `segments` from roundSegments. Shared; the
// same fields always give the same object while it is in use.
std::shared_ptr<const ShapeGeometry> shapeGeometry(const ShapeRenderer& shape, int segments);

// Distinct geometries kept (for tests and the statistics).
size_t shapeGeometryCount();

}  // namespace engine
