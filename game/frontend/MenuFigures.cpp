#include "frontend/MenuFigures.hpp"

#include <cmath>

namespace game {

long wholeNumber(float value) {
    // The default rounding mode rounds to nearest with ties to even.
    return std::lrint(value);
}

float completionPercent(char world, int reached) {
    if (world == 'F') return static_cast<float>(reached * 100) / 9.0f;
    return static_cast<float>(reached * 100) * 0.125f;
}

float completionFill(char world, int reached) {
    if (world == 'F') return static_cast<float>(reached) / 9.0f;
    return static_cast<float>(reached) * 0.125f;
}

std::string completionText(char world, int reached) {
    return std::to_string(wholeNumber(completionPercent(world, reached))) + "%";
}

}  // namespace game
