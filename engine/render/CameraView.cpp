/*
 * Derives a view's scale from the camera size and screen height.
 */
#include "render/CameraView.hpp"

namespace engine {

CameraView CameraView::make(Vec2 center, float orthographicSize, int width, int height) {
    CameraView v;
    v.center = center;
    v.width = width;
    v.height = height;
    // Keeps the divisor positive for zero or negative sizes; size 5 at height 720 gives 72.
    float size = orthographicSize > 1e-4f ? orthographicSize : 1e-4f;
    v.pixelsPerUnit = float(height) / (2.0f * size);
    return v;
}

}  // namespace engine
