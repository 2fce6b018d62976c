/*
 * Plane geometry on lists of points: cleaning an outline, its signed area, its convex hull, and
 * cutting a simple polygon into convex pieces. Nothing is kept between calls, and the Into forms
 * fill a vector the caller owns, so its storage can be reused. The turn tests take
 * counter-clockwise as positive. decomposeConvex joins most of it together: it cleans the outline,
 * turns it counter-clockwise, refuses crossing edges, cuts triangles, then merges them back into
 * larger convex pieces.
 */
#include "engine/physics/PolygonGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine::geometry {
namespace {

// Twice the signed area of triangle o, a, b: positive when b lies left of the line from o to a,
// zero when the three are in line.
float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Scale-aware tolerance for "on the line": relative to the lengths involved.
bool collinear(Vec2 a, Vec2 b, Vec2 c) {
    // The cross product is both lengths times the sine of the turn at b, so the limit is a sine of
    // about 1e-6 whatever the size of the shape.
    float len = (b - a).length() * (c - b).length();
    return std::fabs(cross(a, b, c)) <= 1e-6f * std::max(len, 1e-12f);
}

// p strictly inside or on the triangle abc (counter-clockwise).
bool inTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

// Strict on both sides: segments that merely touch, or overlap along one line, do not count as
// crossing.
bool segmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    float d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

bool selfIntersecting(const std::vector<Vec2>& p) {
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            if (j == i + 1 || (i == 0 && j == n - 1)) continue;  // neighbours share a point
            if (segmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return true;
        }
    return false;
}

using Piece = std::vector<int>;  // indices into the outline, counter-clockwise

// The small negative allowance lets corners that are straight but for rounding pass.
bool pieceConvex(const Piece& piece, const std::vector<Vec2>& pts) {
    const size_t n = piece.size();
    for (size_t i = 0; i < n; ++i)
        if (cross(pts[static_cast<size_t>(piece[i])], pts[static_cast<size_t>(piece[(i + 1) % n])],
                  pts[static_cast<size_t>(piece[(i + 2) % n])]) < -1e-7f)
            return false;
    return true;
}

// Merges b into a across their shared edge; false when they share none.
bool mergeAcross(const Piece& a, const Piece& b, Piece& merged) {
    for (size_t i = 0; i < a.size(); ++i) {
        // Both pieces run counter-clockwise, so a shared edge is u to v in one and v to u in the
        // other. {0,1,2} and {0,2,3} share 2-0 and give {0,1,2,3}.
        int u = a[i], v = a[(i + 1) % a.size()];
        for (size_t j = 0; j < b.size(); ++j) {
            if (b[j] != v || b[(j + 1) % b.size()] != u) continue;
            merged.clear();
            for (size_t k = 0; k <= i; ++k) merged.push_back(a[k]);          // ... u
            for (size_t k = 2; k < b.size(); ++k) merged.push_back(b[(j + k) % b.size()]);  // b's far side
            for (size_t k = i + 1; k < a.size(); ++k) merged.push_back(a[k]);  // v ...
            return true;
        }
    }
    return false;
}

}  // namespace

float signedArea(const std::vector<Vec2>& p) {
    // Summed in double, since large products of nearly equal size cancel here.
    double area = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) {
        const Vec2 a = p[i], b = p[(i + 1) % n];
        area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return static_cast<float>(area * 0.5);
}

std::vector<Vec2> simplified(const std::vector<Vec2>& points, float tolerance, bool closed) {
    std::vector<Vec2> out;
    simplifiedInto(points, tolerance, closed, out);
    return out;
}

// `out` must be a different vector from `points`, as it is cleared first.
void simplifiedInto(const std::vector<Vec2>& points, float tolerance, bool closed, std::vector<Vec2>& out) {
    out.clear();
    out.reserve(points.size());
    for (Vec2 p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        // Measured from the last point kept, not the last one read: at tolerance 0.1, x = 0, 0.06,
        // 0.12 keeps 0 and 0.12.
        if (!out.empty() && (p - out.back()).length() < tolerance) continue;
        out.push_back(p);
    }
    if (closed && out.size() > 1 && (out.front() - out.back()).length() < tolerance) out.pop_back();
    // Drop points on the line through their neighbours (the ends of an open chain stay).
    bool changed = true;
    while (changed && out.size() >= 3) {
        changed = false;
        const size_t n = out.size();
        for (size_t i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i) {
            const Vec2 a = out[(i + n - 1) % n], b = out[i], c = out[(i + 1) % n];
            // The dot product keeps the tip of a spike, where the path doubles back along its own
            // line.
            if (collinear(a, b, c) && (b - a).dot(c - b) > 0) {
                out.erase(out.begin() + static_cast<long>(i));
                changed = true;
                // The neighbours have changed, so the scan starts over; each round removes one
                // point, which ends the loop.
                break;
            }
        }
    }
}

