#include "engine/render/ShapeBatch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/render/RenderModule.h"
#include "engine/render/ShapeRenderer.h"

namespace engine {
namespace {

bool fillsView(const ShapeRenderer& s) {
    return s.fillView && (s.kind == ShapeRenderer::Kind::Rect || s.kind == ShapeRenderer::Kind::Gradient);
}

Affine2 affineOf(const Transform& t) {
    Affine2 a;
    a.translation = t.position().xy();
    t.rotationCosSin(a.cosA, a.sinA);
    a.scale = t.lossyScale();
    return a;
}

// Where `o` sits in `root`'s space: local placements composed up to the root, as world
// placements are composed up to the top.
Affine2 relativeAffine(const Object& o, const Transform& root) {
    Vec2 position{0, 0}, scale{1, 1};
    float rotation = 0;
    for (const Transform* t = &o.transform(); t && t != &root; t = t->parent()) {
        const Vec2 s = t->localScale();
        position = t->localPosition().xy() + Vec2(position.x * s.x, position.y * s.y).rotated(t->localRotation());
        rotation += t->localRotation();
        scale = {scale.x * s.x, scale.y * s.y};
    }
    return Affine2::make(position, rotation, scale);
}

void grow(Vec2& min, Vec2& max, Vec2 p) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
}

// One shape's triangles placed in the mesh's space, before they are sorted into place.
struct Piece {
    int order;
    int64_t cell;
    uint32_t sequence, firstVertex, vertexCount, firstIndex, indexCount;
    Vec2 min, max;
};

struct Scratch {
    std::vector<DrawVertex> vertices;
    std::vector<uint32_t> indices;  // relative to their piece's first vertex
    std::vector<Piece> pieces;
    void clear() {
        vertices.clear();
        indices.clear();
        pieces.clear();
    }
};

void addPiece(Scratch& s, ShapeRenderer& shape, const Affine2& place, float pixelsPerUnit, float scale, float cellWidth) {
    const ShapeGeometry& g = shape.geometry(roundSegments(shape, pixelsPerUnit, scale));
    if (g.empty()) return;
    const Color colors[3] = {shape.color, shape.kind == ShapeRenderer::Kind::Gradient ? shape.colorTop : shape.color,
                             shape.outlineColor};
    Piece p{shape.sortingOrder, 0, static_cast<uint32_t>(s.pieces.size()), static_cast<uint32_t>(s.vertices.size()),
            static_cast<uint32_t>(g.positions.size()), static_cast<uint32_t>(s.indices.size()),
            static_cast<uint32_t>(g.indices.size()), {}, {}};
    for (size_t i = 0; i < g.positions.size(); ++i) {
        const Vec2 at = place.apply(g.positions[i]);
        if (i == 0) p.min = p.max = at;
        grow(p.min, p.max, at);
        s.vertices.push_back({at, colors[g.slots[i]], {}});
    }
    s.indices.insert(s.indices.end(), g.indices.begin(), g.indices.end());
    if (cellWidth > 0) p.cell = static_cast<int64_t>(std::floor((p.min.x + p.max.x) * 0.5f / cellWidth));
    s.pieces.push_back(p);
}

// What the still part of a batch is made from, so that the same scenery built again (a restart
// builds the level anew) takes the triangles made last time instead of making them again.
class Fingerprint {
public:
    // Eight bytes a step, and a long run (a level's ground is thousands of points, hashed on
    // every restart) in four lanes that do not wait for each other.
    void add(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        size_t i = 0;
        if (size >= 64) {
            uint64_t lanes[4] = {hash_, hash_ ^ 0x9e3779b97f4a7c15ull, hash_ + 0x632be59bd9b4e019ull, ~hash_};
            for (; i + 32 <= size; i += 32)
                for (int k = 0; k < 4; ++k) {
                    uint64_t word;
                    std::memcpy(&word, bytes + i + 8 * k, 8);
                    lanes[k] = step(lanes[k], word);
                }
            for (uint64_t lane : lanes) mix(lane);
        }
        for (; i + 8 <= size; i += 8) {
            uint64_t word;
            std::memcpy(&word, bytes + i, 8);
            mix(word);
        }
        if (i < size) {
            uint64_t tail = 0;
            std::memcpy(&tail, bytes + i, size - i);
            mix(tail ^ (static_cast<uint64_t>(size - i) << 56));
        }
    }
    template <class T> void add(const T& value) { add(&value, sizeof value); }
    void add(const Affine2& a) {
        static_assert(sizeof(Affine2) == 6 * sizeof(float), "no padding: every byte hashed is a field's");
        add(&a, sizeof a);
    }
    // The fields side by side, taken in one run (four lanes) rather than one after another: a
    // restart fingerprints every batched shape of the level.
    void add(const ShapeRenderer& s, int segments) {
        struct Fields {
            uint64_t pointCount;
            int32_t kind, segments;
            Vec2 size, pivot;
            float radius, width;
            Vec2 offset;
            float angle;
            Color color, colorTop;
            float outlineWidth;
            Color outlineColor;
            int32_t sortingOrder, unused;
        };
        static_assert(sizeof(Fields) == 8 + 4 * 26, "no padding: every byte hashed is a field's");
        const Fields f{s.points.size(), static_cast<int32_t>(s.kind), segments, s.size, s.pivot, s.radius, s.width,
                       s.offset, s.angle, s.color, s.colorTop, s.outlineWidth, s.outlineColor, s.sortingOrder, 0};
        add(&f, sizeof f);
        if (!s.points.empty()) add(s.points.data(), s.points.size() * sizeof(Vec2));
    }
    uint64_t value() const { return hash_; }

private:
    static uint64_t step(uint64_t hash, uint64_t word) {
        word *= 0x87c37b91114253d5ull;
        word = (word << 31) | (word >> 33);
        word *= 0x4cf5ad432745937full;
        hash ^= word;
        return ((hash << 27) | (hash >> 37)) * 5 + 0x52dce729;
    }
    void mix(uint64_t word) { hash_ = step(hash_, word); }
    uint64_t hash_ = 0xcbf29ce484222325ull;
};

// Bounded: a few levels' scenery; past that it starts again.
constexpr size_t kMaxBaked = 160;

// The pieces sorted by order, then cell, then as they came; one range per (order, cell).
std::shared_ptr<const DrawMesh> pack(Scratch& s, std::vector<MeshRange>& ranges) {
    ranges.clear();
    if (s.pieces.empty()) return nullptr;
    std::sort(s.pieces.begin(), s.pieces.end(), [](const Piece& a, const Piece& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.cell != b.cell) return a.cell < b.cell;
        return a.sequence < b.sequence;
    });
    auto mesh = std::make_shared<DrawMesh>();
    mesh->vertices.reserve(s.vertices.size());
    mesh->indices.reserve(s.indices.size());
    for (size_t i = 0; i < s.pieces.size(); ++i) {
        const Piece& p = s.pieces[i];
        const bool next = i == 0 || p.order != s.pieces[i - 1].order || p.cell != s.pieces[i - 1].cell;
        const uint32_t base = static_cast<uint32_t>(mesh->vertices.size());
        if (next)
            ranges.push_back({p.order, p.cell, base, 0, static_cast<uint32_t>(mesh->indices.size()), 0, p.min, p.max});
        MeshRange& r = ranges.back();
        mesh->vertices.insert(mesh->vertices.end(), s.vertices.begin() + p.firstVertex,
                              s.vertices.begin() + p.firstVertex + p.vertexCount);
        for (uint32_t k = 0; k < p.indexCount; ++k) mesh->indices.push_back(base + s.indices[p.firstIndex + k]);
        r.vertexCount += p.vertexCount;
        r.indexCount += p.indexCount;
        grow(r.min, r.max, p.min);
        grow(r.min, r.max, p.max);
    }
    return mesh;
}

