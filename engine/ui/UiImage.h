#pragma once
// A filled shape or picture in an interface rect: colour, optional image, rounded corners,
// optional outline and a vertical gradient (colour at the bottom, topColor at the top).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

class DrawList;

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
};

}  // namespace engine
