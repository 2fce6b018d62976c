#include "engine/render/Tessellate.h"

#include <algorithm>
#include <cmath>

namespace engine::tess {
namespace {

constexpr float kEpsilon = 1e-9f;

float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Inside or on the edge of the counter-clockwise triangle abc.
bool inTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return cross(b - a, p - a) >= 0 && cross(c - b, p - b) >= 0 && cross(a - c, p - c) >= 0;
}

}  // namespace

void circlePoints(Vec2 centre, float radius, int segments, std::vector<Vec2>& out) {
    out.clear();
    if (segments < 3) segments = 3;
    out.reserve(static_cast<size_t>(segments));
    // Turning the rim vector step by step: exact enough for these counts, one sine in all.
    const float step = 2 * kPi / static_cast<float>(segments), c = std::cos(step), s = std::sin(step);
    Vec2 rim{radius, 0};
    for (int i = 0; i < segments; ++i) {
        out.push_back(centre + rim);
        rim = {rim.x * c - rim.y * s, rim.x * s + rim.y * c};
    }
}

void roundedRectPoints(Vec2 min, Vec2 max, float radius, int segmentsPerCorner, std::vector<Vec2>& out) {
    out.clear();
    float halfShort = std::min(max.x - min.x, max.y - min.y) * 0.5f;
    radius = std::clamp(radius, 0.0f, std::max(halfShort, 0.0f));
    if (radius <= 0 || segmentsPerCorner < 1) {
        out.insert(out.end(), {min, {max.x, min.y}, max, {min.x, max.y}});
        return;
    }
    // Corner centres counter-clockwise from bottom-right, each sweeping a quarter turn.
    const Vec2 centres[4] = {{max.x - radius, min.y + radius},
                             {max.x - radius, max.y - radius},
                             {min.x + radius, max.y - radius},
                             {min.x + radius, min.y + radius}};
    const float startAngles[4] = {-kPi / 2, 0, kPi / 2, kPi};
    const float step = (kPi / 2) / static_cast<float>(segmentsPerCorner), c = std::cos(step), s = std::sin(step);
    out.reserve(static_cast<size_t>(4 * (segmentsPerCorner + 1)));
    for (int corner = 0; corner < 4; ++corner) {
        Vec2 rim{radius * std::cos(startAngles[corner]), radius * std::sin(startAngles[corner])};
        for (int i = 0; i <= segmentsPerCorner; ++i) {
            out.push_back(centres[corner] + rim);
            rim = {rim.x * c - rim.y * s, rim.x * s + rim.y * c};
        }
    }
}

void roundedRectIndices(size_t rimPoints, std::vector<uint32_t>& out) {
    out.clear();
    const uint32_t n = static_cast<uint32_t>(rimPoints);
    if (n < 12 || n % 4 != 0) {
        for (uint32_t i = 1; i + 1 < n; ++i) out.insert(out.end(), {0u, i, i + 1});
        return;
    }
    const uint32_t perCorner = n / 4;  // points of each arc, its two ends included
    auto first = [&](uint32_t corner) { return corner * perCorner; };
    auto last = [&](uint32_t corner) { return corner * perCorner + perCorner - 1; };
    out.reserve((n - 2) * 3);
    // Between the arcs: the middle, then the two sides.
    out.insert(out.end(), {last(3), first(0), last(1), last(3), last(1), first(2)});
    out.insert(out.end(), {first(0), last(0), first(1), first(0), first(1), last(1)});
    out.insert(out.end(), {first(2), last(2), first(3), first(2), first(3), last(3)});
    for (uint32_t corner = 0; corner < 4; ++corner)
        for (uint32_t i = first(corner) + 1; i < last(corner); ++i) out.insert(out.end(), {first(corner), i, i + 1});
}

