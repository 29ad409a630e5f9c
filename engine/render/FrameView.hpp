#pragma once
// The main camera's view as it stands this frame, worked out once a frame for whatever asks
// whether something is near the screen (decorative motion that need not run far away from it).
#include "core/Math.hpp"
#include "core/Scene.hpp"
#include "render/CameraView.hpp"

namespace engine {

class FrameView : public SceneService {
  public:
    explicit FrameView(Scene& scene) : scene_(scene) {}

    // Whether a box of half size `half` around `center` overlaps the view grown by half its
    // width and height on every side. Without a camera everything counts as near.
    bool near(Vec2 center, Vec2 half);

  private:
    void refresh();

    Scene& scene_;
    long frame_ = -1;
    double time_ = -1;
    bool known_ = false;
    CameraView view_;
};

}  // namespace engine
