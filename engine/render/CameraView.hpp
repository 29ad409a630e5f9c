#pragma once
// Where the world lands on the screen for an orthographic camera: the camera's position is the
// screen centre and the view is 2 * orthographicSize world units high. Screen y grows downwards.
#include "core/Math.hpp"

namespace engine {

struct CameraView {
    Vec2 center;               // world point at the screen centre
    float pixelsPerUnit = 72;  // screen pixels per world unit
    int width = 1280, height = 720;

    static CameraView make(Vec2 center, float orthographicSize, int width, int height);
    Vec2 worldToScreen(Vec2 w) const {
        return {(w.x - center.x) * pixelsPerUnit + width * 0.5f,
                height * 0.5f - (w.y - center.y) * pixelsPerUnit};
    }
    Vec2 screenToWorld(Vec2 s) const {
        return {(s.x - width * 0.5f) / pixelsPerUnit + center.x,
                (height * 0.5f - s.y) / pixelsPerUnit + center.y};
    }
    float halfWidth() const { return width * 0.5f / pixelsPerUnit; }
    float halfHeight() const { return height * 0.5f / pixelsPerUnit; }
};

}  // namespace engine
