#pragma once
// The frame's drawing as a list of commands: built each frame by renderers and the interface,
// drawn by the window, skipped by the headless front end, inspected by tests.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace mf {

struct DrawVertex {
    Vec2 position;  // world units (world space) or canvas pixels of the window (screen space)
    Color color;
    Vec2 uv;        // texture coordinates when the command has an image
};

enum class DrawSpace { World, Screen };

struct DrawCommand {
    enum class Kind { Triangles, Text, Image } kind = Kind::Triangles;
    DrawSpace space = DrawSpace::World;
    int sortingOrder = 0;     // lower first; equal orders keep submission order
    uint32_t sequence = 0;    // submission order, set by the list
    // Triangles / Image: indexed triangles.
    uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    // Image: resource path of a PNG under assets/ ("Sprites/coin").
    std::string image;
    // Text: UTF-8 string drawn with its top-left corner... see TextAlign.
    std::string text;
    float fontSize = 0;       // pixels (screen) or world units (world)
    Color color;
    Vec2 origin;              // text anchor point
    Vec2 boxSize;             // text box (for alignment and wrapping); 0: no box
    int align = 0;            // 0 left, 1 centre, 2 right (horizontal); vertical is centred in the box
    bool bold = false;
    // Screen-space clip rectangle (x, y, w, h); w <= 0: none.
    float clip[4] = {0, 0, 0, 0};
};

class DrawList {
public:
    void clear();
    // Shapes. All append triangles to one command.
    void polygon(DrawSpace space, int order, const std::vector<Vec2>& points, Color color);  // convex or simple (ear-clipped)
    void circle(DrawSpace space, int order, Vec2 centre, float radius, Color color, int segments = 0);
    void roundedRect(DrawSpace space, int order, Vec2 min, Vec2 max, float radius, Color color);
    void rect(DrawSpace space, int order, Vec2 min, Vec2 max, Color color);
    void verticalGradient(DrawSpace space, int order, Vec2 min, Vec2 max, Color bottom, Color top);
    void lineStrip(DrawSpace space, int order, const std::vector<Vec2>& points, float width, Color color, bool closed = false);
    void outline(DrawSpace space, int order, const std::vector<Vec2>& points, float width, Color color) {
        lineStrip(space, order, points, width, color, true);
    }
    void text(DrawSpace space, int order, const std::string& text, Vec2 origin, float size, Color color,
              int align = 0, Vec2 box = {}, bool bold = false);
    void image(DrawSpace space, int order, const std::string& image, Vec2 min, Vec2 max, Color tint = {},
               float rotationDeg = 0);
    // Raw triangles (vertices in the given space).
    void triangles(DrawSpace space, int order, const DrawVertex* v, size_t vcount, const uint32_t* idx, size_t icount);

    // Current clip for screen commands that follow (interface masks); clearClip ends it.
    void setClip(float x, float y, float w, float h);
    void clearClip();

    // Commands in drawing order (stable sort by space: world first, then screen; then order).
    const std::vector<DrawCommand>& sorted();
    const std::vector<DrawCommand>& commands() const { return commands_; }
    const std::vector<DrawVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }

private:
    DrawCommand& begin(DrawCommand::Kind kind, DrawSpace space, int order);
    std::vector<DrawCommand> commands_, sorted_;
    std::vector<DrawVertex> vertices_;
    std::vector<uint32_t> indices_;
    float clip_[4] = {0, 0, 0, 0};
    uint32_t sequence_ = 0;
};

}  // namespace mf
