#pragma once
// Plane geometry behind the polygon colliders: Box2D takes convex pieces of at most eight
// vertices, so a longer or concave outline is cut into such pieces here.
#include <vector>

#include "engine/core/Math.h"

namespace engine::geometry {

// The signed area, positive when the points run counter-clockwise.
float signedArea(const std::vector<Vec2>& points);

// Drops points closer than `tolerance` to the one before them (and the last to the first when
// `closed`), and points that lie on the straight line through their neighbours.
std::vector<Vec2> simplified(const std::vector<Vec2>& points, float tolerance, bool closed);
// The same into `out` (not `points`), which keeps its room.
void simplifiedInto(const std::vector<Vec2>& points, float tolerance, bool closed, std::vector<Vec2>& out);

// Counter-clockwise convex hull, without collinear points.
std::vector<Vec2> convexHull(std::vector<Vec2> points);
// The same into `hull`; `points` are sorted and their duplicates dropped on the way.
void convexHullInto(std::vector<Vec2>& points, std::vector<Vec2>& hull);

bool isConvex(const std::vector<Vec2>& counterClockwise);

// Cuts a simple polygon (either winding) into counter-clockwise convex pieces of at most
// `maxVertices` vertices (ear clipping, then merging the triangles back while they stay
// convex). False, with `out` untouched, when the outline is not a simple polygon (it crosses
// itself) or has fewer than three usable points.
bool decomposeConvex(const std::vector<Vec2>& polygon, int maxVertices, std::vector<std::vector<Vec2>>& out);

}  // namespace engine::geometry
