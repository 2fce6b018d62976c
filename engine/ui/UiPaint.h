#pragma once
// Turns a laid-out interface into screen-space draw commands.
namespace engine {

class DrawList;
class UiLayout;

// Canvases in their order (each at its sortingOrder), elements in hierarchy order: on each
// object its image, a slider's own fill, then its text.
void paintUi(const UiLayout& layout, DrawList& list);

}  // namespace engine
