#include "render/AcceleratedPainter.hpp"

#include "core/Math.hpp"

namespace engine {

float AcceleratedPainter::straightWithin(float) const {
    return 1e-3f * Deg2Rad;  // a thousandth of a degree: straight as drawn
}

}  // namespace engine
