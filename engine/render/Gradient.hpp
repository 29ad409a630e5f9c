#pragma once
// Colour keys over 0..1, linearly interpolated (colour over a particle's life, a sky from top to
// bottom). In scene files: {"times": [0, 1], "colors": ["#ffffff", "#ffffff00"]}.
#include <string>
#include <vector>

#include "core/Fields.hpp"
#include "core/Math.hpp"

namespace engine {

class Gradient {
  public:
    Gradient() = default;
    Gradient(std::vector<float> times, std::vector<Color> colors);

    void fields(FieldVisitor& v);
    bool empty() const { return colors_.empty(); }
    // Colour at t (clamped to the first and last key); white when there are no keys.
    Color evaluate(float t) const;
    const std::vector<float>& times() const { return times_; }
    const std::vector<Color>& colors() const { return colors_; }

  private:
    std::vector<float> times_;
    std::vector<Color> colors_;
};

}  // namespace engine
