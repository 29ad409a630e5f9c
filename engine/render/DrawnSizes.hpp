#pragma once
// Load-time bounds for the sizes content gives to what is drawn, far past anything real
// content uses: a camera zoomed to millions of pixels per unit, or a sprite 2^31 units wide,
// asked the renderer for pictures of hundreds of GB. What still grows past the screen while
// playing (a zoom, a scale) is cut to the screen as it is drawn.
#include <string>

#include "core/FieldLimits.hpp"

namespace engine {

// Half the view's height in world units.
constexpr float SmallestOrthographicSize = 0.1f, LargestOrthographicSize = 10000;
// Sizes and widths in world units (sprites, lines, ground bands, particles).
constexpr float LargestWorldSize = 10000;
// Fractions of a size (a sprite's pivot, a UI rectangle's anchors and pivot).
constexpr float LargestFraction = 100;
// A UI rectangle's size and place, in the canvas's reference pixels.
constexpr float LargestCanvasSize = 100000;
constexpr float LargestFontSize = 1000;

// `value` within 0..LargestWorldSize.
inline void requireDrawnSize(const std::string& field, float value) {
    requireWithin(field, value, 0, LargestWorldSize);
}

}  // namespace engine
