#pragma once
// The rows at the bottom of the screen that opaque triangles cover whole, across the whole width
// and in each band of 64 columns. The window feeds it the frame's opaque triangles from the last
// drawn back, so that each command learns which rows something drawn after it paints over anyway:
// a level's ground and nearer hills hide most of the sky and of the far layers, and those pixels
// need not be drawn at all. Bands let a ragged skyline hide what lies behind each part of it.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class CoveredRows {
public:
    static constexpr int kBandWidth = 64;

    void reset(int width, int height);
    // A triangle in window pixels (y down). A pixel counts as covered when the rasteriser would
    // fill it: its centre inside, or on a top or left edge, so triangles sharing an edge leave
    // no gap between them.
    void add(Vec2 a, Vec2 b, Vec2 c);
    // First row of the run of covered rows that reaches the bottom; the height when there is none.
    int from();
    // The same within the columns [band * kBandWidth, + kBandWidth) (the last band may be narrower).
    int from(int band);
    int bands() const { return words_; }

private:
    void grow(int band);  // moves the band's run up over the rows now full

    int width_ = 0, height_ = 0, words_ = 0;
    uint64_t lastMask_ = 0;            // the columns of the last band that exist
    std::vector<uint64_t> bits_;       // one bit per pixel, a row of words after another
    std::vector<int> bandFrom_;        // per band: first row of its covered run
};

}  // namespace engine
