#include "engine/render/CoveredRows.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

// A triangle's edges, each followed from the same end whichever triangle it belongs to (the upper
// one, the left one when level), so that neighbours meet at exactly the same x.
struct Edges {
    Vec2 a[3], b[3];
    explicit Edges(const Vec2 (&p)[3]) {
        for (int i = 0; i < 3; ++i) {
            a[i] = p[i];
            b[i] = p[(i + 1) % 3];
            if (b[i].y < a[i].y || (b[i].y == a[i].y && b[i].x < a[i].x)) std::swap(a[i], b[i]);
        }
    }
    // The x range on the horizontal line y (empty: lo > hi).
    void spanAt(float y, float& lo, float& hi) const {
        lo = INFINITY;
        hi = -INFINITY;
        for (int i = 0; i < 3; ++i) {
            if (y < a[i].y || y > b[i].y) continue;
            const float x = a[i].y == b[i].y ? a[i].x : a[i].x + (b[i].x - a[i].x) * ((y - a[i].y) / (b[i].y - a[i].y));
            lo = std::min(lo, x);
            hi = std::max(hi, a[i].y == b[i].y ? b[i].x : x);
        }
    }
};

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
    const Vec2 p[3] = {a, b, c};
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
    const Edges edges(p);
    for (int r = firstRow; r < endRow; ++r) {
        const float y = static_cast<float>(r) + 0.5f;
        float lo, hi;
        edges.spanAt(y, lo, hi);
        const float firstColumn = std::max(std::ceil(lo - 0.5f), 0.0f);
        const float lastColumn = std::min(std::ceil(hi - 0.5f) - 1.0f, static_cast<float>(width_ - 1));
        if (!(lastColumn >= firstColumn)) continue;
        const int first = static_cast<int>(firstColumn), last = static_cast<int>(lastColumn);
        uint64_t* row = bits_.data() + static_cast<size_t>(r) * static_cast<size_t>(words_);
        for (int w = first / 64; w <= last / 64; ++w) {
            const int from = std::max(first, w * 64) - w * 64, to = std::min(last, w * 64 + 63) - w * 64;
            const uint64_t upTo = to == 63 ? ~uint64_t{0} : (uint64_t{1} << (to + 1)) - 1;
            row[w] |= upTo & ~((uint64_t{1} << from) - 1);
        }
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
