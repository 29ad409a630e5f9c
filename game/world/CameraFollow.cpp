#include "world/CameraFollow.hpp"

#include "core/Time.hpp"
#include "level/WinFlag.hpp"
#include "level/lose.hpp"
#include "render/Camera.hpp"
#include "vehicle/BackWheel.hpp"
#include "vehicle/FrontWheel.hpp"
#include "vehicle/FrontWheelRaycaster.hpp"
#include "vehicle/RayCaster.hpp"

namespace game {

void CameraFollow::fixedUpdate() {
    if (!lookUp("VehicleBody")) return;
    clampSize(MinSize, MaxSize);
    if (!WinFlag::WIN && !lose::Lose) TrackPlayer();
    // A won run stops the camera but still lets it settle its zoom.
    if (!lose::Lose) Zoom();
}

void CameraFollow::TrackPlayer() {
    track(Push);
}

void CameraFollow::Zoom() {
    float vy = 0;
    if (!Cam || !climbRate(vy)) return;
    float& size = Cam->orthographicSize;
    float step = ZoomRate * engine::Time::smoothDeltaTime;
    bool airborne = !FrontWheel::FWIsCollided && !BackWheel::BWIsCollided &&
                    FrontWheelRaycaster::FrontWheelDistance > 5;
    if (vy > 0 && RayCaster::Distance > 10 && size < MaxSize && airborne) size += step;
    if (RayCaster::Distance < 10 && size > MinSize) size -= step;
}

}  // namespace game
