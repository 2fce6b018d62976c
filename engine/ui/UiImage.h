#pragma once
// A filled shape or picture in an interface rect: colour, optional image, rounded corners,
// optional outline and a vertical gradient (colour at the bottom, topColor at the top).
#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

class DrawList;
struct DrawMesh;

class UiImage : public Component {
public:
    Color color;
    std::string image;        // resource path of a PNG under assets/; empty: a shape
    float cornerRadius = 0;   // reference pixels
    float outlineWidth = 0;   // reference pixels; 0: none
    Color outlineColor{0, 0, 0, 1};
    bool gradient = false;
    Color topColor;
    bool raycastTarget = true;  // takes pointers (and blocks them from what lies below)

    void setImage(const std::string& path) { image = path; }

    // `box` in window pixels (y down), `tint` multiplies every colour, `pixelsPerUnit` turns
    // reference pixels into window pixels.
    void draw(DrawList& list, int order, const UiBox& box, Color tint, float pixelsPerUnit) const;

private:
    // The triangles drawn for the last few looks (a button's own, held and dimmed ones), coloured,
    // relative to the box's top-left corner: a box drawn again with a look seen lately is drawn
    // from them as they are.
    struct Look {
        Vec2 size{-1, -1};
        float radius = -1, width = -1;
        bool gradient = false;
        Color fill, top, line;
        bool operator==(const Look&) const = default;
    };
    struct Made {
        Look look;
        std::shared_ptr<DrawMesh> mesh;
    };
    static constexpr size_t kLooksKept = 4;
    mutable std::array<Made, kLooksKept> made_;
    mutable size_t nextMade_ = 0;  // the slot a new look takes
};

}  // namespace engine
