/*
 * Records what live renderers draw as a film of shared meshes and placed copies, keeps it as JSON
 * and plays it back into a box of the window. Each capture turns world triangles back into
 * renderer-local meshes, reuses a stored mesh where one fits by scale, shift and fade, and adds a
 * frame of draws sorted by order. Writing describes a frame by its difference from the one before,
 * in groups of draws at one placement; reading replays those differences, so both sides must shift
 * and round alike. Playback picks a frame by time and appends its triangles to a draw list.
 */
#include "engine/render/Film.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// Rounding, as steps a unit: mesh points to 5 mm (well under a pixel at the recorded size),
// positions and scales to 1 mm, angles to a hundredth of a degree, opacity to a hundredth.
constexpr double kPointStep = 200;
constexpr double kStep = 1000;
constexpr double kAngleStep = 100;
constexpr double kAlphaStep = 100;
// A group moved with the others of its run may land this far from where it was drawn.
constexpr float kShiftTolerance = 0.0025f;
// Points of a mesh that serves again may be this far (local units, two rounding steps) from the
// mesh drawn, or 3% of its size when it is larger.
constexpr float kSameMesh = 0.011f;
constexpr size_t kCandidates = 16;  // meshes tried a shape

// With 1000 steps, 1.2344 becomes 1.234. Equal roundings give identical floats, which is what lets
// placements be compared with == further down.
float rounded(float v, double steps) { return static_cast<float>(std::round(v * steps) / steps); }
// A rounded float as the shortest decimal that reads back as it.
double decimal(float v, double steps) { return std::round(static_cast<double>(v) * steps) / steps; }

// Red takes the top byte and opacity the lowest, so a shift right by 8 leaves the colour without
// its opacity. (1, 0.5, 0, 1) packs to 0xff8000ff, since 127.5 rounds up to 128.
uint32_t packColor(Color c) {
    auto byte = [](float v) { return static_cast<uint32_t>(std::lround(clamp01(v) * 255.0f)); };
    return byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a);
}

