#pragma once
// Draws the ShapeRenderers of its object and of the objects below it (down to another
// ShapeBatch) from triangles prepared once, so that scenery costs a few draw-list commands a
// frame however many shapes it has, and only what the camera sees is drawn.
//
// Parts that keep still relative to the batch's object are baked into one mesh in its space, in
// cells along x that the camera culls; parts that move relative to it (a turning wheel, an
// animated limb) are noticed through their transforms and drawn each through its own transform.
// The shapes' fields are read when the batch is built: after changing the fields of a batched
// shape, call rebuild(). Enabling, disabling or destroying a batched shape rebuilds the batch by
// itself; a shape added below a built batch is drawn on its own until the next rebuild. Shapes
// that fill the view (a sky) are always drawn on their own.
//
// Content: {"type": "ShapeBatch"}, optionally "cellWidth" (world units along x, default 12).
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <span>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/render/Renderer.h"

namespace engine {

class Object;
class ShapeRenderer;
struct DrawMesh;

// Part of a prepared mesh with one sorting order: the triangles of one cell, or of one moving part.
struct MeshRange {
    int order;
    int64_t cell;  // along x (0 for a moving part's)
    uint32_t firstVertex, vertexCount, firstIndex, indexCount;
    Vec2 min, max;  // bounds in the mesh's space
};

class ShapeBatch final : public Renderer {
public:
    float cellWidth = 12;

    ShapeBatch() { mayPark_ = true; }
    void submit(DrawList& list, const RenderContext& context) override;
    bool stillBounds(Vec2& min, Vec2& max, bool& empty) const override;
    bool drawsBelow() const override { return true; }
    void onEnable() override;
    void onDisable() override;
    void built() override { makeRoom(); }
    // Reads the shapes again before the next frame is drawn.
    void rebuild();

    size_t shapeCount() const { return members_.size(); }
    size_t movingPartCount() const;
    size_t movingGroupCount() const { return groups_.size(); }
    size_t rangeCount() const;

protected:
    void memberChanged() override { rebuild(); }
    void prepare(const RenderContext& context) override;

private:
    // The objects that carry batched shapes, each with the shapes it carries.
    struct Part {
        Ref<Object> object;
        uint32_t firstShape = 0, shapeCount = 0;  // in members_
        Ref<Object> anchor;  // what it moves with (itself or an object above it); none: still
        uint64_t stamp = 0;  // its placement relative to the anchor (or the batch) when baked
    };
    struct OrderRun { size_t first, end; };
    // Triangles made from a set of parts, shared by every batch made of the same.
    struct Baked;
    using BakedCache = std::unordered_map<uint64_t, std::shared_ptr<const Baked>>;
    static BakedCache& bakedStills();
    static BakedCache& bakedGroups();
    // Parts that move with one object, baked in that object's space (one range per sorting
    // order) and drawn through its transform.
    struct Group {
        Ref<Object> anchor;
        std::shared_ptr<const Baked> baked;
    };

    void collect();
    void bake(const RenderContext& context);
    std::shared_ptr<const Baked> baked(BakedCache& kept, const Object* anchor, float scale, float cells, float ppu);
    void releaseAll(bool redraw);
    void reanchor(Part& part);
    const Transform& reference(const Part& part) const;
    bool farFromView(const RenderContext& context) const;

    std::span<Part> liveParts() { return {parts_.data(), partCount_}; }
    std::span<const Ref<ShapeRenderer>> shapesOf(const Part& part) const {
        return {members_.data() + part.firstShape, part.shapeCount};
    }
    void makeRoom();
    std::span<const Part> liveParts() const { return {parts_.data(), partCount_}; }

    std::vector<Part> parts_;  // the first partCount_ are the batch's; the rest keep their room
    size_t partCount_ = 0;
    std::vector<Group> groups_;
    std::vector<Ref<ShapeRenderer>> members_;
    std::shared_ptr<const Baked> still_;  // the parts that keep still, in this object's space, in cells
    uint64_t bakedAt_ = 0;   // the newest transform stamp when last baked
    uint64_t lookedAt_ = 0;  // the stamp below this object when its parts were last looked at
    bool dirty_ = true;
    bool baked_ = false;
    bool roomMade_ = false;
};

}  // namespace engine
