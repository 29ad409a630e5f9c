/*
 * Answers whether a box lies near the main camera's view, looking the camera up again only when
 * the frame count or the time has changed. near() refreshes the view itself, so callers need no
 * set-up.
 */
#include "render/FrameView.hpp"

#include <cmath>

#include "core/Time.hpp"
#include "render/Camera.hpp"
#include "render/Screen.hpp"

namespace engine {

void FrameView::refresh() {
    if (frame_ == Time::frameCount && time_ == Time::time) return;
    frame_ = Time::frameCount;
    time_ = Time::time;
    const Camera* camera = Camera::main(scene_);
    known_ = camera != nullptr;
    if (known_) view_ = camera->view(Screen::width, Screen::height);
}

bool FrameView::near(Vec2 center, Vec2 half) {
    refresh();
    if (!known_) return true;
    // With a view half-width of 10 and a box half-width of 1, centres up to 16 apart count as
    // near.
    float reachX = view_.halfWidth() * 1.5f + std::abs(half.x);
    float reachY = view_.halfHeight() * 1.5f + std::abs(half.y);
    // A broken placement is not judged: it is treated as near.
    return !(std::abs(center.x - view_.center.x) > reachX) &&
           !(std::abs(center.y - view_.center.y) > reachY);
}

}  // namespace engine