// Inverse of packColor: packing the result again gives the same number, so colours stay put when a
// film is written and read repeatedly.
Color unpackColor(uint32_t v) {
    return {((v >> 24) & 0xff) / 255.0f, ((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f, (v & 0xff) / 255.0f};
}

// Colours as kept: 8 bits a channel.
Color quantised(Color c) { return unpackColor(packColor(c)); }

// What a mesh that may serve for another must share: points, triangles and colours but opacity.
size_t shapeKey(const FilmMesh& m) {
    // Only a filter: two meshes with one key are still compared in full by fitMesh. Positions stay
    // out of the key because a scaled or moved copy has to land in the same bucket.
    size_t h = m.points.size() * 7919u + m.indices.size();
    for (uint32_t i : m.indices) h = h * 1000003u ^ i;
    for (Color c : m.colors) h = h * 1000003u ^ (packColor(c) >> 8);
    return h;
}

// How to get the new mesh from the kept one: point * scale + offset, and opacity * alpha. The
// defaults place a mesh as it is.
struct Fit {
    float scale = 1;
    Vec2 offset;
    float alpha = 1;
};

// Whether `b` is `a` scaled about the origin, moved and faded: then `a` serves, placed so.
std::optional<Fit> fitMesh(const FilmMesh& a, const FilmMesh& b) {
    // Triangles must match index for index, so the two meshes need their vertices numbered the
    // same way; capture numbers them by first use. The empty case is refused before front() is
    // called below.
    if (a.points.size() != b.points.size() || a.points.empty() || a.indices != b.indices) return std::nullopt;
    Fit fit;
    const float alphaA = a.colors.front().a;
    // A kept mesh whose first vertex is fully transparent gives no ratio to fade by.
    if (alphaA <= 0) return std::nullopt;
    fit.alpha = b.colors.front().a / alphaA;
    // Reuse only fades: with 0.5 kept and 1.0 wanted the ratio is 2, and the more opaque shape
    // gets a mesh of its own.
    if (fit.alpha > 1.0f + 1e-3f) return std::nullopt;
    for (size_t i = 0; i < a.colors.size(); ++i) {
        const Color ca = a.colors[i], cb = b.colors[i];
        // The ratio came from the first vertex, so each vertex has to agree with it. The slack of
        // one and a half 8-bit steps absorbs the rounding of both opacities.
        if (packColor(ca) >> 8 != packColor(cb) >> 8 || std::fabs(ca.a * fit.alpha - cb.a) > 1.5f / 255) return std::nullopt;
    }
    Vec2 ca, cb;
    for (size_t i = 0; i < a.points.size(); ++i) {
        ca = ca + a.points[i];
        cb = cb + b.points[i];
    }
    const float n = static_cast<float>(a.points.size());
    ca = ca * (1 / n);
    cb = cb * (1 / n);
    // Size is the distance from the mean point to the farthest one, which neither a move nor the
    // numbering of the points changes. The ratio of the two sizes is the scale.
    float sa = 0, sb = 0;
    for (size_t i = 0; i < a.points.size(); ++i) {
        sa = std::max(sa, (a.points[i] - ca).length());
        sb = std::max(sb, (b.points[i] - cb).length());
    }
    // When all kept points coincide there is no size to divide by, and the scale stays 1.
    if (sa > 1e-6f) fit.scale = sb / sa;
    if (fit.scale < 0.02f || fit.scale > 50) return std::nullopt;
    // Scaling is about the local origin, not the centre, so the offset makes up the difference.
    // Centres at (1, 0) and (5, 0) with scale 2 give offset (3, 0): the kept centre goes to (2,
    // 0), then to (5, 0).
    fit.offset = cb - ca * fit.scale;
    // Below a size of about 0.37 the fixed tolerance applies; a shape of size 1 may be off by 0.03
    // on each axis. Rotated or mirrored copies normally fail this test, as only scale and offset
    // are tried.
    const float tolerance = std::max(kSameMesh, 0.03f * sb);
    for (size_t i = 0; i < a.points.size(); ++i) {
        const Vec2 p = a.points[i] * fit.scale + fit.offset;
        if (std::fabs(p.x - b.points[i].x) > tolerance || std::fabs(p.y - b.points[i].y) > tolerance) return std::nullopt;
    }
    return fit;
}

// The renderer's own units of a world point.
Vec2 toLocal(const Affine2& a, Vec2 p) {
    // Undoes Affine2::apply in reverse order: translation, then rotation by the opposite angle,
    // then scale. Neither scale may be zero, which capture makes sure of before calling.
    const float x = p.x - a.translation.x, y = p.y - a.translation.y;
    return {(x * a.cosA + y * a.sinA) / a.scale.x, (-x * a.sinA + y * a.cosA) / a.scale.y};
}

// Consecutive draws at one placement: the meshes of one object, most often.
struct DrawGroup {
    FilmDraw place;  // its mesh is not used
    std::vector<uint32_t> meshes;
    bool operator==(const DrawGroup& o) const { return meshes == o.meshes && place == o.place; }
};

// Leaves the mesh out, since draws of different meshes at one placement are exactly what a group
// collects.
bool samePlace(const FilmDraw& a, const FilmDraw& b) {
    return a.translation == b.translation && a.angle == b.angle && a.scale == b.scale && a.alpha == b.alpha;
}

// Only neighbours are joined, so writing out the groups one after another gives back the draws in
// their drawing order. Placements A, A, B, A make three groups, not two.
std::vector<DrawGroup> groupsOf(const std::vector<FilmDraw>& draws) {
    std::vector<DrawGroup> groups;
    for (const FilmDraw& d : draws) {
        if (groups.empty() || !samePlace(groups.back().place, d)) {
            groups.push_back({d, {}});
            groups.back().place.mesh = 0;
        }
        groups.back().meshes.push_back(d.mesh);
    }
    return groups;
}

// Depends on the order of the meshes as well. Different lists can share a hash, so the lists
// themselves are compared after a lookup.
size_t hashMeshes(const std::vector<uint32_t>& meshes) {
    size_t h = meshes.size();
    for (uint32_t m : meshes) h = h * 1000003u ^ m;
    return h;
}

// The order x, y, angle, scale x, scale y, opacity is fixed by position alone; placeFrom reads it
// back the same way.
nlohmann::json placeJson(const FilmDraw& p) {
    return {decimal(p.translation.x, kStep), decimal(p.translation.y, kStep), decimal(p.angle, kAngleStep),
            decimal(p.scale.x, kStep),       decimal(p.scale.y, kStep),       decimal(p.alpha, kAlphaStep)};
}

// Six numbers from `at` of `j`.
FilmDraw placeFrom(const nlohmann::json& j, size_t at) {
    FilmDraw p;
    p.translation = {j.at(at).get<float>(), j.at(at + 1).get<float>()};
    p.angle = j.at(at + 2).get<float>();
    p.scale = {j.at(at + 3).get<float>(), j.at(at + 4).get<float>()};
    p.alpha = j.at(at + 5).get<float>();
    return p;
}

// A translation moved by a rounded step, rounded as kept.
Vec2 shifted(Vec2 t, Vec2 delta) { return {rounded(t.x + delta.x, kStep), rounded(t.y + delta.y, kStep)}; }

// Returns false so that a caller can report and leave in one statement; a null `error` drops the
// message.
bool fail(std::string* error, const std::string& what) {
    if (error) *error = what;
    return false;
}

}  // namespace

const FilmFrame* Film::frameAt(double t) const {
    if (frames.empty()) return nullptr;
    // Times below zero show the first frame and times past the end wrap round. At 30 fps with 90
    // frames, t = 3.5 is frame number 105, so index 15. The arithmetic stays in double until the
    // remainder is below the frame count.
    const double n = std::floor(std::max(t, 0.0) * fps);
    const size_t index = static_cast<size_t>(std::fmod(n, static_cast<double>(frames.size())));
    return &frames[index];
}

void Film::draw(DrawList& list, int order, Vec2 boxMin, Vec2 boxMax, const FilmFrame& frame) const {
    const float bw = boxMax.x - boxMin.x, bh = boxMax.y - boxMin.y;
    // Written as a negation so that a NaN size is turned away along with zero and negative ones.
    if (!(bw > 0 && bh > 0)) return;
    // Drawn before the clip is set, so the background also covers the bars beside or above the
    // view.
    list.rect(DrawSpace::Screen, order, boxMin, boxMax, background);
    // The recorded view, proportions kept, centred in the box.
    const float scale = std::min(bw / width, bh / height);
    // A 1600 by 900 film in an 800 by 600 box gets scale 0.5 and a view of 800 by 450, with bars
    // of 75 pixels above and below.
    const float vw = width * scale, vh = height * scale;
    const Vec2 origin{boxMin.x + (bw - vw) * 0.5f, boxMin.y + (bh - vh) * 0.5f};
    // Recorded shapes may reach past the edge of the view; without the clip they would spill into
    // the bars and beyond the box.
    list.setClip(origin.x, origin.y, vw, vh);
    std::vector<DrawVertex> vertices;
    for (const FilmDraw& d : frame.draws) {
        if (d.mesh >= meshes.size()) continue;
        const FilmMesh& mesh = meshes[d.mesh];
        const Affine2 place = Affine2::make(d.translation, d.angle, d.scale);
        vertices.resize(mesh.points.size());
        for (size_t i = 0; i < mesh.points.size(); ++i) {
            // The view maps into a window of vw by vh, whose corner is then moved to `origin`.
            // Points go local to world to view to box.
            const Vec2 pixel = frame.view.worldToScreen(place.apply(mesh.points[i]), vw, vh);
            Color c = mesh.colors[i];
            // The draw's opacity multiplies the mesh's own, which is how one kept mesh serves for
            // faded copies.
            c.a *= d.alpha;
            vertices[i] = {{origin.x + pixel.x, origin.y + pixel.y}, c, {}};
        }
        // All draws share one order, so they rely on the list keeping submission order: the
        // sequence of frame.draws decides what lies on top.
        list.triangles(DrawSpace::Screen, order, vertices.data(), vertices.size(), mesh.indices.data(), mesh.indices.size());
    }
    list.clearClip();
}

nlohmann::json Film::toJson() const {
    nlohmann::json j;
    j["fps"] = fps;
    j["width"] = width;
    j["height"] = height;
    j["background"] = packColor(background);
    nlohmann::json& ms = j["meshes"] = nlohmann::json::array();
    for (const FilmMesh& m : meshes) {
        nlohmann::json points = nlohmann::json::array();
        for (Vec2 p : m.points) {
            points.push_back(decimal(p.x, kPointStep));
            points.push_back(decimal(p.y, kPointStep));
        }
        nlohmann::json colors;
        // A mesh of one colour is written as a single number instead of one a point. An empty mesh
        // keeps an empty array, as front() has nothing to give.
        const bool oneColor = std::all_of(m.colors.begin(), m.colors.end(), [&](Color c) { return c == m.colors.front(); });
        if (oneColor && !m.colors.empty()) {
            colors = packColor(m.colors.front());
        } else {
            colors = nlohmann::json::array();
            for (Color c : m.colors) colors.push_back(packColor(c));
        }
        ms.push_back({{"p", points}, {"c", colors}, {"i", m.indices}});
    }
    nlohmann::json& fs = j["frames"] = nlohmann::json::array();
    // The frame before as a reader rebuilds it: runs moved together land within kShiftTolerance.
    std::vector<DrawGroup> previous;
    for (const FilmFrame& f : frames) {
        // Group indices in the file refer to this division of the previous frame, so its groups
        // must stay in the same number and order on both sides.
        const std::vector<DrawGroup> groups = groupsOf(f.draws);
        std::vector<DrawGroup> rebuilt;
        std::unordered_multimap<size_t, size_t> byMeshes;  // hash of a group's meshes -> its index
        for (size_t g = 0; g < previous.size(); ++g) byMeshes.emplace(hashMeshes(previous[g].meshes), g);
        nlohmann::json d = nlohmann::json::array();
        size_t expected = 0;  // where the previous frame's groups are likely to go on
        for (size_t i = 0; i < groups.size();) {
            const DrawGroup& group = groups[i];
            std::optional<size_t> match;
            auto [lo, hi] = byMeshes.equal_range(hashMeshes(group.meshes));
            for (auto it = lo; it != hi; ++it) {
                if (previous[it->second].meshes != group.meshes) continue;
                // The same meshes often occur many times, so the nearest group at or after
                // `expected` wins, which favours long runs. With candidates 2, 7 and 9 and
                // `expected` 5, group 7 is taken; if none lies that far on, an earlier one serves.
                if (!match || (it->second >= expected && (*match < expected || it->second < *match))) match = it->second;
            }
            if (match) {
                // A run of the frame before, moved by one step (none for scenery).
                const DrawGroup& first = previous[*match];
                // The first group sets the step for the whole run. It is rounded here so that the
                // value tested below is the one written to the file.
                const Vec2 delta{rounded(group.place.translation.x - first.place.translation.x, kStep),
                                 rounded(group.place.translation.y - first.place.translation.y, kStep)};
                // A run can only move, so angle, scale and opacity must be equal. The position is
                // tested after the same `shifted` a reader applies, hence against what will really
                // be shown.
                auto follows = [&](const DrawGroup& before, const DrawGroup& now) {
                    if (before.meshes != now.meshes || before.place.angle != now.place.angle ||
                        before.place.scale != now.place.scale || before.place.alpha != now.place.alpha)
                        return false;
                    const Vec2 at = shifted(before.place.translation, delta);
                    return std::fabs(at.x - now.place.translation.x) <= kShiftTolerance &&
                           std::fabs(at.y - now.place.translation.y) <= kShiftTolerance;
                };
                size_t n = 0;
                while (i + n < groups.size() && *match + n < previous.size() && follows(previous[*match + n], groups[i + n]))
                    ++n;
                if (n > 0) {
                    // Entries are told apart by length: two numbers for a run that stayed, four
                    // for a run that moved. A still scene of 300 groups becomes the one entry [0,
                    // 300].
                    if (delta.x == 0 && delta.y == 0)
                        d.push_back({*match, n});
                    else
                        d.push_back({*match, n, decimal(delta.x, kStep), decimal(delta.y, kStep)});
                    // The moved position is kept, not the one recorded. If a group lands at 1.000
                    // while drawn at 1.002, the next frame is measured from 1.000, so errors
                    // cannot add up over many frames beyond the tolerance.
                    for (size_t k = 0; k < n; ++k) {
                        DrawGroup moved = previous[*match + k];
                        moved.place.translation = shifted(moved.place.translation, delta);
                        rebuilt.push_back(std::move(moved));
                    }
                    i += n;
                    expected = *match + n;
                    continue;
                }
                // The meshes are known but the group turned, resized or faded, so it gets a full
                // placement after the index: seven numbers. This saves repeating the mesh list.
                nlohmann::json placed = placeJson(group.place);
                placed.insert(placed.begin(), *match);
                d.push_back(std::move(placed));
                rebuilt.push_back(group);
                expected = *match + 1;
                ++i;
                continue;
            }
            // No group of the previous frame has these meshes, so both placement and mesh list are
            // written. In the first frame every entry takes this form.
            d.push_back({{"t", placeJson(group.place)}, {"m", group.meshes}});
            rebuilt.push_back(group);
            ++i;
        }
        fs.push_back({{"view", {decimal(f.view.centre.x, kStep), decimal(f.view.centre.y, kStep),
                                decimal(f.view.orthoSize, kStep), decimal(f.view.rotation, kAngleStep)}},
                      {"d", d}});
        previous = std::move(rebuilt);
    }
    return j;
}

// `out` is assigned only at the very end, so a failed read leaves it as it was. A missing key or
// wrong type throws inside the JSON library and comes back as an error message.
bool Film::fromJson(const nlohmann::json& j, Film& out, std::string* error) {
    try {
        Film f;
        f.fps = j.at("fps").get<float>();
        f.width = j.at("width").get<float>();
        f.height = j.at("height").get<float>();
        if (!(f.fps > 0 && f.width > 0 && f.height > 0)) return fail(error, "fps, width and height: expected positive numbers");
        f.background = unpackColor(j.at("background").get<uint32_t>());
        const auto& ms = j.at("meshes");
        for (size_t m = 0; m < ms.size(); ++m) {
            const auto& mj = ms[m];
            FilmMesh mesh;
            const auto& p = mj.at("p");
            if (p.size() % 2 != 0) return fail(error, concat("meshes[", m, "].p: expected x, y pairs"));
            for (size_t i = 0; i < p.size(); i += 2) mesh.points.push_back({p[i].get<float>(), p[i + 1].get<float>()});
            const auto& c = mj.at("c");
            if (c.is_array()) {
                if (c.size() != mesh.points.size()) return fail(error, concat("meshes[", m, "].c: expected one colour a point"));
                for (const auto& v : c) mesh.colors.push_back(unpackColor(v.get<uint32_t>()));
            } else {
                mesh.colors.assign(mesh.points.size(), unpackColor(c.get<uint32_t>()));
            }
            mesh.indices = mj.at("i").get<std::vector<uint32_t>>();
            if (mesh.indices.size() % 3 != 0) return fail(error, concat("meshes[", m, "].i: expected triangles"));
            // Checked once here, since playback passes the indices on to the list without looking
            // at them again.
            for (uint32_t i : mesh.indices)
                if (i >= mesh.points.size()) return fail(error, concat("meshes[", m, "].i: index ", i, " out of range"));
            f.meshes.push_back(std::move(mesh));
        }
        const auto& fs = j.at("frames");
        // `previous` starts empty, so an entry of the first frame that names an earlier group is
        // refused.
        std::vector<DrawGroup> previous, rebuilt;
        for (size_t n = 0; n < fs.size(); ++n) {
            FilmFrame frame;
            const auto& v = fs[n].at("view");
            // The file keeps no background for each view; the film's single one is filled in.
            frame.view = {{v.at(0).get<float>(), v.at(1).get<float>()}, v.at(2).get<float>(), v.at(3).get<float>(), f.background};
            const auto& d = fs[n].at("d");
            rebuilt.clear();
            // Groups are stored as given rather than divided anew from the draws: two neighbours
            // may have moved to the same placement, and joining them would shift the indices the
            // next frame uses.
            auto add = [&](const DrawGroup& g) {
                for (uint32_t m : g.meshes) {
                    FilmDraw draw = g.place;
                    draw.mesh = m;
                    frame.draws.push_back(draw);
                }
                rebuilt.push_back(g);
            };
            for (size_t i = 0; i < d.size(); ++i) {
                const auto& e = d[i];
                const std::string place = concat("frames[", n, "].d[", i, "]");
                if (e.is_object()) {
                    DrawGroup g{placeFrom(e.at("t"), 0), e.at("m").get<std::vector<uint32_t>>()};
                    for (uint32_t m : g.meshes)
                        if (m >= f.meshes.size()) return fail(error, concat(place, ": mesh ", m, " out of range"));
                    add(g);
                } else if (e.size() == 2) {
                    // A run is a start and a count: [4, 3] repeats groups 4, 5 and 6 of the
                    // previous frame unchanged.
                    const size_t from = e[0].get<size_t>(), count = e[1].get<size_t>();
                    if (from + count > previous.size()) return fail(error, concat(place, ": no such groups in the frame before"));
                    for (size_t k = from; k < from + count; ++k) add(previous[k]);
                } else if (e.size() == 4) {
                    const size_t from = e[0].get<size_t>(), count = e[1].get<size_t>();
                    const Vec2 delta{e[2].get<float>(), e[3].get<float>()};
                    if (from + count > previous.size()) return fail(error, concat(place, ": no such groups in the frame before"));
                    for (size_t k = from; k < from + count; ++k) {
                        DrawGroup g = previous[k];
                        // Must be the same rounding as in toJson, or positions would drift from
                        // those the writer compared against.
                        g.place.translation = shifted(g.place.translation, delta);
                        add(g);
                    }
                } else if (e.size() == 7) {
                    const size_t from = e[0].get<size_t>();
                    if (from >= previous.size()) return fail(error, concat(place, ": no such group in the frame before"));
                    // The placement starts after the index, at element 1.
                    add({placeFrom(e, 1), previous[from].meshes});
                } else {
                    return fail(error, concat(place, ": expected a group, a run or a group placed anew"));
                }
            }
            previous.swap(rebuilt);
            f.frames.push_back(std::move(frame));
        }
        out = std::move(f);
        return true;
    } catch (const nlohmann::json::exception& e) {
        return fail(error, e.what());
    }
}

void FilmRecorder::capture(RenderModule& module) {
    RenderContext ctx = module.context(film_.width, film_.height);
    // The first frame decides the background for the whole film, rounded to 8 bits so that it
    // equals what a reader gets.
    if (film_.frames.empty()) film_.background = quantised(ctx.view.background);
    FilmFrame frame;
    frame.view = ctx.view;
    frame.view.centre = {rounded(frame.view.centre.x, kStep), rounded(frame.view.centre.y, kStep)};
    frame.view.orthoSize = rounded(frame.view.orthoSize, kStep);
    frame.view.rotation = rounded(frame.view.rotation, kAngleStep);
    struct Piece { int order; size_t sequence; FilmDraw draw; };
    std::vector<Piece> pieces;
    list_.clear();
    // Set before anything is submitted, since the number of segments of a world circle depends on
    // it.
    list_.setPixelsPerUnit(ctx.pixelsPerUnit());
    for (Renderer* renderer : module.liveRenderers()) {
        // Everything beyond these three counts after `submit` belongs to this renderer; the list
        // itself does not tell whose triangles are whose.
        const size_t commandsBefore = list_.commands().size(), verticesBefore = list_.vertices().size(),
                     indicesBefore = list_.indices().size();
        renderer->submit(list_, ctx);
        // A transform or clip the renderer left set would otherwise carry over to the next one.
        list_.clearTransform();
        list_.clearClip();
        const Affine2 where = worldAffine(*renderer);
        // Such an object is squashed to a line or a point, and its triangles could not be divided
        // back into local units, so it adds nothing to the frame.
        if (std::fabs(where.scale.x) < 1e-6f || std::fabs(where.scale.y) < 1e-6f) continue;
        const float angle = std::atan2(where.sinA, where.cosA) * kRad2Deg;
        const auto& commands = list_.commands();
        const auto& vertices = list_.vertices();
        const auto& indices = list_.indices();
        // Its indices may continue the command before it.
        for (size_t c = commandsBefore > 0 ? commandsBefore - 1 : 0; c < commands.size(); ++c) {
            const DrawCommand& cmd = commands[c];
            // Only world-space triangles are recorded; texts, images and screen commands are
            // passed over.
            if (cmd.kind != DrawCommand::Kind::Triangles || cmd.space != DrawSpace::World) continue;
            // Cuts off what earlier renderers put into a shared command. If it held indices 0 to
            // 29 and this renderer added 6, only 30 to 35 are read.
            const size_t from = std::max<size_t>(cmd.firstIndex, indicesBefore), to = cmd.firstIndex + cmd.indexCount;
            if (from >= to) continue;
            FilmMesh mesh;
            std::unordered_map<uint32_t, uint32_t> remap;
            for (size_t k = from; k < to; ++k) {
                const uint32_t absolute = cmd.firstVertex + indices[k];
                if (absolute < verticesBefore || absolute >= vertices.size()) continue;
                // Vertices are numbered in order of first use, so a shape gets the same indices
                // wherever it sat in the list: 40, 41, 42, 40, 42, 43 become 0, 1, 2, 0, 2, 3.
                // fitMesh depends on this to recognise it.
                auto [it, added] = remap.try_emplace(absolute, static_cast<uint32_t>(mesh.points.size()));
                if (added) {
                    // In local units a moving or turning object yields nearly the same points each
                    // frame, so its mesh is found again and only the placement changes.
                    const Vec2 local = toLocal(where, vertices[absolute].position);
                    mesh.points.push_back({rounded(local.x, kPointStep), rounded(local.y, kPointStep)});
                    mesh.colors.push_back(quantised(vertices[absolute].color));
                }
                mesh.indices.push_back(it->second);
            }
            if (mesh.indices.size() % 3 != 0 || mesh.indices.empty()) continue;
            const MeshFit fit = meshFor(std::move(mesh));
            // The mesh as kept is scaled by fit.scale and moved by fit.offset in the renderer's units.
            const Vec2 shift{where.scale.x * fit.offset.x, where.scale.y * fit.offset.y};
            // The fit's offset goes through the object's scale and rotation before it joins the
            // translation, because it was measured in local units. The fit's scale simply
            // multiplies the object's.
            const Vec2 at{where.translation.x + shift.x * where.cosA - shift.y * where.sinA,
                          where.translation.y + shift.x * where.sinA + shift.y * where.cosA};
            // Rounded as the file keeps them, so that a frame compares with the one before as read.
            const FilmDraw draw{fit.mesh, {rounded(at.x, kStep), rounded(at.y, kStep)}, rounded(angle, kAngleStep),
                                {rounded(where.scale.x * fit.scale, kStep), rounded(where.scale.y * fit.scale, kStep)},
                                rounded(fit.alpha, kAlphaStep)};
            pieces.push_back({cmd.sortingOrder, pieces.size(), draw});
        }
    }
    // Playback ignores sorting orders, so they are settled here. Stability keeps pieces of equal
    // order as they were submitted.
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.order < b.order; });
    for (const Piece& p : pieces) frame.draws.push_back(p.draw);
    film_.frames.push_back(std::move(frame));
}

FilmRecorder::MeshFit FilmRecorder::meshFor(FilmMesh mesh) {
    // Candidates are ids rather than pointers, since film_.meshes may move its contents as it
    // grows.
    std::vector<uint32_t>& candidates = byShape_[shapeKey(mesh)];
    // The first mesh that fits is taken, oldest first, not the closest one.
    for (uint32_t id : candidates)
        if (auto fit = fitMesh(film_.meshes[id], mesh)) return {id, fit->scale, fit->offset, fit->alpha};
    film_.meshes.push_back(std::move(mesh));
    const uint32_t id = static_cast<uint32_t>(film_.meshes.size() - 1);
    candidates.push_back(id);
    // Bounds the comparisons for shapes that deform every frame. The oldest mesh is only no longer
    // tried; it stays in the film, where earlier draws refer to it by id.
    if (candidates.size() > kCandidates) candidates.erase(candidates.begin());
    return {id, 1, {}, 1};
}

}  // namespace engine
