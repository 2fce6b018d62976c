#pragma once
// Text in the world (signs, floating scores), anchored at its object's position plus `offset`.
// Size follows the object's vertical scale; the text does not turn with the object.
//
// Content: {"type": "TextRenderer", "text": "GO!", "fontSize": 0.8, "color": "#FFFFFF",
//           "align": "center", "bold": true, "box": [0, 0], "offset": [0, 0], "sortingOrder": 10}
// With a box (world units) the text wraps at its width and is centred on the anchor.
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

class TextRenderer final : public Renderer {
public:
    enum class Align { Left, Center, Right };

    std::string text;
    float fontSize = 0.5f;  // world units (the height of a line)
    Color color;
    Align align = Align::Center;
    bool bold = false;
    Vec2 box;
    Vec2 offset;
    int sortingOrder = 0;

    TextRenderer() { mayPark_ = true; }
    void submit(DrawList& list, const RenderContext& context) override;
    bool stillBounds(Vec2& min, Vec2& max, bool& empty) const override;
    int drawOrder() const override { return sortingOrder; }
};

}  // namespace engine