// The view's box seen from a space placed by `a`: its corners taken back through a, boxed again.
void viewIn(const Affine2& a, Vec2 viewMin, Vec2 viewMax, Vec2& min, Vec2& max) {
    const Vec2 corners[4] = {viewMin, {viewMax.x, viewMin.y}, viewMax, {viewMin.x, viewMax.y}};
    for (int i = 0; i < 4; ++i) {
        const Vec2 d = corners[i] - a.translation;
        Vec2 local{d.x * a.cosA + d.y * a.sinA, -d.x * a.sinA + d.y * a.cosA};
        local = {a.scale.x != 0 ? local.x / a.scale.x : 0, a.scale.y != 0 ? local.y / a.scale.y : 0};
        if (i == 0) min = max = local;
        grow(min, max, local);
    }
}

bool overlaps(const MeshRange& r, Vec2 min, Vec2 max) {
    return r.max.x >= min.x && r.min.x <= max.x && r.max.y >= min.y && r.min.y <= max.y;
}

}  // namespace

struct ShapeBatch::Baked {
    std::shared_ptr<const DrawMesh> mesh;
    std::vector<MeshRange> ranges;  // by sorting order, then cell along x
    std::vector<OrderRun> orders;   // the ranges of each sorting order
    Vec2 min, max;                  // bounds of all the ranges
    float reach = 0;                // how far a piece reaches out of its cell
    float radius = 0;               // how far from the origin the ranges reach
};

