#include "engine/render/CoveredRows.h"

#include <algorithm>
#include <cmath>
#include <bit>
#include <utility>

namespace engine {
namespace {

bool lowerBottom(const auto& a, const auto& b) { return a.bottom < b.bottom; }

// The x range of a triangle on the horizontal line y (empty: lo > hi). Each edge is followed from
// the same end whichever triangle it belongs to, so neighbours meet at exactly the same x.
void spanAt(const Vec2 (&p)[3], float y, float& lo, float& hi) {
    lo = INFINITY;
    hi = -INFINITY;
    for (int i = 0; i < 3; ++i) {
        Vec2 a = p[i], b = p[(i + 1) % 3];
        if (b.y < a.y || (b.y == a.y && b.x < a.x)) std::swap(a, b);
        if (y < a.y || y > b.y) continue;
        const float x = a.y == b.y ? a.x : a.x + (b.x - a.x) * ((y - a.y) / (b.y - a.y));
        lo = std::min(lo, x);
        hi = std::max(hi, a.y == b.y ? b.x : x);
    }
}

}  // namespace

void CoveredRows::reset(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    words_ = (width_ + 63) / 64;
    from_ = width_ > 0 ? height_ : 0;
    row_.assign(static_cast<size_t>(words_), 0);
    missing_ = width_;
    crossing_.clear();
    above_.clear();
}

void CoveredRows::add(Vec2 a, Vec2 b, Vec2 c) {
    if (from_ <= 0) return;
    Triangle t{{a, b, c}, std::min({a.y, b.y, c.y}), std::max({a.y, b.y, c.y})};
    if (!(t.bottom >= t.top)) return;  // not a number
    const float y = candidateCentre();
    if (t.top > y) return;  // only over rows already covered
    if (t.bottom < y) {
        above_.push_back(t);
        std::push_heap(above_.begin(), above_.end(), lowerBottom<Triangle, Triangle>);
        return;
    }
    crossing_.push_back(t);
    cover(t);
}

int CoveredRows::from() {
    while (from_ > 0 && candidateFull()) {
        --from_;
        std::fill(row_.begin(), row_.end(), 0);
        missing_ = width_;
        if (from_ == 0) break;
        const float y = candidateCentre();
        // Triangles that end above the new row leave; those that reach down to it join.
        std::erase_if(crossing_, [y](const Triangle& t) { return t.top > y; });
        while (!above_.empty() && above_.front().bottom >= y) {
            std::pop_heap(above_.begin(), above_.end(), lowerBottom<Triangle, Triangle>);
            if (above_.back().top <= y) crossing_.push_back(above_.back());
            above_.pop_back();
        }
        // Once the row is full the rest cannot change it; they still cross it.
        for (size_t i = 0; i < crossing_.size() && missing_ > 0; ++i) cover(crossing_[i]);
    }
    return from_;
}

void CoveredRows::cover(const Triangle& t) {
    const float y = candidateCentre();
    // As the rasteriser fills: a centre on a top or left edge is inside, on a bottom or right
    // edge outside (the neighbour across that edge has it).
    if (y >= t.bottom) return;
    float lo, hi;
    spanAt(t.p, y, lo, hi);
    // Columns whose centres (x + 0.5) lie in [lo, hi).
    const float firstColumn = std::max(std::ceil(lo - 0.5f), 0.0f);
    const float lastColumn = std::min(std::ceil(hi - 0.5f) - 1.0f, static_cast<float>(width_ - 1));
    if (!(lastColumn >= firstColumn)) return;
    const int first = static_cast<int>(firstColumn), last = static_cast<int>(lastColumn);
    for (int w = first / 64; w <= last / 64; ++w) {
        const int from = std::max(first, w * 64) - w * 64, to = std::min(last, w * 64 + 63) - w * 64;
        const uint64_t upTo = to == 63 ? ~uint64_t{0} : (uint64_t{1} << (to + 1)) - 1;
        uint64_t& word = row_[static_cast<size_t>(w)];
        const uint64_t added = upTo & ~((uint64_t{1} << from) - 1) & ~word;
        word |= added;
        missing_ -= std::popcount(added);
    }
}

}  // namespace engine
