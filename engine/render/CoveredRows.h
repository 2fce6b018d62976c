#pragma once
// The rows at the bottom of the screen that opaque triangles cover whole. The window feeds it the
// frame's opaque triangles from the last drawn back, so that each command learns which rows
// something drawn after it paints over anyway: a level's ground and nearer hills hide most of
// the sky and of the far layers, and those pixels need not be drawn at all.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class CoveredRows {
public:
    void reset(int width, int height);
    // A triangle in window pixels (y down). A pixel counts as covered when the rasteriser would
    // fill it: its centre inside, or on a top or left edge, so triangles sharing an edge leave
    // no gap between them.
    void add(Vec2 a, Vec2 b, Vec2 c);
    // First row of the run of covered rows that reaches the bottom; the height when there is none.
    int from();

private:
    struct Triangle {
        Vec2 p[3];
        float top, bottom;
    };
    float candidateCentre() const { return static_cast<float>(from_ - 1) + 0.5f; }
    void cover(const Triangle& t);  // into the row above the covered run
    bool candidateFull() const { return missing_ == 0; }

    int width_ = 0, height_ = 0, words_ = 0;
    int from_ = 0;
    std::vector<uint64_t> row_;        // columns covered in the row above the covered run
    int missing_ = 0;                  // columns of that row not covered yet
    std::vector<Triangle> crossing_;   // triangles that reach that row
    std::vector<Triangle> above_;      // triangles wholly above it, a heap by their bottom
};

}  // namespace engine