ShapeBatch::BakedCache& ShapeBatch::bakedStills() {
    static BakedCache kept;
    return kept;
}

ShapeBatch::BakedCache& ShapeBatch::bakedGroups() {
    static BakedCache kept;
    return kept;
}

// The triangles of the parts that move with `anchor` (none: the parts that keep still) in its
// space, made once for the same shapes in the same places: a restart builds the level anew, and
// a part that starts moving bakes its batch again.
std::shared_ptr<const ShapeBatch::Baked> ShapeBatch::baked(BakedCache& kept, const Object* anchor, float scale,
                                                           float cells, float ppu) {
    const Transform& space = anchor ? anchor->transform() : transform();
    auto places = [&](auto&& each) {
        for (const Part& part : liveParts()) {
            const Object* o = part.object.get();
            if (!o || part.anchor.get() != anchor) continue;
            each(part, relativeAffine(*o, space));
        }
    };
    Fingerprint fingerprint;
    fingerprint.add(ppu);
    fingerprint.add(scale);
    fingerprint.add(cells);
    places([&](const Part& part, const Affine2& place) {
        fingerprint.add(place);
        for (auto& shape : shapesOf(part))
            if (ShapeRenderer* s = shape.get()) fingerprint.add(*s, roundSegments(*s, ppu, scale * place.maxScale()));
    });
    if (auto it = kept.find(fingerprint.value()); it != kept.end()) return it->second;

    thread_local Scratch scratch;
    scratch.clear();
    places([&](const Part& part, const Affine2& place) {
        for (auto& shape : shapesOf(part))
            if (ShapeRenderer* s = shape.get()) addPiece(scratch, *s, place, ppu, scale * place.maxScale(), cells);
    });
    auto made = std::make_shared<Baked>();
    for (const Piece& p : scratch.pieces) {
        const float centre = (p.min.x + p.max.x) * 0.5f;
        made->reach = std::max(made->reach, std::max(centre - p.min.x, p.max.x - centre));
    }
    made->mesh = pack(scratch, made->ranges);
    const std::vector<MeshRange>& ranges = made->ranges;
    for (size_t i = 0; i < ranges.size(); ++i) {
        if (i == 0 || ranges[i].order != ranges[i - 1].order) made->orders.push_back({i, i});
        made->orders.back().end = i + 1;
        if (i == 0) made->min = ranges[i].min, made->max = ranges[i].max;
        grow(made->min, made->max, ranges[i].min);
        grow(made->min, made->max, ranges[i].max);
    }
    if (!ranges.empty())
        for (const Vec2 corner : {made->min, made->max, Vec2(made->min.x, made->max.y), Vec2(made->max.x, made->min.y)})
            made->radius = std::max(made->radius, corner.length());
    if (kept.size() >= kMaxBaked) kept.clear();
    kept[fingerprint.value()] = made;
    return made;
}

size_t ShapeBatch::rangeCount() const {
    size_t n = still_ ? still_->ranges.size() : 0;
    for (const Group& g : groups_)
        if (g.baked) n += g.baked->ranges.size();
    return n;
}

size_t ShapeBatch::movingPartCount() const {
    const auto parts = liveParts();
    return static_cast<size_t>(std::count_if(parts.begin(), parts.end(), [](const Part& p) { return bool(p.anchor); }));
}

void ShapeBatch::onEnable() {
    Renderer::onEnable();
    rebuild();
}

void ShapeBatch::rebuild() {
    dirty_ = true;
    if (isActiveAndEnabled()) prepareBeforeBuild();
}

