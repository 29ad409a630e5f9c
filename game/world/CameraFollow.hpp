#pragma once
// The level camera: follows the vehicle with a dead zone, runs ahead of it and widens its view
// while the vehicle flies high. The finish and the crash switch it off.
#include "core/Registry.hpp"
#include "world/CameraTracking.hpp"

namespace game {

class CameraFollow : public CameraTracking {
    TT_COMPONENT(CameraFollow)
  public:
    static constexpr float MinSize = 17, MaxSize = 40;
    static constexpr float Push = 1.5f;
    static constexpr float ZoomRate = 8;

    void fixedUpdate() override;
    void TrackPlayer();
    void Zoom();
};

}  // namespace game
