#include "render/software/SoftwarePainter.hpp"

namespace engine {

float SoftwarePainter::straightWithin(float halfDiagonal) const {
    // A turn that moves no corner by two pixels is drawn straight: turned with nearest sampling,
    // a car resting on a gentle slope would get a one-pixel step across it.
    return 2.0f / halfDiagonal;
}

}  // namespace engine
