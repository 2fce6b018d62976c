#pragma once
// Geometry behind the draw list's shapes: outlines of round shapes, polygon triangulation and
// line strokes. Pure functions over points, so renderers can cache what is costly.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine::tess {

// Rim of a circle, counter-clockwise from angle 0: `segments` points (no repeat of the first).
void circlePoints(Vec2 centre, float radius, int segments, std::vector<Vec2>& out);
// Rim of a rectangle with rounded corners, counter-clockwise (in y-up terms). The radius is
// clamped to half the shorter side; radius 0 gives the four corners.
void roundedRectPoints(Vec2 min, Vec2 max, float radius, int segmentsPerCorner, std::vector<Vec2>& out);
// Triangles covering the rim of roundedRectPoints (four corners of equal arcs, in order): a
// rectangle through the middle, one down each side and a small fan in each corner. A fan from one
// rim point would cover the same pixels with long slivers across the whole shape, and a software
// rasteriser pays for every tile a triangle touches. Other counts of points get a fan.
void roundedRectIndices(size_t rimPoints, std::vector<uint32_t>& out);

// Triangles covering a convex ring of `count` points in order (a circle's rim): every other
// point cut off, round after round, so that most triangles are small ones at the rim instead of
// a fan of slivers from one point or the centre.
void convexRingIndices(size_t count, std::vector<uint32_t>& out);

// Signed area (positive when counter-clockwise with y up).
float signedArea(const std::vector<Vec2>& points);
bool isConvex(const std::vector<Vec2>& points);
// Triangles covering a simple polygon (either winding), as indices into `points`. Convex
// polygons become a fan; others are ear-clipped. Degenerate input (fewer than three points, no
// area) yields nothing; a self-intersecting outline still yields triangles, never a hang.
void triangulate(const std::vector<Vec2>& points, std::vector<uint32_t>& out);

// A band `width` wide centred on the polyline, with mitred joins (limited at sharp turns).
// Two vertices per point (left then right of the direction of travel); indices into `outPoints`.
// Repeated points are skipped; a closed strip also joins the last point to the first.
void stroke(const std::vector<Vec2>& points, float width, bool closed, std::vector<Vec2>& outPoints,
            std::vector<uint32_t>& outIndices);

}  // namespace engine::tess
