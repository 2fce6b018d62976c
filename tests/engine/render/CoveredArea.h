// The area the triangles of a draw list cover, overlaps counted twice: what a test of drawing
// compares when the exact vertices do not matter.
#pragma once

#include <cmath>

#include "engine/render/DrawList.h"

namespace engine::test {

inline float coveredArea(const DrawList& list) {
    float area = 0;
    for (const DrawCommand& cmd : list.commands())
        for (uint32_t i = 0; i < cmd.indexCount; i += 3) {
            Vec2 p[3];
            for (int k = 0; k < 3; ++k)
                p[k] = list.vertices()[cmd.firstVertex + list.indices()[cmd.firstIndex + i + static_cast<uint32_t>(k)]].position;
            area += std::fabs((p[1] - p[0]).x * (p[2] - p[0]).y - (p[1] - p[0]).y * (p[2] - p[0]).x) * 0.5f;
        }
    return area;
}

}  // namespace engine::test