std::vector<Vec2> convexHull(std::vector<Vec2> pts) {
    std::vector<Vec2> hull;
    convexHullInto(pts, hull);
    return hull;
}

// Monotone chain, counter-clockwise from the leftmost point. Sorts `pts` and removes its
// duplicates in place. Points on an edge are dropped, so points all in line leave just the two
// ends.
void convexHullInto(std::vector<Vec2>& pts, std::vector<Vec2>& hull) {
    std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    if (pts.size() < 3) {
        hull.assign(pts.begin(), pts.end());
        return;
    }
    hull.assign(pts.size() * 2, Vec2{});
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {  // lower
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // The limit t keeps the upper chain from popping the last point of the lower one.
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {  // upper
        while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
        hull[k++] = pts[i - 1];
    }
    // The upper chain ends on the starting point again; that repeat is cut off.
    hull.resize(k - 1);
}

// Expects counter-clockwise order and accepts straight corners. It looks at turns only, so
// decomposeConvex rules out crossing edges before asking.
bool isConvex(const std::vector<Vec2>& p) {
    if (p.size() < 3) return false;
    for (size_t i = 0, n = p.size(); i < n; ++i)
        if (cross(p[i], p[(i + 1) % n], p[(i + 2) % n]) < 0) return false;
    return true;
}

// Appends to `out` without clearing it; on false nothing has been added.
bool decomposeConvex(const std::vector<Vec2>& polygon, int maxVertices, std::vector<std::vector<Vec2>>& out) {
    std::vector<Vec2> pts = simplified(polygon, 1e-5f, true);
    if (pts.size() < 3 || maxVertices < 3 || std::fabs(signedArea(pts)) < 1e-9f) return false;
    // The ear test, the merge and isConvex all rely on counter-clockwise order.
    if (signedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
    if (selfIntersecting(pts)) return false;

    std::vector<Piece> pieces;
    if (isConvex(pts)) {
        // A convex outline: a fan of triangles, merged back below.
        for (int i = 1; i + 1 < static_cast<int>(pts.size()); ++i) pieces.push_back({0, i, i + 1});
    } else {
        std::vector<int> ring(pts.size());
        for (size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<int>(i);
        size_t guard = ring.size() * ring.size() + 8;
        while (ring.size() > 3 && guard-- > 0) {
            bool clipped = false;
            for (size_t i = 0, n = ring.size(); i < n; ++i) {
                int ia = ring[(i + n - 1) % n], ib = ring[i], ic = ring[(i + 1) % n];
                Vec2 a = pts[static_cast<size_t>(ia)], b = pts[static_cast<size_t>(ib)], c = pts[static_cast<size_t>(ic)];
                if (cross(a, b, c) <= 0) continue;  // a reflex corner is no ear
                bool empty = true;
                for (int j : ring) {
                    if (j == ia || j == ib || j == ic) continue;
                    // A point on the triangle's edge blocks the ear too. In the L (0,0), (2,0),
                    // (2,1), (1,1), (1,2), (0,2), the corner (0,0) is passed over because (1,1)
                    // lies on its cut.
                    if (inTriangle(pts[static_cast<size_t>(j)], a, b, c)) { empty = false; break; }
                }
                if (!empty) continue;
                pieces.push_back({ia, ib, ic});
                ring.erase(ring.begin() + static_cast<long>(i));
                clipped = true;
                break;
            }
            if (!clipped) return false;
        }
        if (ring.size() != 3) return false;
        pieces.push_back(ring);
    }

    // Hertel-Mehlhorn: remove diagonals while the union stays convex and small enough.
    Piece merged;
    for (bool again = true; again;) {
        again = false;
        for (size_t i = 0; i < pieces.size() && !again; ++i)
            for (size_t j = i + 1; j < pieces.size() && !again; ++j) {
                // The two shared corners count once. With maxVertices 4, a pentagon's fan gives a
                // quad (3+3-2 = 4) and a triangle, as 4+3-2 = 5 is too many.
                if (static_cast<int>(pieces[i].size() + pieces[j].size()) - 2 > maxVertices) continue;
                if (!mergeAcross(pieces[i], pieces[j], merged) || !pieceConvex(merged, pts)) continue;
                pieces[i] = merged;
                pieces.erase(pieces.begin() + static_cast<long>(j));
                again = true;
            }
    }
    for (const Piece& piece : pieces) {
        std::vector<Vec2> poly;
        for (int i : piece) poly.push_back(pts[static_cast<size_t>(i)]);
        // Merging can leave corners in a straight line, so each piece is cleaned again.
        out.push_back(simplified(poly, 1e-5f, true));
    }
    return true;
}

}  // namespace engine::geometry
