#pragma once
// Turns a ClipRecipe into samples. Deterministic: the same recipe always gives the same clip.
#include <cstddef>
#include <string>

#include "audio/AudioClip.hpp"
#include "audio/ClipRecipe.hpp"

namespace engine {

class Synthesiser {
  public:
    static AudioClip render(const ClipRecipe& recipe, const std::string& name);
    // The clip as render would make it but for its samples: its length alone, for a device that
    // plays nothing.
    static AudioClip measure(const ClipRecipe& recipe, const std::string& name);
    static std::size_t frames(const ClipRecipe& recipe);
};

}  // namespace engine
