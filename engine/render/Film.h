#pragma once
// A recorded stretch of the world's drawing, played back inside a rect (the house ads' video).
//
// Recording keeps, for every frame, the camera's view and each world renderer's triangles as a
// mesh in the renderer's own units plus a placement (the renderer's transform and an opacity):
// a mesh drawn before serves again when the new one is the same shape scaled, moved or faded,
// so scenery is one mesh for the whole film and a growing, fading puff one mesh for all puffs.
// Screen drawing (the interface) is left out. Playback maps the frame's view into the rect,
// keeping its proportions, and draws the meshes in their recorded order.
//
// File (JSON, numbers rounded): {"fps", "width", "height", "background": 0xRRGGBBAA,
//   "meshes": [{"p": [x, y, ...], "c": 0xRRGGBBAA or [per vertex], "i": [...]}],
//   "frames": [{"view": [cx, cy, orthoSize, rotation], "d": [...]}]}
// A frame's draws come in groups that share a placement (the parts of one object), each:
//   {"t": [tx, ty, angle, sx, sy, alpha], "m": [mesh, ...]}   a group of its own,
//   [from, count]                                           groups of the frame before, as they were,
//   [from, count, dx, dy]                                   the same, moved together,
//   [group, tx, ty, angle, sx, sy, alpha]                   a group of the frame before, placed anew.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/render/CameraView.h"
#include "engine/render/DrawList.h"

namespace engine {

class RenderModule;
class Renderer;

struct FilmMesh {
    std::vector<Vec2> points;
    std::vector<Color> colors;  // one a point
    std::vector<uint32_t> indices;
};

struct FilmDraw {
    uint32_t mesh = 0;
    Vec2 translation;
    float angle = 0;  // degrees
    Vec2 scale{1, 1};
    float alpha = 1;  // multiplies the mesh's opacity (an effect that fades)
    bool operator==(const FilmDraw&) const = default;
};

struct FilmFrame {
    CameraView view;
    std::vector<FilmDraw> draws;  // in drawing order
};

struct Film {
    float fps = 30;
    float width = 1280, height = 720;  // the recorded view, for its proportions
    Color background = Color::hex(0x1d2b3a);
    std::vector<FilmMesh> meshes;
    std::vector<FilmFrame> frames;

    float seconds() const { return fps > 0 ? static_cast<float>(frames.size()) / fps : 0; }
    // The frame shown `t` seconds in; a film shorter than its showing loops.
    const FilmFrame* frameAt(double t) const;
    // Appends `frame` fitted into the box boxMin..boxMax (window pixels, y down) as screen
    // commands of `order`, with the background filling the box.
    void draw(DrawList& list, int order, Vec2 boxMin, Vec2 boxMax, const FilmFrame& frame) const;

    nlohmann::json toJson() const;
    // False, with *error naming the place, when the text is not a film.
    static bool fromJson(const nlohmann::json& j, Film& out, std::string* error);
};

// Records the world drawing of a render module, a frame at a time.
class FilmRecorder {
public:
    FilmRecorder(float fps, float width, float height) { film_.fps = fps; film_.width = width; film_.height = height; }
    void capture(RenderModule& module);
    const Film& film() const { return film_; }

private:
    struct MeshFit {
        uint32_t mesh = 0;
        float scale = 1;
        Vec2 offset;
        float alpha = 1;
    };
    // A mesh drawn before that serves, scaled, moved and faded, or a new one.
    MeshFit meshFor(FilmMesh mesh);
    Film film_;
    DrawList list_;
    std::unordered_map<size_t, std::vector<uint32_t>> byShape_;  // meshes by their shape's key
};

}  // namespace engine
