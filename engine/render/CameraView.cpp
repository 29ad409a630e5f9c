#include "render/CameraView.hpp"

#include <algorithm>

#include "render/DrawnSizes.hpp"

namespace engine {

CameraView CameraView::make(Vec2 center, float orthographicSize, int width, int height) {
    CameraView v;
    v.center = center;
    v.width = width;
    v.height = height;
    // A size a game script set while playing is held to what a scene file may say.
    float size =
        orthographicSize >= SmallestOrthographicSize ? orthographicSize : SmallestOrthographicSize;
    size = std::min(size, LargestOrthographicSize);
    v.pixelsPerUnit = float(height) / (2.0f * size);
    return v;
}

}  // namespace engine
