#pragma once
// The frame's drawing as a list of commands: built each frame by renderers and the interface,
// drawn by the window, skipped by the headless front end, inspected by tests.
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Position, rotation and scale applied to shape geometry: a renderer's object transform.
struct Affine2 {
    Vec2 translation;
    float cosA = 1, sinA = 0;
    Vec2 scale{1, 1};
    static Affine2 make(Vec2 translation, float rotationDeg, Vec2 scale) {
        float r = rotationDeg * kDeg2Rad;
        return {translation, std::cos(r), std::sin(r), scale};
    }
    Vec2 apply(Vec2 p) const {
        float x = p.x * scale.x, y = p.y * scale.y;
        return {translation.x + x * cosA - y * sinA, translation.y + x * sinA + y * cosA};
    }
    float maxScale() const { return std::fmax(std::fabs(scale.x), std::fabs(scale.y)); }
};

struct DrawVertex {
    Vec2 position;  // world units (world space) or canvas pixels of the window (screen space)
    Color color;
    Vec2 uv;        // texture coordinates when the command has an image
};

enum class DrawSpace { World, Screen };

// Triangles prepared once and drawn many times (a batch of static scenery): vertices in the
// space of whoever made them, drawn through a command's transform. Immutable once shared, so
// that a list drawn after its frame (a screenshot) still finds what it referenced.
struct DrawMesh {
    std::vector<DrawVertex> vertices;
    std::vector<uint32_t> indices;  // absolute: numbers of vertices of this mesh
};

struct DrawCommand {
    enum class Kind { Triangles, Text, Image } kind = Kind::Triangles;
    DrawSpace space = DrawSpace::World;
    int sortingOrder = 0;     // lower first; equal orders keep submission order
    uint32_t sequence = 0;    // submission order, set by the list
    // Triangles / Image: indexed triangles. Indices count from firstVertex (as SDL_RenderGeometry
    // takes them), so a batch of several shapes is one draw call.
    uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    // Triangles from a prepared mesh instead of the list's own arrays: the ranges index the mesh,
    // its indices are absolute, and its vertices go through `transform`.
    const DrawMesh* mesh = nullptr;
    Affine2 transform;
    // Image: resource path of a PNG under assets/ ("Sprites/coin").
    std::string image;
    // Text: a UTF-8 string. Without a box, `origin` is the anchor: the text's left end, centre or
    // right end (align 0, 1, 2), vertically centred on it. With a box, `origin` is the box's
    // top-left corner (the box extends right and down the screen, in either space), the text
    // wraps at the box width, aligns horizontally in it and is centred vertically.
    std::string text;
    float fontSize = 0;       // pixels (screen) or world units (world)
    Color color;
    Vec2 origin;              // text anchor point, or the box's top-left corner
    Vec2 boxSize;             // text box (for alignment and wrapping); 0: no box
    int align = 0;            // 0 left, 1 centre, 2 right (horizontal); vertical is centred in the box
    bool bold = false;
    // Screen-space clip rectangle (x, y, w, h); w <= 0: none.
    float clip[4] = {0, 0, 0, 0};
};

class DrawList {
public:
    void clear();  // also resets the clip and the transform
    // Shapes. All append triangles to one command.
    void polygon(DrawSpace space, int order, const std::vector<Vec2>& points, Color color);  // convex or simple (ear-clipped)
    void circle(DrawSpace space, int order, Vec2 centre, float radius, Color color, int segments = 0);
    void roundedRect(DrawSpace space, int order, Vec2 min, Vec2 max, float radius, Color color);
    void rect(DrawSpace space, int order, Vec2 min, Vec2 max, Color color);
    // `bottom` at the lower edge as seen: min.y in world space (y up), max.y in screen space (y down).
    void verticalGradient(DrawSpace space, int order, Vec2 min, Vec2 max, Color bottom, Color top);
    void lineStrip(DrawSpace space, int order, const std::vector<Vec2>& points, float width, Color color, bool closed = false);
    void outline(DrawSpace space, int order, const std::vector<Vec2>& points, float width, Color color) {
        lineStrip(space, order, points, width, color, true);
    }
    void text(DrawSpace space, int order, const std::string& text, Vec2 origin, float size, Color color,
              int align = 0, Vec2 box = {}, bool bold = false);
    // rotationDeg turns the quad about its centre (counter-clockwise in world space).
    void image(DrawSpace space, int order, const std::string& image, Vec2 min, Vec2 max, Color tint = {},
               float rotationDeg = 0);
    // Raw triangles (vertices in the given space).
    void triangles(DrawSpace space, int order, const DrawVertex* v, size_t vcount, const uint32_t* idx, size_t icount);
    // Room for `vcount` vertices that the caller fills with final positions (the list's transform
    // is not applied: place them with drawnTransform), drawn with these indices (relative to the
    // first of them, all below vcount).
    DrawVertex* addTriangles(DrawSpace space, int order, size_t vcount, const uint32_t* idx, size_t icount);
    // Where points placed by `transform` in `space` land: through the redirect, when world
    // triangles are redirected into the window.
    Affine2 drawnTransform(DrawSpace space, const Affine2& transform) const;
    // Part of a prepared mesh (vertices [firstVertex, +vertexCount), indices [firstIndex,
    // +indexCount) of `mesh`) through `transform`. The list keeps the mesh alive until clear().
    void mesh(DrawSpace space, int order, const std::shared_ptr<const DrawMesh>& mesh, uint32_t firstVertex,
              uint32_t vertexCount, uint32_t firstIndex, uint32_t indexCount, const Affine2& transform);
    // The final triangles of a command, whichever arrays hold them: vertices through the command's
    // transform, indices counting from the first of `vertices`.
    void resolve(const DrawCommand& cmd, std::vector<DrawVertex>& vertices, std::vector<uint32_t>& indices) const;
    // Every vertex the list draws, resolved, command after command as they were submitted.
    std::vector<DrawVertex> drawnVertices() const;

