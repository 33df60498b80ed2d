#pragma once

#include <span>

#include "tools/soundgen/Signal.h"

namespace soundgen {

struct EffectRecipe {
    const char* file;  // name under assets/sounds/
    Samples (*make)();
};

// Every effect the app plays, one per file.
std::span<const EffectRecipe> effectRecipes();

constexpr double kShortestEffect = 0.3;
constexpr double kLongestEffect = 2.5;

// The finished effect: its silent tail cut, its length kept within the bounds above, its
// edges softened and its level brought to the common one.
Samples renderEffect(const EffectRecipe& recipe);

}  // namespace soundgen
