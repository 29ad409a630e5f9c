#pragma once
// The demonstration level's lighter camera: tracks the vehicle found through its back wheel,
// runs further ahead and zooms on height alone; only a lost run stops it.
#include "core/Registry.hpp"
#include "world/CameraTracking.hpp"

namespace game {

class CameraFollowDemo : public CameraTracking {
    TT_COMPONENT(CameraFollowDemo)
  public:
    static constexpr float MinSize = 13, MaxSize = 40;
    static constexpr float Push = 2.0f;
    static constexpr float ZoomRate = 8;

    void fixedUpdate() override;
    void TrackPlayer();
    void Zoom();
};

}  // namespace game