void ShapeBatch::prepare(const RenderContext& context) {
    if (!dirty_) return;
    collect();
    // The world pass submits it in this same build, and nothing moves before then: baked now,
    // while the shapes just read are still in the cache (a level's batches are all collected
    // before the first is submitted), as submit() would bake it.
    if (!inWorldPass()) return;
    lookedAt_ = transform().stampBelow();
    bake(context);
}

void ShapeBatch::onDisable() {
    releaseAll(!object().dying());
    parts_.clear();
    partCount_ = 0;
    groups_.clear();
    still_.reset();
    dirty_ = true;
    Renderer::onDisable();
}

void ShapeBatch::releaseAll(bool redraw) {
    for (auto& ref : members_)
        if (ShapeRenderer* s = ref.get()) release(*s, redraw);
    members_.clear();
}

namespace {
// Shared by every batch (one collects at a time).
thread_local std::vector<Ref<ShapeRenderer>> tBefore;
thread_local std::vector<Object*> tPending;
}  // namespace

// Room for every shape below, the inactive ones too: what is shown later mid-ride (a crate's
// pieces, a gate that opens) then fits.
void ShapeBatch::makeRoom() {
    if (roomMade_) return;
    roomMade_ = true;
    size_t shapes = 0, parts = 0, objects = 0;
    tPending.assign(1, &object());
    while (!tPending.empty()) {
        Object* o = tPending.back();
        tPending.pop_back();
        ++objects;
        bool ownBatch = false, carries = false;
        for (const auto& c : o->components()) {
            if (o != &object() && componentAs<ShapeBatch>(c.get())) ownBatch = true;
            if (componentAs<ShapeRenderer>(c.get())) ++shapes, carries = true;
        }
        if (ownBatch) continue;
        if (carries) ++parts;
        for (Object* child : o->children()) tPending.push_back(child);
    }
    // Headroom for objects that come below the batch mid-ride (placed or made there).
    auto ahead = [](size_t n) { return n + n / 2 + 8; };
    members_.reserve(ahead(shapes));
    parts_.reserve(ahead(parts));
    groups_.reserve(ahead(parts));
    tBefore.reserve(ahead(shapes));
    tPending.reserve(objects);
}

void ShapeBatch::collect() {
    // Let go of everything, take back what is still here, and give the rest back to the module.
    // The batch's own lists are filled again in place, so a batch whose members come and go
    // keeps its room.
    if (!roomMade_) makeRoom();
    std::vector<Ref<ShapeRenderer>>& before = tBefore;
    std::vector<Object*>& pending = tPending;
    before.assign(members_.begin(), members_.end());
    for (auto& ref : before)
        if (ShapeRenderer* s = ref.get()) release(*s, false);
    members_.clear();
    size_t partCount = 0;
    pending.assign(1, &object());
    while (!pending.empty()) {
        Object* o = pending.back();
        pending.pop_back();
        if (!o->activeSelf()) continue;
        bool ownBatch = false;
        if (o != &object())
            for (const auto& c : o->components())
                if (componentAs<ShapeBatch>(c.get())) ownBatch = true;
        if (ownBatch) continue;
        if (partCount == parts_.size()) parts_.emplace_back();
        Part& part = parts_[partCount];
        part.firstShape = static_cast<uint32_t>(members_.size());
        part.shapeCount = 0;
        for (const auto& c : o->components()) {
            auto* s = componentAs<ShapeRenderer>(c.get());
            if (!s || !s->isActiveAndEnabled() || fillsView(*s) || s->drawnBy()) continue;
            claim(*s);
            members_.emplace_back(s);
            ++part.shapeCount;
        }
        if (part.shapeCount > 0) {
            part.object = Ref<Object>(o);
            part.anchor = {};
            part.stamp = 0;
            ++partCount;
        }
        // Depth first, children in their order: the order the shapes were enabled in.
        const auto& children = o->children();
        for (size_t i = children.size(); i-- > 0;) pending.push_back(children[i]);
    }
    // A part left over holds no shapes: kept, with its room, for a later collect.
    for (size_t i = partCount; i < parts_.size(); ++i) {
        parts_[i].object = {};
        parts_[i].shapeCount = 0;
    }
    partCount_ = partCount;
    for (auto& ref : before)
        if (ShapeRenderer* s = ref.get(); s && !s->drawnBy() && s->isActiveAndEnabled() && !s->object().dying())
            world().module<RenderModule>().addRenderer(s);
    before.clear();
    dirty_ = false;
    baked_ = false;
}

