/*
 * Draws an interface box as a picture or as triangles for a fill, a gradient and an outline.
 * UiImage::draw scales its sizes to window pixels, multiplies its colours by the tint and packs
 * the outcome into a look. That look is sought in the image's own slots, then among the shared
 * meshes, and triangles are built when the mesh it ends up with is still empty. Meshes are
 * relative to the box's corner, so a moved box reuses them, while a new size or colour needs
 * another look.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/render/DrawList.h"
#include "engine/render/Tessellate.h"

namespace engine {

namespace {

Color mixColor(Color a, Color b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

// Outline of a rounded box in window pixels (y down): clockwise on screen, from the bottom-right corner.
void roundedPath(const UiBox& b, float radius, std::vector<Vec2>& points) {
    // Half the shorter side is the most a corner can take: 40 on a 100 by 60 box becomes 30. The
    // box must not be inverted, as std::clamp needs ordered bounds.
    radius = std::clamp(radius, 0.0f, std::min(b.width(), b.height()) * 0.5f);
    points.clear();
    if (radius <= 0.5f) {
        points.insert(points.end(), {b.max, {b.min.x, b.max.y}, b.min, {b.max.x, b.min.y}});
        return;
    }
    // About one step for every 3 pixels of radius: 24 gives 8 steps, thus 9 points a corner and 36
    // in all. Small corners still get 3 steps and large ones stop at 12.
    int steps = std::clamp(static_cast<int>(radius / 3), 3, 12);
    // Angles grow clockwise on screen: bottom-right, bottom-left, top-left, top-right.
    const Vec2 centres[4] = {{b.max.x - radius, b.max.y - radius}, {b.min.x + radius, b.max.y - radius},
                             {b.min.x + radius, b.min.y + radius}, {b.max.x - radius, b.min.y + radius}};
    points.reserve(4 * (steps + 1));
    for (int corner = 0; corner < 4; ++corner)
        for (int i = 0; i <= steps; ++i) {
            // With y down, 0 degrees points right and 90 down, so corner 0 runs from the right
            // edge to the bottom edge. Both ends of an arc are included; joining arcs makes the
            // straight sides.
            float a = (90.0f * corner + 90.0f * i / steps) * kDeg2Rad;
            points.push_back({centres[corner].x + std::cos(a) * radius, centres[corner].y + std::sin(a) * radius});
        }
}

// A look's colours and sizes bit for bit (minus zero taken as zero): the key of the meshes that
// every image shares, so that a button pressed for the first time finds its held look made.
using LookBits = std::array<uint32_t, 20>;
struct LookBitsHash {
    size_t operator()(const LookBits& b) const {
        uint64_t h = 0xcbf29ce484222325ull;
        for (uint32_t v : b) h = (h ^ v) * 0x100000001b3ull;
        return static_cast<size_t>(h);
    }
};
constexpr size_t kSharedMeshesSoftLimit = 1024;  // past it, the meshes no image holds are let go

std::unordered_map<LookBits, std::shared_ptr<DrawMesh>, LookBitsHash>& sharedMeshes() {
    static std::unordered_map<LookBits, std::shared_ptr<DrawMesh>, LookBitsHash> meshes;
    return meshes;
}

// Working lists of a mesh being made, kept from one to the next.
struct Scratch {
    std::vector<Vec2> points, path;
    std::vector<uint32_t> indices;
};
Scratch& scratch() {
    thread_local Scratch s;
    return s;
}

}  // namespace

void UiImage::draw(DrawList& list, int order, const UiBox& box, Color tint, float pixelsPerUnit) const {
    if (!box.finite() || box.width() <= 0 || box.height() <= 0) return;
    const float radius = std::max(cornerRadius, 0.0f) * pixelsPerUnit;
    const Color fill = modulate(color, tint);
    const float width = outlineWidth * pixelsPerUnit;
    const Color line = modulate(outlineColor, tint);
    const Color top = modulate(topColor, tint);
    if (!image.empty() && fill.a > 0) list.image(DrawSpace::Screen, order, image, box.min, box.max, fill);
    // A picture takes the place of the fill, though it can still have an outline. A gradient
    // counts as visible when either end is.
    const bool wantFill = image.empty() && (gradient ? fill.a > 0 || top.a > 0 : fill.a > 0);
    const bool wantLine = width > 0 && line.a > 0;
    if (!wantFill && !wantLine) return;

    // Parts that will not be drawn have their colours zeroed, so looks that differ only in an
    // invisible colour share one mesh.
    const Look look{box.size(), radius, width, gradient, wantFill ? fill : Color{0, 0, 0, 0}, wantFill ? top : Color{0, 0, 0, 0},
                    wantLine ? line : Color{0, 0, 0, 0}};
    Made* made = nullptr;
    for (Made& m : made_)
        if (m.mesh && m.look == look) made = &m;
    if (!made) {
        // Slots are taken in turn, 0 to 3 and back to 0, so the look made longest ago gives way.
        made = &made_[nextMade_];
        nextMade_ = (nextMade_ + 1) % kLooksKept;
        made->look = look;
        auto& shared = sharedMeshes();
        // Starts as zeros because 16 floats and the gradient flag fill 17 of the 20 words; the
        // rest must be equal in every key.
        LookBits bits{};
        {
            const float values[] = {look.size.x, look.size.y, look.radius, look.width,
                                    look.fill.r, look.fill.g, look.fill.b, look.fill.a,
                                    look.top.r,  look.top.g,  look.top.b,  look.top.a,
                                    look.line.r, look.line.g, look.line.b, look.line.a};
            static_assert(std::size(values) + 1 <= std::tuple_size_v<LookBits>);
            for (size_t i = 0; i < std::size(values); ++i) {
                const float v = values[i] + 0.0f;  // -0 is 0
                std::memcpy(&bits[i], &v, sizeof v);
            }
            bits[std::size(values)] = look.gradient ? 1 : 0;
        }
        if (auto it = shared.find(bits); it != shared.end()) {
            made->mesh = it->second;
        } else {
            // Shared from now on, so never made again in place.
            made->mesh = std::make_shared<DrawMesh>();
            // A count of 1 means the map is the only holder. Meshes in some image's slots stay, so
            // the map may grow past the limit.
            if (shared.size() >= kSharedMeshesSoftLimit)
                std::erase_if(shared, [](const auto& e) { return e.second.use_count() == 1; });
            // Goes in while still empty; the code below fills the same object, so the map's entry
            // gets its triangles too.
            shared.emplace(bits, made->mesh);
        }
    }
    if (made->mesh->vertices.empty() && made->mesh->indices.empty()) {
        DrawMesh& m = *made->mesh;
        const UiBox local{{0, 0}, look.size};
        std::vector<Vec2>& points = scratch().points;
        std::vector<uint32_t>& indices = scratch().indices;
        points.clear();
        indices.clear();
        // Indices arrive counted from 0 for each shape and are shifted past the vertices already
        // there: after a fill of 4 vertices, the outline's index 0 becomes 4.
        auto add = [&](const auto& pts, const auto& idx, auto colourOf) {
            const uint32_t base = static_cast<uint32_t>(m.vertices.size());
            for (const Vec2& p : pts) m.vertices.push_back({p, colourOf(p), {}});
            for (uint32_t i : idx) m.indices.push_back(base + i);
        };
        if (wantFill) {
            if (gradient) {
                roundedPath(local, radius, points);
                // A fan around the centre, which becomes vertex 0. The modulo closes the ring:
                // with 4 rim points the last triangle is 0, 4, 1.
                points.insert(points.begin(), local.centre());
                const uint32_t n = static_cast<uint32_t>(points.size() - 1);
                for (uint32_t i = 0; i < n; ++i) indices.insert(indices.end(), {0u, 1 + i, 1 + (i + 1) % n});
                const float h = std::max(local.height(), 1e-6f);
                add(points, indices, [&](Vec2 p) { return mixColor(top, fill, p.y / h); });  // y down: 0 is the top
            } else if (radius > 0.5f) {
                tess::roundedRectPoints(local.min, local.max, radius, std::max(2, DrawList::circleSegments(radius) / 4), points);
                tess::roundedRectIndices(points.size(), indices);
                add(points, indices, [&](Vec2) { return fill; });
            } else {
                const Vec2 corners[] = {local.min, {local.max.x, local.min.y}, local.max, {local.min.x, local.max.y}};
                const uint32_t quad[] = {0, 1, 2, 0, 2, 3};
                add(corners, quad, [&](Vec2) { return fill; });
            }
        }
        // Centred on a box inset by half the width, so the line stays inside the rect.
        const UiBox inner{local.min + Vec2{width, width} * 0.5f, local.max - Vec2{width, width} * 0.5f};
        if (wantLine && inner.width() > 0 && inner.height() > 0) {
            std::vector<Vec2>& path = scratch().path;
            // With radius 10 and width 4 the path has radius 8 and lies 2 inside the box, so the
            // line's outer edge is back at radius 10.
            roundedPath(inner, std::max(radius - width * 0.5f, 0.0f), path);
            tess::stroke(path, width, true, points, indices);
            add(points, indices, [&](Vec2) { return line; });
        }
    }
    const std::shared_ptr<DrawMesh>& mesh = made->mesh;
    Affine2 at;
    at.translation = box.min;
    list.mesh(DrawSpace::Screen, order, mesh, 0, static_cast<uint32_t>(mesh->vertices.size()), 0,
              static_cast<uint32_t>(mesh->indices.size()), at);
}

MOTOFLIP_COMPONENT(UiImage, FIELD(color), FIELD(image), FIELD(cornerRadius), FIELD(outlineWidth), FIELD(outlineColor),
                   FIELD(gradient), FIELD(topColor), FIELD(raycastTarget), OPERATION(setImage));

}  // namespace engine
