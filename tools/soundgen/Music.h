#pragma once
// The game's music: two menu tracks and six in-game tracks, each a loop of whole bars.
#include <functional>
#include <string>
#include <vector>

#include "Dsp.h"

namespace soundgen {

struct MusicRecipe {
    std::string name;         // file name under Music/, without extension
    std::string description;  // tempo, key and instruments, for the README and the tool's output
    std::function<Stereo(double sampleRate)> render;
};

const std::vector<MusicRecipe>& musicRecipes();

}  // namespace soundgen
