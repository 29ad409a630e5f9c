#include "frontend/MenuFigures.hpp"

#include <cmath>

#include "ui/Language.hpp"

namespace game {

long wholeNumber(float value) {
    // The default rounding mode rounds to nearest with ties to even.
    return std::lrint(value);
}

// In floats throughout: the stored value is clamped where it is read, and no int product here
// can overflow whatever arrives.
float completionPercent(char world, int reached) {
    if (world == 'F') return static_cast<float>(reached) * 100.0f / 9.0f;
    return static_cast<float>(reached) * 100.0f * 0.125f;
}

float completionFill(char world, int reached) {
    if (world == 'F') return static_cast<float>(reached) / 9.0f;
    return static_cast<float>(reached) * 0.125f;
}

std::string completionText(char world, int reached) {
    return engine::trf("%d%", std::to_string(wholeNumber(completionPercent(world, reached))));
}

}  // namespace game