    // Appends another list's commands, in their order, after this list's own: as if they had been
    // drawn into this one, except that the first of them never joins this list's last command
    // (callers append where that cannot happen, or accept the extra command).
    void append(const DrawList& other);
    // The text of a text command (its index in commands()), for a list kept and appended again.
    void replaceText(size_t command, const std::string& text);

    // Current clip for screen commands that follow (interface masks); clearClip ends it.
    void setClip(float x, float y, float w, float h);
    void clearClip();

    // Geometry of the shape, image and raw-triangle calls that follow goes through this
    // transform (text does not). Renderers set their object's transform and draw in local units.
    void setTransform(const Affine2& transform);
    void clearTransform();
    // World pixels per world unit, so circles in world space get enough segments (default 72).
    void setPixelsPerUnit(float pixelsPerUnit);
    float pixelsPerUnit() const { return pixelsPerUnit_; }

    // World-space drawing that follows lands in window pixels instead, through this map (applied
    // after the object transform), as screen commands of `screenOrder`: an interface element
    // that shows world objects inside its rect. Texts keep their anchor and scale their size.
    void setRedirect(const Affine2& worldToScreen, int screenOrder);
    void clearRedirect() { redirecting_ = false; }
    bool redirecting() const { return redirecting_; }

    // A polygon already triangulated (indices into `points`, e.g. kept from tess::triangulate).
    void polygonIndexed(DrawSpace space, int order, const std::vector<Vec2>& points,
                        const std::vector<uint32_t>& indices, Color color);
    // Rim segments of a circle of this radius in pixels: enough that the rim looks round.
    static int circleSegments(float radiusPixels);
    // The same, and the radii [from, to) that all take that count (empty when none is known).
    static int circleSegments(float radiusPixels, float& from, float& to);

    // Commands in drawing order (stable sort by space: world first, then screen; then order).
    class SortedView {
    public:
        struct Iterator {
            const DrawCommand* const* at;
            const DrawCommand& operator*() const { return **at; }
            const DrawCommand* operator->() const { return *at; }
            Iterator& operator++() { ++at; return *this; }
            bool operator!=(const Iterator& o) const { return at != o.at; }
            bool operator==(const Iterator& o) const { return at == o.at; }
        };
        explicit SortedView(const std::vector<const DrawCommand*>& order) : order_(order) {}
        Iterator begin() const { return {order_.data()}; }
        Iterator end() const { return {order_.data() + order_.size()}; }
        size_t size() const { return order_.size(); }
        bool empty() const { return order_.empty(); }
        const DrawCommand& operator[](size_t i) const { return *order_[i]; }
    private:
        const std::vector<const DrawCommand*>& order_;
    };
    SortedView sorted();
    // What a window draws the list with: its draw calls (runs of triangle commands, in drawing
    // order, that share an image, a clip and being opaque or not; one per text) and vertices
    // (the list's own and those of the meshes it refers to).
    struct Counts {
        size_t commands = 0, calls = 0, vertices = 0;
    };
    Counts counts();
    std::span<const DrawCommand> commands() const { return {commands_.data(), commandCount_}; }
    const std::vector<DrawVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }

private:
    // The command to append to: the last one when it can take more (same kind, space, order, clip
    // and image), else a new one.
    DrawCommand& begin(DrawCommand::Kind kind, DrawSpace space, int order, const std::string& image = {});
    // Appends vertices (through the transform) and indices relative to them to the command.
    void append(DrawCommand& cmd, const DrawVertex* v, size_t vcount, const uint32_t* idx, size_t icount);
    DrawVertex* addVertices(size_t count);
    // Where a vertex of the current call lands: object transform, then the redirect if any.
    Vec2 place(Vec2 p) const {
        if (hasTransform_) p = transform_.apply(p);
        return redirected_ ? redirect_.apply(p) : p;
    }
    void addIndices(DrawCommand& cmd, const uint32_t* idx, size_t count, size_t shapeVertices);
    // Internal callers only: the indices are known to be in range.
    void fill(DrawSpace space, int order, const std::vector<Vec2>& points, const std::vector<uint32_t>& indices,
              Color color);
    void fan(DrawSpace space, int order, const std::vector<Vec2>& convexPoints, Color color);
    float segmentsScale(DrawSpace space) const;

    // Commands are kept from frame to frame and written over, so that their texts and image
    // names keep their room: the first commandCount_ are this frame's.
    std::vector<DrawCommand> commands_;
    size_t commandCount_ = 0;
    DrawCommand& nextCommand();
    DrawCommand& newCommand();
    std::vector<const DrawCommand*> sorted_;
    std::vector<std::shared_ptr<const DrawMesh>> meshes_;  // referenced by this frame's commands
    void keepMesh(const std::shared_ptr<const DrawMesh>& mesh);
    std::vector<DrawVertex> vertices_;
    std::vector<uint32_t> indices_;
    float clip_[4] = {0, 0, 0, 0};
    uint32_t sequence_ = 0;
    Affine2 transform_;
    bool hasTransform_ = false;
    Affine2 redirect_;
    int redirectOrder_ = 0;
    bool redirecting_ = false;
    bool redirected_ = false;  // the command begun last came from world space through the redirect
    float pixelsPerUnit_ = 72;
    // Scratch buffers reused between calls, so steady frames allocate nothing.
    std::vector<Vec2> scratchPoints_;
    std::vector<uint32_t> scratchIndices_;
    std::vector<uint64_t> sortKeys_;
};

}  // namespace engine
