#pragma once
// Turns a ClipRecipe into samples. Deterministic: the same recipe always gives the same clip.
#include <string>

#include "audio/AudioClip.hpp"
#include "audio/ClipRecipe.hpp"

namespace engine {

class Synthesiser {
  public:
    static AudioClip render(const ClipRecipe& recipe, const std::string& name);
};

}  // namespace engine
