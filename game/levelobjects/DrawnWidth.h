#pragma once
// How wide an object is drawn: the horizontal extent in the world of the shapes and sprites on
// the object itself (not its children), from their authored geometry. A sky that fills the view
// has no extent. Used by the parallax layers to know the width of one tile.
namespace engine {
class Object;
}

namespace game {

// 0 when nothing on the object has an extent.
float drawnWidth(const engine::Object& object);

}  // namespace game
