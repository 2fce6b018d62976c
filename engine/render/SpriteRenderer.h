#pragma once
// An image (PNG under assets/) drawn in the world through its object's transform.
//
// Content: {"type": "SpriteRenderer", "image": "Sprites/coin", "size": [1, 1], "pivot": [0.5, 0.5],
//           "offset": [0, 0], "tint": "#FFFFFF", "flipX": false, "sortingOrder": 0}
// A missing image draws as a plain quad in the tint colour (with one error in the log).
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

class SpriteRenderer final : public Renderer {
public:
    std::string image;  // resource path without extension: "Sprites/coin" is assets/Sprites/coin.png
    Vec2 size{1, 1};    // world units
    Vec2 pivot{0.5f, 0.5f};
    Vec2 offset;
    Color tint;
    bool flipX = false;
    int sortingOrder = 0;

    SpriteRenderer() { mayPark_ = true; }
    void submit(DrawList& list, const RenderContext& context) override;
    bool stillBounds(Vec2& min, Vec2& max, bool& empty) const override;
    int drawOrder() const override { return sortingOrder; }
};

}  // namespace engine
