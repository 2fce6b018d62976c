#pragma once
// A line of text in an interface rect: horizontally aligned, centred vertically.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

class DrawList;

class UiText : public Component {
public:
    enum class Align { Left, Center, Right };

    std::string text;
    float fontSize = 36;  // reference pixels
    Color color;
    Align align = Align::Center;
    bool bold = false;
    // Labels let pointers through to the button under them.
    bool raycastTarget = false;

    void setText(const std::string& value) { text = value; }

    void draw(DrawList& list, int order, const UiBox& box, Color tint, float pixelsPerUnit) const;
};

}  // namespace engine