void convexRingIndices(size_t count, std::vector<uint32_t>& out) {
    out.clear();
    if (count < 3) return;
    out.reserve((count - 2) * 3);
    thread_local std::vector<uint32_t> ring;
    ring.resize(count);
    for (size_t i = 0; i < count; ++i) ring[i] = static_cast<uint32_t>(i);
    size_t m = count;
    while (m > 3) {
        size_t kept = 0, j = 0;
        for (; j + 2 < m; j += 2) {
            out.insert(out.end(), {ring[j], ring[j + 1], ring[j + 2]});
            ring[kept++] = ring[j];
        }
        for (; j < m; ++j) ring[kept++] = ring[j];
        m = kept;
    }
    out.insert(out.end(), {ring[0], ring[1], ring[2]});
}

float signedArea(const std::vector<Vec2>& p) {
    double area = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) {
        const Vec2& a = p[i];
        const Vec2& b = p[(i + 1) % n];
        area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return static_cast<float>(area * 0.5);
}

bool isConvex(const std::vector<Vec2>& p) {
    const size_t n = p.size();
    if (n < 3) return false;
    int sign = 0;
    for (size_t i = 0; i < n; ++i) {
        float c = cross(p[(i + 1) % n] - p[i], p[(i + 2) % n] - p[(i + 1) % n]);
        if (std::fabs(c) <= kEpsilon) continue;
        int s = c > 0 ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return sign != 0;
}

void triangulate(const std::vector<Vec2>& p, std::vector<uint32_t>& out) {
    out.clear();
    const size_t n = p.size();
    if (n < 3) return;
    const float area = signedArea(p);
    if (std::fabs(area) <= kEpsilon) return;
    // Ear clipping over a linked ring, walked counter-clockwise whatever the input winding, the
    // ear with the shortest new edge first: a software rasteriser pays for every tile a triangle
    // touches, and long slivers across the shape touch many (a fan or the first ear found makes them).
    const bool ccw = area > 0;
    std::vector<uint32_t> prev(n), next(n);
    for (size_t i = 0; i < n; ++i) {
        uint32_t forward = static_cast<uint32_t>((i + 1) % n), back = static_cast<uint32_t>((i + n - 1) % n);
        next[i] = ccw ? forward : back;
        prev[i] = ccw ? back : forward;
    }
    const bool convex = isConvex(p);
    auto turn = [&](uint32_t v) { return cross(p[v] - p[prev[v]], p[next[v]] - p[v]); };
    auto isEar = [&](uint32_t v) {
        if (turn(v) <= kEpsilon) return false;
        if (convex) return true;
        const uint32_t a = prev[v], c = next[v];
        // Only reflex vertices can lie inside a convex corner's triangle.
        for (uint32_t w = next[c]; w != a; w = next[w]) {
            if (turn(w) > kEpsilon) continue;
            const Vec2 q = p[w];
            if (q == p[a] || q == p[v] || q == p[c]) continue;
            if (inTriangle(q, p[a], p[v], p[c])) return false;
        }
        return true;
    };
    auto edge = [&](uint32_t v) {
        const Vec2 d = p[next[v]] - p[prev[v]];
        const float l = d.dot(d);
        return l >= 0 ? l : INFINITY;  // not a number: last
    };
    // A heap of (length of the edge clipping would add, vertex), shortest on top; an entry whose
    // length is no longer its vertex's is stale. A vertex found not to be an ear is tried again
    // when a neighbour goes, or once the heap runs dry after other clips may have freed it.
    using Entry = std::pair<float, uint32_t>;
    const auto longer = [](const Entry& x, const Entry& y) { return x.first > y.first || (x.first == y.first && x.second > y.second); };
    std::vector<Entry> heap;
    heap.reserve(n * 2);
    std::vector<float> length(n);
    std::vector<char> removed(n, 0);
    auto refill = [&] {
        heap.clear();
        for (uint32_t i = 0; i < n; ++i)
            if (!removed[i]) heap.push_back({length[i] = edge(i), i});
        std::make_heap(heap.begin(), heap.end(), longer);
    };
    size_t remaining = n;
    auto clip = [&](uint32_t v) {
        out.insert(out.end(), {prev[v], v, next[v]});
        next[prev[v]] = next[v];
        prev[next[v]] = prev[v];
        removed[v] = 1;
        --remaining;
        for (uint32_t w : {prev[v], next[v]}) {
            heap.push_back({length[w] = edge(w), w});
            std::push_heap(heap.begin(), heap.end(), longer);
        }
    };
    out.reserve((n - 2) * 3);
    refill();
    bool clippedSinceRefill = false;
    while (remaining > 3) {
        if (heap.empty()) {
            // Not one ear among them all: the outline crosses itself; clip anyway so the loop ends.
            if (!clippedSinceRefill) {
                uint32_t v = 0;
                while (removed[v]) ++v;
                clip(v);
            }
            refill();
            clippedSinceRefill = false;
            continue;
        }
        std::pop_heap(heap.begin(), heap.end(), longer);
        const Entry e = heap.back();
        heap.pop_back();
        const uint32_t v = e.second;
        if (removed[v] || e.first != length[v]) continue;
        length[v] = -1;  // tried: no entry of it is current until a neighbour goes
        if (isEar(v)) {
            clip(v);
            clippedSinceRefill = true;
        }
    }
    uint32_t v = 0;
    while (removed[v]) ++v;
    out.insert(out.end(), {prev[v], v, next[v]});
}

void stroke(const std::vector<Vec2>& input, float width, bool closed, std::vector<Vec2>& outPoints,
            std::vector<uint32_t>& outIndices) {
    outPoints.clear();
    outIndices.clear();
    if (!(width > 0)) return;
    thread_local std::vector<Vec2> pts;
    pts.clear();
    auto apart = [](Vec2 a, Vec2 b) { return (a - b).dot(a - b) > 1e-12f; };
    for (const Vec2& q : input)
        if (pts.empty() || apart(q, pts.back())) pts.push_back(q);
    if (closed && pts.size() > 2 && !apart(pts.front(), pts.back())) pts.pop_back();
    const size_t n = pts.size();
    if (n < 2) return;
    if (n == 2) closed = false;

    const float half = width * 0.5f;
    // A miter longer than this many half widths is cut short (a spike at a hairpin turn).
    constexpr float kMiterLimit = 4.0f;
    // Unit normal (left of travel) of each segment, segment i running from point i to i + 1.
    thread_local std::vector<Vec2> normals;
    const size_t segmentCount = closed ? n : n - 1;
    normals.resize(segmentCount);
    for (size_t i = 0; i < segmentCount; ++i) {
        const Vec2 d = (pts[(i + 1) % n] - pts[i]).normalized();
        normals[i] = {-d.y, d.x};
    }
    outPoints.resize(n * 2);
    for (size_t i = 0; i < n; ++i) {
        const bool hasPrev = closed || i > 0, hasNext = closed || i + 1 < n;
        Vec2 miter;
        float length = half;
        if (hasPrev && hasNext) {
            const Vec2 n0 = normals[(i + segmentCount - 1) % segmentCount], n1 = normals[i % segmentCount];
            miter = (n0 + n1).normalized();
            if (miter.x == 0 && miter.y == 0) miter = n1;  // a full reversal
            length = half / std::max(miter.dot(n1), 1.0f / kMiterLimit);
        } else {
            miter = hasPrev ? normals[i - 1] : normals[i];
        }
        outPoints[2 * i] = pts[i] + miter * length;
        outPoints[2 * i + 1] = pts[i] - miter * length;
    }
    outIndices.resize(segmentCount * 6);
    uint32_t* out = outIndices.data();
    for (size_t s = 0; s < segmentCount; ++s, out += 6) {
        const uint32_t l0 = static_cast<uint32_t>(2 * s), r0 = l0 + 1;
        const uint32_t l1 = static_cast<uint32_t>(2 * ((s + 1) % n)), r1 = l1 + 1;
        out[0] = l0, out[1] = r0, out[2] = r1, out[3] = l0, out[4] = r1, out[5] = l1;
    }
}

}  // namespace engine::tess
