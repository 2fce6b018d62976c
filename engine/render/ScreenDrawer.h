#pragma once
// Something that draws in window pixels after the world: the interface canvas.
namespace engine {

class DrawList;

class ScreenDrawer {
public:
    virtual ~ScreenDrawer() = default;
    // Append screen-space commands for a view of viewWidth x viewHeight pixels.
    virtual void draw(DrawList& list, float viewWidth, float viewHeight) = 0;
};

}  // namespace engine
