#pragma once
// The figures the front end shows: world completion and the lifetime statistics. Each is rounded
// to a whole number with an exact half going to the even neighbour (12.5 shows as 12, 37.5 as 38).

#include <string>

namespace game {

// A float to the nearest whole number, halves to even.
long wholeNumber(float value);

// A world's completion in percent for its level-reached value R, in single precision: the forest
// (ten levels) R x 100 / 9, the other worlds (nine levels) R x 100 x 0.125.
float completionPercent(char world, int reached);
// The bar's fill for the same: R / 9 or R x 0.125.
float completionFill(char world, int reached);
// "56%".
std::string completionText(char world, int reached);

}  // namespace game
