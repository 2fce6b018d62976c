#pragma once
// The game's sound effects, each a recipe over the synthesiser. Mono, at the given rate.
#include <functional>
#include <string>
#include <vector>

#include "Voices.h"

namespace soundgen {

struct EffectRecipe {
    std::string name;  // file name under Sounds/, without extension
    std::function<Mono(double sampleRate)> render;
    bool loop = false;  // a seamless loop: no fades, the end runs into the start
};

const std::vector<EffectRecipe>& effectRecipes();

}  // namespace soundgen
