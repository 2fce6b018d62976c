/*
 * Records shapes, images and texts as commands over shared vertex and index arrays, merging
 * neighbours that agree in kind, space, order, image and clip. The shape methods work out points
 * and indices, then go through begin(), addVertices() and addIndices(), in that order. A prepared
 * mesh is referenced instead of copied where its placement allows it. While a redirect is set,
 * world drawing becomes screen drawing at one order. sorted() lists the commands in drawing order
 * without moving them, and clear() starts over but keeps the storage.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "engine/render/Tessellate.h"

namespace engine {

void DrawList::clear() {
    // Only the count goes back to zero. The commands themselves stay in commands_ so that
    // nextCommand() can hand them out again with their string room. The pixels per unit set
    // earlier also stay in force.
    commandCount_ = 0;
    sorted_.clear();
    meshes_.clear();
    vertices_.clear();
    indices_.clear();
    sequence_ = 0;
    clearClip();
    clearTransform();
    clearRedirect();
}

// Until clearRedirect(), world commands lose their own sorting order and all take screenOrder, so
// among themselves they are drawn in the order they were submitted.
void DrawList::setRedirect(const Affine2& worldToScreen, int screenOrder) {
    redirect_ = worldToScreen;
    redirectOrder_ = screenOrder;
    redirecting_ = true;
}

// Applies to commands begun from here on. A changed clip keeps begin() from extending the last
// command, so frequent changes cost extra commands.
void DrawList::setClip(float x, float y, float w, float h) {
    clip_[0] = x;
    clip_[1] = y;
    clip_[2] = w;
    clip_[3] = h;
}

void DrawList::clearClip() { std::fill(std::begin(clip_), std::end(clip_), 0.0f); }

void DrawList::setTransform(const Affine2& transform) {
    transform_ = transform;
    hasTransform_ = true;
}

void DrawList::clearTransform() {
    transform_ = {};
    hasTransform_ = false;
}

void DrawList::setPixelsPerUnit(float pixelsPerUnit) {
    assert(pixelsPerUnit > 0);
    if (pixelsPerUnit > 0 && std::isfinite(pixelsPerUnit)) pixelsPerUnit_ = pixelsPerUnit;
}

namespace {

constexpr float kRimTolerance = 0.3f;  // pixels the rim may stray from the true circle between two rim points
constexpr int kMinSegments = 8, kMaxSegments = 128;

// A chord strays furthest from its arc at the middle, by r * (1 - cos(half its angle)). Setting
// that to the tolerance and solving for the angle gives the count: a radius of 30 pixels gives
// acos(0.99) = 0.1415, so 0.283 per segment and 22.2 segments, rounded up to 23.
int segmentsByFormula(float radiusPixels) {
    // Written as a negation so that a radius that is not a number also ends here. It also keeps
    // the argument of acos at 0.5 or more.
    if (!(radiusPixels > kRimTolerance * 2)) return kMinSegments;
    float perSegment = 2.0f * std::acos(1.0f - kRimTolerance / radiusPixels);
    int segments = static_cast<int>(std::ceil(2.0f * kPi / perSegment));
    return std::clamp(segments, kMinSegments, kMaxSegments);
}

// The least radius that takes each count, found once from the formula itself (it grows with
// the radius), so that a radius clear of them all is looked up instead of worked out.
struct SegmentSteps {
    float least[kMaxSegments + 1] = {};  // for counts kMinSegments + 1 .. kMaxSegments
    SegmentSteps() {
        for (int n = kMinSegments + 1; n <= kMaxSegments; ++n) {
            float below = kRimTolerance * 2, atOrAbove = kLookedUp;
            // Bisects down to neighbouring floats: `below` gives fewer than n segments throughout
            // and `atOrAbove` gives at least n. The loop ends when no float lies strictly between
            // them. The starting ends hold for each n, since 0.6 gives 8 and 3000 gives the full
            // 128.
            for (float mid = below + (atOrAbove - below) * 0.5f; mid > below && mid < atOrAbove;
                 mid = below + (atOrAbove - below) * 0.5f)
                (segmentsByFormula(mid) >= n ? atOrAbove : below) = mid;
            least[n] = atOrAbove;
        }
    }
    static constexpr float kLookedUp = 3000;  // radii from here on are worked out
};

}  // namespace

int DrawList::circleSegments(float radiusPixels) {
    float from, to;
    return circleSegments(radiusPixels, from, to);
}

// Besides the count, reports a range [from, to) of radii that share it, so a caller can keep the
// count while its radius stays inside. When from equals to there is no such range and the count
// holds for this radius only.
int DrawList::circleSegments(float radiusPixels, float& from, float& to) {
    from = to = 0;  // empty: worked out for this radius alone
    if (!(radiusPixels > kRimTolerance * 2) || !(radiusPixels < SegmentSteps::kLookedUp))
        return segmentsByFormula(radiusPixels);
    static const SegmentSteps steps;
    const float* first = steps.least + kMinSegments + 1;
    const float* end = steps.least + kMaxSegments + 1;
    const float* above = std::upper_bound(first, end, radiusPixels);
    // `above` is the first step beyond the radius, so the count is the one before it. A radius of
    // 30 lies between least[23], about 29.47, and least[24], about 32.21, which gives n = 23 and a
    // range of about 29.50 to 32.18.
    const int n = static_cast<int>(above - steps.least) - 1;
    // Near a step the formula's rounding decides: worked out there (a margin well over it).
    constexpr float kMargin = 1e-3f;
    // The lowest count has no step below it. Its range starts at the first float above 0.6,
    // because 0.6 itself has already been answered by the early return.
    const float lowest = n == kMinSegments ? std::nextafter(kRimTolerance * 2, SegmentSteps::kLookedUp)
                                           : steps.least[n] * (1 + kMargin);
    const bool clearOfLower = radiusPixels >= lowest;
    const bool clearOfUpper = above == end || radiusPixels * (1 + kMargin) < *above;
    if (!clearOfLower || !clearOfUpper) return segmentsByFormula(radiusPixels);
    // Every radius in [from, to) passes both tests as this one did: the upper end is kept a
    // millionth inside, well past the rounding of radius * (1 + margin).
    from = lowest;
    to = above == end ? SegmentSteps::kLookedUp : *above / (1 + kMargin) * (1 - 1e-6f);
    // A radius can pass the upper test and still fall in the sliver cut off `to`. The count is
    // right for it, but the range would not contain it, so an empty one is reported.
    if (!(radiusPixels < to)) from = to = 0;
    return n;
}

// Gives the pixels per unit of the caller's coordinates, by which radii are multiplied before a
// segment count is chosen. A redirect maps world units straight to the screen, so its scale
// replaces pixelsPerUnit_ instead of adding to it.
float DrawList::segmentsScale(DrawSpace space) const {
    float scale = space == DrawSpace::World ? (redirecting_ ? redirect_.maxScale() : pixelsPerUnit_) : 1.0f;
    return hasTransform_ ? scale * transform_.maxScale() : scale;
}

// The next command's place: a kept one where there is one (its strings keep their room).
DrawCommand& DrawList::nextCommand() {
    // Growing may move the commands, so a reference handed out earlier must not be used after
    // asking for another one. The list at least doubles: with 256 in use, 256 more are made.
    if (commandCount_ == commands_.size()) {
        // Made many at a time, each with room for an image path and a line of text: a frame with
        // more to draw than any before it seldom allocates.
        const size_t more = std::max<size_t>(commands_.size(), 256);
        commands_.reserve(commands_.size() + more);
        for (size_t i = 0; i < more; ++i) {
            DrawCommand& fresh = commands_.emplace_back();
            fresh.image.reserve(64);
            fresh.text.reserve(63);
        }
    }
    return commands_[commandCount_++];
}

// A command as new, field by field: the texts are emptied in the room they had, and a frame's
// hundred commands copy no blank one. Sets every field of DrawCommand.
DrawCommand& DrawList::newCommand() {
    DrawCommand& cmd = nextCommand();
    cmd.kind = DrawCommand::Kind::Triangles;
    cmd.space = DrawSpace::World;
    cmd.sortingOrder = 0;
    cmd.sequence = 0;
    cmd.firstVertex = cmd.vertexCount = cmd.firstIndex = cmd.indexCount = 0;
    cmd.mesh = nullptr;
    cmd.transform = Affine2{};
    cmd.image.clear();
    cmd.text.clear();
    cmd.fontSize = 0;
    cmd.color = Color{};
    cmd.origin = Vec2{};
    cmd.boxSize = Vec2{};
    cmd.align = 0;
    cmd.bold = false;
    std::fill(std::begin(cmd.clip), std::end(cmd.clip), 0.0f);
    return cmd;
}

// Returns the command that the next shape goes into: the last one when everything matches,
// otherwise a new one starting at the current end of both arrays. Only the last command is ever
// extended, which keeps each command's vertices and indices in one unbroken run. Two sprites in a
// row with the same image, order and clip share one command of 8 vertices and 12 indices.
DrawCommand& DrawList::begin(DrawCommand::Kind kind, DrawSpace space, int order, const std::string& image) {
    // Worked out from the caller's space before that is overwritten below. text() reads it after
    // this call to know whether to convert its origin and sizes.
    redirected_ = redirecting_ && space == DrawSpace::World;
    if (redirected_) {
        space = DrawSpace::Screen;
        order = redirectOrder_;
    }
    // A text command holds a single string, so each text needs its own.
    if (commandCount_ > 0 && kind != DrawCommand::Kind::Text) {
        DrawCommand& last = commands_[commandCount_ - 1];
        // A prepared mesh's command indexes that mesh, never the list's arrays: it takes no more.
        if (!last.mesh && last.kind == kind && last.space == space && last.sortingOrder == order && last.image == image &&
            std::memcmp(last.clip, clip_, sizeof(clip_)) == 0)
            return last;
    }
    DrawCommand& cmd = newCommand();
    cmd.kind = kind;
    cmd.space = space;
    cmd.sortingOrder = order;
    cmd.sequence = sequence_++;
    cmd.firstVertex = static_cast<uint32_t>(vertices_.size());
    cmd.firstIndex = static_cast<uint32_t>(indices_.size());
    cmd.image = image;
    std::memcpy(cmd.clip, clip_, sizeof(clip_));
    return cmd;
}

// v must not point into vertices_, because addVertices() may move that array before the copy is
// made.
void DrawList::append(DrawCommand& cmd, const DrawVertex* v, size_t vcount, const uint32_t* idx, size_t icount) {
    DrawVertex* out = addVertices(vcount);
    for (size_t i = 0; i < vcount; ++i) {
        out[i] = v[i];
        out[i].position = place(v[i].position);
    }
    addIndices(cmd, idx, icount, vcount);
}

// The pointer is good only until vertices are added again. The new vertices belong to no command
// until addIndices() counts them in.
DrawVertex* DrawList::addVertices(size_t count) {
    const size_t start = vertices_.size();
    vertices_.resize(start + count);
    return vertices_.data() + start;
}

namespace {
// Callers never pass the list's own indices: said so, the loop is one vectorised loop.
void offsetIndices(uint32_t* __restrict out, const uint32_t* __restrict idx, size_t count, uint32_t base) {
    for (size_t i = 0; i < count; ++i) out[i] = base + idx[i];
}
}  // namespace

// Call after addVertices for the same shape: `shapeVertices` is how many it added.
void DrawList::addIndices(DrawCommand& cmd, const uint32_t* idx, size_t count, size_t shapeVertices) {
    // Indices count from the command's first vertex, so a shape is shifted by the vertices the
    // command already holds. A second quad 0,1,2,0,2,3 is stored as 4,5,6,4,6,7. The base has to
    // be read before vertexCount grows below.
    const uint32_t base = cmd.vertexCount;
    const size_t start = indices_.size();
    indices_.resize(start + count);
    offsetIndices(indices_.data() + start, idx, count, base);
    cmd.vertexCount += static_cast<uint32_t>(shapeVertices);
    cmd.indexCount += static_cast<uint32_t>(count);
}

void DrawList::triangles(DrawSpace space, int order, const DrawVertex* v, size_t vcount, const uint32_t* idx,
                         size_t icount) {
    if (!v || !idx || vcount == 0 || icount == 0) return;
    bool valid = icount % 3 == 0;
    // An index past vcount would reach into another shape's vertices or beyond the array, so one
    // bad index refuses the whole call. With asserts off, nothing is drawn for it.
    for (size_t i = 0; valid && i < icount; ++i) valid = idx[i] < vcount;
    assert(valid && "triangle indices out of range");
    if (!valid) return;
    append(begin(DrawCommand::Kind::Triangles, space, order), v, vcount, idx, icount);
}

// The quick way in for callers that write vertices themselves. Unlike triangles(), it checks no
// indices and does not pass positions through place(). The caller must fill all vcount vertices
// before anything else is added, as the pointer may go stale then.
DrawVertex* DrawList::addTriangles(DrawSpace space, int order, size_t vcount, const uint32_t* idx, size_t icount) {
    DrawCommand& cmd = begin(DrawCommand::Kind::Triangles, space, order);
    DrawVertex* out = addVertices(vcount);
    addIndices(cmd, idx, icount, vcount);
    return out;
}

namespace {
// A redirect that only moves and scales by the same amount both ways (mirrored or not) composes
// with any placement into one placement.
bool composable(const Affine2& r) {
    // With unequal scales, a rotated object would come out sheared, which a translation, an angle
    // and a scale cannot express.
    return r.cosA == 1 && r.sinA == 0 && std::fabs(r.scale.x) == std::fabs(r.scale.y);
}
}  // namespace

Affine2 DrawList::drawnTransform(DrawSpace space, const Affine2& t) const {
    if (!redirecting_ || space != DrawSpace::World) return t;
    if (!composable(redirect_)) return t;  // meshes fall back to copies (see mesh()); shapes stay as placed
    const Vec2 m = redirect_.scale;
    Affine2 out;
    out.translation = redirect_.apply(t.translation);
    out.cosA = t.cosA;
    // Under a redirect scale of (40, -40), an object turned by 30 degrees with scale (2, 2) gets
    // an angle of -30 degrees and scale (80, -80).
    out.sinA = m.x * m.y < 0 ? -t.sinA : t.sinA;  // a mirror turns the other way
    out.scale = {m.x * t.scale.x, m.y * t.scale.y};
    return out;
}

// Normally records only a reference to part of the mesh plus its placement, so the cost does not
// depend on the vertex count. Each such command stands alone, since begin() does not extend one
// that has a mesh. The mesh's indices count from the start of its own vertex array, not from
// firstVertex.
void DrawList::mesh(DrawSpace space, int order, const std::shared_ptr<const DrawMesh>& mesh, uint32_t firstVertex,
                    uint32_t vertexCount, uint32_t firstIndex, uint32_t indexCount, const Affine2& transform) {
    if (!mesh || vertexCount == 0 || indexCount == 0) return;
    assert(firstVertex + vertexCount <= mesh->vertices.size() && firstIndex + indexCount <= mesh->indices.size());
    if (redirecting_ && space == DrawSpace::World && !composable(redirect_)) {
        // Copied through both, as any other world triangles.
        DrawCommand& cmd = begin(DrawCommand::Kind::Triangles, space, order);
        DrawVertex* out = addVertices(vertexCount);
        for (uint32_t i = 0; i < vertexCount; ++i) {
            out[i] = mesh->vertices[firstVertex + i];
            out[i].position = redirect_.apply(transform.apply(out[i].position));
        }
        scratchIndices_.resize(indexCount);
        // Brings the indices back to start at 0, as addIndices() expects. With firstVertex 100,
        // index 102 becomes 2, and then 6 in a command that already holds 4 vertices.
        for (uint32_t i = 0; i < indexCount; ++i) scratchIndices_[i] = mesh->indices[firstIndex + i] - firstVertex;
        addIndices(cmd, scratchIndices_.data(), indexCount, vertexCount);
        return;
    }
    Affine2 placed = transform;
    if (redirecting_ && space == DrawSpace::World) {
        placed = drawnTransform(space, transform);
        space = DrawSpace::Screen;
        order = redirectOrder_;
    }
    // The command stores a bare pointer, so the list has to share ownership until clear() or the
    // mesh could be freed before it is drawn.
    keepMesh(mesh);
    DrawCommand& cmd = newCommand();
    cmd.kind = DrawCommand::Kind::Triangles;
    cmd.space = space;
    cmd.sortingOrder = order;
    cmd.sequence = sequence_++;
    cmd.mesh = mesh.get();
    cmd.transform = placed;
    cmd.firstVertex = firstVertex;
    cmd.vertexCount = vertexCount;
    cmd.firstIndex = firstIndex;
    cmd.indexCount = indexCount;
    std::memcpy(cmd.clip, clip_, sizeof(clip_));
}

// Gives one command's triangles on their own, with indices that start at 0 whichever source they
// come from. Both outputs are left empty when the command's ranges do not fit its source.
void DrawList::resolve(const DrawCommand& cmd, std::vector<DrawVertex>& vertices, std::vector<uint32_t>& indices) const {
    vertices.clear();
    indices.clear();
    const std::vector<DrawVertex>& sourceVertices = cmd.mesh ? cmd.mesh->vertices : vertices_;
    const std::vector<uint32_t>& sourceIndices = cmd.mesh ? cmd.mesh->indices : indices_;
    if (cmd.firstVertex + cmd.vertexCount > sourceVertices.size() || cmd.firstIndex + cmd.indexCount > sourceIndices.size())
        return;
    vertices.assign(sourceVertices.begin() + cmd.firstVertex, sourceVertices.begin() + cmd.firstVertex + cmd.vertexCount);
    indices.assign(sourceIndices.begin() + cmd.firstIndex, sourceIndices.begin() + cmd.firstIndex + cmd.indexCount);
    // The list's own vertices were placed when they were added and their indices are already
    // relative. Mesh data still needs both steps.
    if (!cmd.mesh) return;
    for (DrawVertex& v : vertices) v.position = cmd.transform.apply(v.position);
    for (uint32_t& i : indices) i -= cmd.firstVertex;
}

// Vertices come in submission order, not drawing order, and each stays in its command's own space.
// Texts have no vertices here and are passed over.
std::vector<DrawVertex> DrawList::drawnVertices() const {
    std::vector<DrawVertex> all, vertices;
    std::vector<uint32_t> indices;
    for (const DrawCommand& cmd : commands()) {
        if (cmd.kind == DrawCommand::Kind::Text) continue;
        resolve(cmd, vertices, indices);
        all.insert(all.end(), vertices.begin(), vertices.end());
    }
    return all;
}

// Copies the other list's commands behind this one's and renumbers them, so that at equal orders
// they are drawn later. Indices are relative to their command, so only the starting places shift:
// with 100 vertices here, a command that began at 8 begins at 108. Mesh commands point outside
// both lists and keep their ranges.
void DrawList::append(const DrawList& other) {
    assert(&other != this && !redirecting_);
    const uint32_t vertexBase = static_cast<uint32_t>(vertices_.size());
    const uint32_t indexBase = static_cast<uint32_t>(indices_.size());
    for (const DrawCommand& from : other.commands()) {
        DrawCommand& cmd = nextCommand();
        cmd = from;
        cmd.sequence = sequence_++;
        if (!cmd.mesh) {
            cmd.firstVertex += vertexBase;
            cmd.firstIndex += indexBase;
        }
    }
    vertices_.insert(vertices_.end(), other.vertices_.begin(), other.vertices_.end());
    indices_.insert(indices_.end(), other.indices_.begin(), other.indices_.end());
    // The copied commands hold bare mesh pointers, which must outlive a clear() of the other list.
    for (const auto& mesh : other.meshes_) keepMesh(mesh);
}

void DrawList::keepMesh(const std::shared_ptr<const DrawMesh>& mesh) {
    // Only the latest entry is compared, which catches runs of one mesh cheaply. A mesh kept twice
    // does no harm.
    if (!meshes_.empty() && meshes_.back() == mesh) return;
    // Room for many at once, as for the commands: a frame that shows more seldom allocates.
    if (meshes_.size() == meshes_.capacity()) meshes_.reserve(std::max<size_t>(meshes_.size() * 2, 256));
    meshes_.push_back(mesh);
}

// `command` is a place in submission order, not in sorted(). Size, box and alignment stay as they
// were.
void DrawList::replaceText(size_t command, const std::string& text) {
    assert(command < commandCount_ && commands_[command].kind == DrawCommand::Kind::Text);
    if (command < commandCount_ && commands_[command].kind == DrawCommand::Kind::Text) commands_[command].text = text;
}

// Where most of the shape methods end. It does not check the indices, so callers pass ones they
// built for these points or have checked, as polygonIndexed() does. The points may be the list's
// own scratch arrays.
void DrawList::fill(DrawSpace space, int order, const std::vector<Vec2>& points, const std::vector<uint32_t>& indices,
                    Color color) {
    if (points.empty() || indices.empty() || color.a <= 0) return;
    DrawCommand& cmd = begin(DrawCommand::Kind::Triangles, space, order);
    DrawVertex* out = addVertices(points.size());
    for (size_t i = 0; i < points.size(); ++i)
        out[i] = {place(points[i]), color, {}};
    addIndices(cmd, indices.data(), indices.size(), points.size());
}

void DrawList::fan(DrawSpace space, int order, const std::vector<Vec2>& convexPoints, Color color) {
    const size_t n = convexPoints.size();
    if (n < 3) return;
    scratchIndices_.clear();
    // Each triangle starts at point 0, so n points give n - 2 triangles: five points give 0,1,2,
    // then 0,2,3, then 0,3,4. This fits convex outlines only, as a concave one would be filled
    // outside its edge.
    for (uint32_t i = 1; i + 1 < n; ++i) scratchIndices_.insert(scratchIndices_.end(), {0u, i, i + 1});
    fill(space, order, convexPoints, scratchIndices_, color);
}

void DrawList::polygon(DrawSpace space, int order, const std::vector<Vec2>& points, Color color) {
    // When this leaves no indices, fill() returns without opening a command.
    tess::triangulate(points, scratchIndices_);
    fill(space, order, points, scratchIndices_, color);
}

void DrawList::polygonIndexed(DrawSpace space, int order, const std::vector<Vec2>& points,
                              const std::vector<uint32_t>& indices, Color color) {
    bool valid = indices.size() % 3 == 0;
    for (size_t i = 0; valid && i < indices.size(); ++i) valid = indices[i] < points.size();
    assert(valid && "polygon indices out of range");
    if (valid) fill(space, order, points, indices, color);
}

void DrawList::circle(DrawSpace space, int order, Vec2 centre, float radius, Color color, int segments) {
    if (!(radius > 0) || color.a <= 0) return;
    // A count of zero or less asks for one that suits the size on screen, so the transform,
    // redirect and pixels per unit should be set before the call. A caller's 1 or 2 is raised to
    // 3, the fewest that enclose an area.
    if (segments <= 0) segments = circleSegments(radius * segmentsScale(space));
    segments = std::max(segments, 3);
    scratchPoints_.clear();
    // Turning a rim vector step by step is exact enough for 128 segments and avoids a sine per point.
    const float step = 2 * kPi / static_cast<float>(segments), c = std::cos(step), s = std::sin(step);
    Vec2 rim{radius, 0};
    for (int i = 0; i < segments; ++i) {
        scratchPoints_.push_back(centre + rim);
        rim = {rim.x * c - rim.y * s, rim.x * s + rim.y * c};
    }
    tess::convexRingIndices(scratchPoints_.size(), scratchIndices_);
    fill(space, order, scratchPoints_, scratchIndices_, color);
}

void DrawList::roundedRect(DrawSpace space, int order, Vec2 min, Vec2 max, float radius, Color color) {
    if (!(max.x > min.x && max.y > min.y)) return;
    // Each corner is a quarter of a circle. A radius of 30 pixels takes 23 segments for a whole
    // circle, which gives 5 per corner, and small radii still get 2.
    int perCorner = std::max(2, circleSegments(radius * segmentsScale(space)) / 4);
    tess::roundedRectPoints(min, max, radius, perCorner, scratchPoints_);
    tess::roundedRectIndices(scratchPoints_.size(), scratchIndices_);
    fill(space, order, scratchPoints_, scratchIndices_, color);
}

void DrawList::rect(DrawSpace space, int order, Vec2 min, Vec2 max, Color color) {
    verticalGradient(space, order, min, max, color, color);
}

void DrawList::verticalGradient(DrawSpace space, int order, Vec2 min, Vec2 max, Color bottom, Color top) {
    // The gradient is skipped only when both ends are invisible, so a fade from a colour to
    // nothing is still drawn.
    if (!(max.x > min.x && max.y > min.y) || (bottom.a <= 0 && top.a <= 0)) return;
    // Screen space has y down: its lower edge is max.y.
    const Color low = space == DrawSpace::World ? bottom : top;
    const Color high = space == DrawSpace::World ? top : bottom;
    const DrawVertex v[4] = {{min, low, {}}, {{max.x, min.y}, low, {}}, {max, high, {}}, {{min.x, max.y}, high, {}}};
    const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    triangles(space, order, v, 4, idx, 6);
}

void DrawList::lineStrip(DrawSpace space, int order, const std::vector<Vec2>& points, float width, Color color,
                         bool closed) {
    if (color.a <= 0) return;
    tess::stroke(points, width, closed, scratchPoints_, scratchIndices_);
    fill(space, order, scratchPoints_, scratchIndices_, color);
}

void DrawList::text(DrawSpace space, int order, const std::string& text, Vec2 origin, float size, Color color,
                    int align, Vec2 box, bool bold) {
    if (text.empty() || !(size > 0) || color.a <= 0) return;
    DrawCommand& cmd = begin(DrawCommand::Kind::Text, space, order);
    // A text carries an origin and sizes instead of vertices, so the redirect is applied to them
    // here. The scale is taken without its sign, because a redirect that flips y has a negative
    // one: size 0.5 at scale -40 becomes 20 pixels.
    if (redirected_) {
        const float s = std::fabs(redirect_.scale.y);
        origin = redirect_.apply(origin);
        size *= s;
        box = box * s;
    }
    cmd.text = text;
    cmd.origin = origin;
    cmd.fontSize = size;
    cmd.color = color;
    cmd.align = std::clamp(align, 0, 2);
    cmd.boxSize = box;
    cmd.bold = bold;
}

void DrawList::image(DrawSpace space, int order, const std::string& image, Vec2 min, Vec2 max, Color tint,
                     float rotationDeg) {
    if (image.empty() || !(max.x > min.x && max.y > min.y) || tint.a <= 0) return;
    // Texture rows run down the screen: in world space (y up) the top row is at max.y.
    const float vLow = space == DrawSpace::World ? 1.0f : 0.0f, vHigh = 1.0f - vLow;
    DrawVertex v[4] = {{min, tint, {0, vLow}},
                       {{max.x, min.y}, tint, {1, vLow}},
                       {max, tint, {1, vHigh}},
                       {{min.x, max.y}, tint, {0, vHigh}}};
    // Turned about its own centre in the caller's coordinates, before append() places the corners.
    if (rotationDeg != 0) {
        const Vec2 centre = (min + max) * 0.5f;
        for (DrawVertex& q : v) q.position = centre + (q.position - centre).rotated(rotationDeg);
    }
    const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    append(begin(DrawCommand::Kind::Image, space, order, image), v, 4, idx, 6);
}

// Walks the commands in drawing order and counts a new call where opacity, image or clip differs
// from the command before. Triangles are opaque only if all their vertices are, and images count
// as not opaque whatever their tint.
DrawList::Counts DrawList::counts() {
    Counts c;
    c.commands = commandCount_;
    const DrawCommand* last = nullptr;
    bool lastOpaque = false;
    for (const DrawCommand& cmd : sorted()) {
        c.vertices += cmd.vertexCount;
        if (cmd.kind == DrawCommand::Kind::Text) {
            ++c.calls;
            // A text breaks the run, so whatever follows it starts a new call even if it matches
            // what came before.
            last = nullptr;
            continue;
        }
        const std::vector<DrawVertex>& source = cmd.mesh ? cmd.mesh->vertices : vertices_;
        bool opaque = cmd.kind != DrawCommand::Kind::Image;
        for (uint32_t i = 0; opaque && i < cmd.vertexCount && cmd.firstVertex + i < source.size(); ++i)
            opaque = source[cmd.firstVertex + i].color.a >= 1.0f;
        if (!last || opaque != lastOpaque || cmd.image != last->image || std::memcmp(cmd.clip, last->clip, sizeof cmd.clip) != 0)
            ++c.calls;
        last = &cmd;
        lastOpaque = opaque;
    }
    return c;
}

// Builds the drawing order afresh on each call: world before screen, then by sorting order, then
// by submission. The list holds pointers into commands_, so it must not be used after more
// commands are added.
DrawList::SortedView DrawList::sorted() {
    // Sort small keys, then list the commands once in that order. The sequence breaks ties, so
    // equal orders keep their submission order.
    sortKeys_.clear();
    sortKeys_.reserve(commandCount_);
    bool inOrder = true;
    for (const DrawCommand& c : commands()) {
        // Bit 63 is the space, bits 31 to 62 the order and the low 31 bits the sequence. Flipping
        // the order's sign bit makes negative orders sort first as unsigned numbers: -1 becomes
        // 0x7fffffff and 0 becomes 0x80000000.
        const uint64_t key = (static_cast<uint64_t>(c.space == DrawSpace::Screen) << 63) |
                             (static_cast<uint64_t>(static_cast<uint32_t>(c.sortingOrder) ^ 0x80000000u) << 31) |
                             (c.sequence & 0x7fffffffu);
        inOrder = inOrder && (sortKeys_.empty() || sortKeys_.back() < key);
        sortKeys_.push_back(key);
    }
    sorted_.clear();
    sorted_.reserve(commandCount_);
    // Commands already submitted in drawing order need no sort.
    if (inOrder) {
        for (const DrawCommand& c : commands()) sorted_.push_back(&c);
        return SortedView(sorted_);
    }
    std::sort(sortKeys_.begin(), sortKeys_.end());
    // The sequence doubles as the index into commands_. That holds because each command taken from
    // nextCommand() gets the next sequence number, and clear() resets both counters together.
    for (uint64_t key : sortKeys_) sorted_.push_back(&commands_[key & 0x7fffffffu]);
    return SortedView(sorted_);
}

}  // namespace engine
