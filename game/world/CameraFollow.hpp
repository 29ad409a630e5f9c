#pragma once
// The level camera: follows the vehicle with a dead zone, runs ahead of it and widens its view
// while the vehicle flies high. The finish and the crash switch it off. Holding Tab eases the view
// out to show the track ahead, and back in once let go; the widening rides on top of the size the
// camera would have anyway, and so does the view's slide forward.
#include "core/Registry.hpp"
#include "world/CameraTracking.hpp"

namespace game {

class CameraFollow : public CameraTracking {
    TT_COMPONENT(CameraFollow)
  public:
    static constexpr float MinSize = 17, MaxSize = 40;
    static constexpr float Push = 1.5f;
    // The player's far look-ahead: the camera runs this much further ahead.
    static constexpr float FarPush = 2.5f;
    static constexpr float ZoomRate = 8;
    // Holding Tab: the size grows by this share of itself, easing at this rate (per second).
    static constexpr float LookAheadShare = 0.6f;
    static constexpr float LookAheadRate = 6;
    // How far forward the widened view slides, per unit of size it grew.
    static constexpr float AheadShare = 1;

    void fixedUpdate() override;
    void TrackPlayer();
    void Zoom();
    // 0 with the view as it is, 1 fully widened.

  private:
    void easeLookAhead();
    void shiftAhead(float amount);
    float lookAhead_ = 0;
    float added_ = 0;  // the widening in the camera's size now
};

}  // namespace game