const Transform& ShapeBatch::reference(const Part& part) const {
    const Object* anchor = part.anchor.get();
    return anchor ? anchor->transform() : transform();
}

// The part moves with the nearest object on its way up that changed since the last bake.
void ShapeBatch::reanchor(Part& part) {
    part.anchor.reset();
    Object* o = part.object.get();
    for (Object* at = o; at && at != &object(); at = at->parent())
        if (at->transform().ownStamp() > bakedAt_) {
            part.anchor = Ref<Object>(at);
            return;
        }
    if (o && o != &object()) part.anchor = Ref<Object>(o);  // it moved some other way: on its own
}

void ShapeBatch::bake(const RenderContext& context) {
    groups_.clear();
    const float ppu = context.pixelsPerUnit();
    const float rootScale = worldAffine(*this).maxScale();
    for (Part& part : liveParts()) {
        Object* o = part.object.get();
        if (!o) continue;
        if (part.anchor && !part.anchor.get()) part.anchor = Ref<Object>(o);  // the anchor went away
        const Transform& ref = reference(part);
        part.stamp = o->transform().changeStampBelow(ref);
        if (!part.anchor) continue;
        Object* anchor = part.anchor.get();
        if (std::none_of(groups_.begin(), groups_.end(), [&](const Group& g) { return g.anchor.get() == anchor; })) {
            // Room for every part at the first group: parts start moving mid-ride.
            if (groups_.capacity() < partCount_) groups_.reserve(parts_.capacity());
            groups_.push_back({Ref<Object>(anchor), nullptr});
        }
    }
    // The parts that keep still, in this object's space.
    still_ = baked(bakedStills(), nullptr, rootScale, cellWidth, ppu);
    // Each group's parts, in the anchor's space.
    for (Group& g : groups_) {
        const Object* anchor = g.anchor.get();
        const Vec2 lossy = anchor->transform().lossyScale();
        g.baked = baked(bakedGroups(), anchor, std::max(std::fabs(lossy.x), std::fabs(lossy.y)), 0, ppu);
    }
    bakedAt_ = Transform::latestStamp();
    baked_ = true;
}

void ShapeBatch::submit(DrawList& list, const RenderContext& context) {
    constexpr DrawSpace W = DrawSpace::World;
    if (dirty_) collect();
    bool rebake = !baked_;
    // A part that moved relative to what it was baked with moves with something else from now on.
    // Parts and their anchors are all below this object: when nothing there changed since the
    // last look, none of them moved.
    const uint64_t below = transform().stampBelow();
    const bool look = baked_ && below != lookedAt_;
    lookedAt_ = below;
    for (size_t i = 0; look && i < partCount_; ++i) {
        Part& part = parts_[i];
        const Object* o = part.object.get();
        if (!o) continue;
        if (part.anchor && !part.anchor.get()) {
            rebake = true;
            continue;
        }
        if (o->transform().changeStampBelow(reference(part)) != part.stamp) {
            reanchor(part);
            rebake = true;
        }
    }
    if (rebake) bake(context);
    if (groups_.empty() && farFromView(context)) return;

    if (still_ && still_->mesh) {
        const Baked& still = *still_;
        const std::vector<MeshRange>& cells = still.ranges;
        const Affine2& root = placement();
        Vec2 min, max;
        viewIn(root, context.viewMin, context.viewMax, min, max);
        // A batch far from the view costs no more than this test.
        const bool inView = !cells.empty() && still.max.x >= min.x && still.min.x <= max.x && still.max.y >= min.y &&
                            still.min.y <= max.y;
        // Only the cells the view's width can reach are looked at; visible cells of one order
        // that follow each other are one command.
        const int64_t firstCell = cellWidth > 0 ? static_cast<int64_t>(std::floor((min.x - still.reach) / cellWidth)) : INT64_MIN;
        const int64_t lastCell = cellWidth > 0 ? static_cast<int64_t>(std::floor((max.x + still.reach) / cellWidth)) : INT64_MAX;
        const MeshRange* run = nullptr;
        uint32_t runVertices = 0, runIndices = 0;
        auto flush = [&] {
            if (run) list.mesh(W, run->order, still.mesh, run->firstVertex, runVertices, run->firstIndex, runIndices, root);
            run = nullptr;
        };
        for (const OrderRun& o : inView ? std::span<const OrderRun>(still.orders) : std::span<const OrderRun>()) {
            auto at = std::lower_bound(cells.begin() + static_cast<std::ptrdiff_t>(o.first),
                                       cells.begin() + static_cast<std::ptrdiff_t>(o.end), firstCell,
                                       [](const MeshRange& r, int64_t cell) { return r.cell < cell; });
            for (; at != cells.begin() + static_cast<std::ptrdiff_t>(o.end) && at->cell <= lastCell; ++at) {
                const MeshRange& cell = *at;
                if (!overlaps(cell, min, max)) {
                    flush();
                    continue;
                }
                if (!run) {
                    run = &cell;
                    runVertices = runIndices = 0;
                }
                runVertices += cell.vertexCount;
                runIndices += cell.indexCount;
            }
            flush();
        }
        flush();
    }
    for (const Group& group : groups_) {
        const Object* anchor = group.anchor.get();
        if (!anchor || !group.baked || !group.baked->mesh) continue;
        const Baked& g = *group.baked;
        const Affine2 place = affineOf(anchor->transform());
        const Vec2 centre = (g.min + g.max) * 0.5f;
        if (!context.visible(place.apply(centre), (g.max - g.min).length() * 0.5f * place.maxScale())) continue;
        for (const MeshRange& r : g.ranges)
            list.mesh(W, r.order, g.mesh, r.firstVertex, r.vertexCount, r.firstIndex, r.indexCount, place);
    }
}

