#pragma once
// Turns a laid-out interface into screen-space draw commands.
#include <vector>

namespace engine {

class DrawList;
class UiLayout;

// Canvases in their order (each at its sortingOrder), elements in hierarchy order: on each
// object its image, a slider's own fill, then its text. With `textCommands`, it says for each
// node the index in list.commands() of the command its text drew, or -1.
void paintUi(const UiLayout& layout, DrawList& list, std::vector<int>* textCommands = nullptr);

}  // namespace engine
