#include "engine/render/CoveredRows.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

// A triangle's edge, followed from the same end whichever triangle it belongs to (the upper one,
// the left one when level), so that neighbours meet at exactly the same x.
struct Edge {
    Vec2 a, b;
    Edge() = default;
    Edge(Vec2 from, Vec2 to) : a(from), b(to) {
        if (b.y < a.y || (b.y == a.y && b.x < a.x)) std::swap(a, b);
    }
    bool level() const { return a.y == b.y; }
    // Its x on the horizontal line y, which it reaches.
    float xAt(float y) const { return a.x + (b.x - a.x) * ((y - a.y) / (b.y - a.y)); }
};

// The columns [first, last] of a row, as bits of its words.
void fillRow(uint64_t* row, int first, int last) {
    const int w0 = first >> 6, w1 = last >> 6;
    const uint64_t head = ~uint64_t{0} << (first & 63);
    const uint64_t tail = ~uint64_t{0} >> (63 - (last & 63));
    if (w0 == w1) {
        row[w0] |= head & tail;
        return;
    }
    row[w0] |= head;
    for (int w = w0 + 1; w < w1; ++w) row[w] = ~uint64_t{0};
    row[w1] |= tail;
}

}  // namespace

void CoveredRows::reset(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    words_ = (width_ + kBandWidth - 1) / kBandWidth;
    const int lastColumns = width_ - (words_ - 1) * kBandWidth;
    lastMask_ = lastColumns >= 64 ? ~uint64_t{0} : (uint64_t{1} << lastColumns) - 1;
    bits_.assign(static_cast<size_t>(words_) * static_cast<size_t>(height_), 0);
    bandFrom_.assign(static_cast<size_t>(words_), height_);
}

void CoveredRows::add(Vec2 a, Vec2 b, Vec2 c) {
    if (words_ == 0) return;
    const float top = std::min({a.y, b.y, c.y}), bottom = std::max({a.y, b.y, c.y});
    const float left = std::min({a.x, b.x, c.x}), right = std::max({a.x, b.x, c.x});
    if (!(std::isfinite(top) && std::isfinite(bottom) && std::isfinite(left) && std::isfinite(right))) return;
    // Columns whose centres (x + 0.5) may lie inside, and the bands they fall in.
    const float firstColumnAny = std::max(std::ceil(left - 0.5f), 0.0f);
    const float lastColumnAny = std::min(std::ceil(right - 0.5f) - 1.0f, static_cast<float>(width_ - 1));
    if (!(lastColumnAny >= firstColumnAny)) return;
    const int firstBand = static_cast<int>(firstColumnAny) / kBandWidth, lastBand = static_cast<int>(lastColumnAny) / kBandWidth;
    // Rows from the highest run down are covered in every band it touches: nothing to learn there.
    int end = 0;
    for (int w = firstBand; w <= lastBand; ++w) end = std::max(end, bandFrom_[static_cast<size_t>(w)]);
    // Rows whose centres (y + 0.5) lie in [top, bottom).
    const int firstRow = static_cast<int>(std::max(std::ceil(top - 0.5f), 0.0f));
    const int endRow = static_cast<int>(std::min(std::ceil(bottom - 0.5f), static_cast<float>(end)));
    // The edges by height: `longest` spans every row; `upper` ends and `lower` starts at the middle
    // corner. A row through a corner (or along a level edge) takes every edge that reaches it.
    Vec2 p[3] = {a, b, c};
    if (p[1].y < p[0].y) std::swap(p[0], p[1]);
    if (p[2].y < p[1].y) std::swap(p[1], p[2]);
    if (p[1].y < p[0].y) std::swap(p[0], p[1]);
    const Edge longest(p[0], p[2]), upper(p[0], p[1]), lower(p[1], p[2]);
    const float middle = p[1].y;
    const float lastColumnInRow = static_cast<float>(width_ - 1);
    for (int r = firstRow; r < endRow; ++r) {
        const float y = static_cast<float>(r) + 0.5f;
        float lo, hi;
        if (y != middle && !longest.level()) {
            // Strictly inside the triangle's height, apart from its middle corner: two edges.
            const Edge& side = y < middle ? upper : lower;
            const float x0 = longest.xAt(y), x1 = side.xAt(y);
            // Chained from the infinities, as below: an x that is not a number is passed over.
            lo = std::min(std::min(INFINITY, x0), x1);
            hi = std::max(std::max(-INFINITY, x0), x1);
        } else {
            lo = INFINITY;
            hi = -INFINITY;
            for (const Edge* e : {&longest, &upper, &lower}) {
                if (y < e->a.y || y > e->b.y) continue;
                const float x = e->level() ? e->a.x : e->xAt(y);
                lo = std::min(lo, x);
                hi = std::max(hi, e->level() ? e->b.x : x);
            }
        }
        const float firstColumn = std::max(std::ceil(lo - 0.5f), 0.0f);
        const float lastColumn = std::min(std::ceil(hi - 0.5f) - 1.0f, lastColumnInRow);
        if (!(lastColumn >= firstColumn)) continue;
        fillRow(bits_.data() + static_cast<size_t>(r) * static_cast<size_t>(words_), static_cast<int>(firstColumn),
                static_cast<int>(lastColumn));
    }
    for (int w = firstBand; w <= lastBand; ++w) grow(w);
}

void CoveredRows::grow(int band) {
    int& from = bandFrom_[static_cast<size_t>(band)];
    const uint64_t full = band == words_ - 1 ? lastMask_ : ~uint64_t{0};
    const uint64_t* word = bits_.data() + band;
    while (from > 0 && (word[static_cast<size_t>(from - 1) * static_cast<size_t>(words_)] & full) == full) --from;
}

int CoveredRows::from(int band) {
    return band >= 0 && band < words_ ? bandFrom_[static_cast<size_t>(band)] : height_;
}

int CoveredRows::from() {
    if (words_ == 0) return 0;
    int from = 0;
    for (int w : bandFrom_) from = std::max(from, w);
    return from;
}

}  // namespace engine