// A batch that moves as a whole (a saw, a crusher) is tested before its placement is worked out:
// its still ranges lie within `radius` of its origin, and the view's box, taken into the batch's
// space as submit() takes it, within sqrt(2) times its half diagonal of the view's centre (over the
// smaller scale). Circles that far apart mean that submit() would find no range in view.
bool ShapeBatch::farFromView(const RenderContext& context) const {
    if (!still_ || !still_->mesh || still_->ranges.empty()) return false;
    const Transform& t = transform();
    const Vec2 s = t.lossyScale();
    const float smallest = std::min(std::fabs(s.x), std::fabs(s.y));
    const float largest = std::max(std::fabs(s.x), std::fabs(s.y));
    if (!(smallest > 0) || !std::isfinite(largest)) return false;
    const Vec2 centre = (context.viewMin + context.viewMax) * 0.5f;
    const float halfDiagonal = (context.viewMax - context.viewMin).length() * 0.5f;
    const float apart = (centre - t.position().xy()).length() / largest;
    // Widened well past any rounding of the placement's arithmetic.
    return apart > (1.4143f * halfDiagonal / smallest + still_->radius) * 1.01f + 1.0f;
}

// The boxes submit() tests against the view, in the world: the still cells' box through this
// object's placement (not turned: a turned box would not be the one tested), the moving groups'
// circles through their anchors'.
bool ShapeBatch::stillBounds(Vec2& min, Vec2& max, bool& empty) const {
    if (dirty_ || !baked_) return false;
    empty = true;
    auto add = [&](Vec2 lo, Vec2 hi) {
        if (empty) min = lo, max = hi;
        grow(min, max, lo);
        grow(min, max, hi);
        empty = false;
    };
    if (still_ && still_->mesh && !still_->ranges.empty()) {
        const Affine2& root = placement();
        if (root.sinA != 0 || root.scale.x == 0 || root.scale.y == 0) return false;
        const Vec2 a = root.apply(still_->min), b = root.apply(still_->max);
        add({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
    }
    for (const Group& group : groups_) {
        const Object* anchor = group.anchor.get();
        if (!anchor || !group.baked || !group.baked->mesh) continue;
        const Baked& g = *group.baked;
        const Affine2 place = affineOf(anchor->transform());
        const Vec2 centre = place.apply((g.min + g.max) * 0.5f);
        const float radius = (g.max - g.min).length() * 0.5f * place.maxScale();
        add(centre - Vec2(radius, radius), centre + Vec2(radius, radius));
    }
    return true;
}

MOTOFLIP_COMPONENT(ShapeBatch, FIELD(cellWidth), OPERATION(rebuild));

}  // namespace engine
