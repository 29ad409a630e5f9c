/*
 * Each physics step bounds the view size, then moves and zooms the camera, but only once lookUp
 * has found the vehicle and while the run is not lost.
 */
#include "world/CameraFollowDemo.hpp"

#include "core/Time.hpp"
#include "level/lose.hpp"
#include "render/Camera.hpp"
#include "vehicle/RayCaster.hpp"

namespace game {

void CameraFollowDemo::fixedUpdate() {
    if (!lookUp("BackWheel")) return;
    clampSize(MinSize, MaxSize);
    if (lose::Lose) return;
    TrackPlayer();
    Zoom();
}

void CameraFollowDemo::TrackPlayer() {
    track(Push);
}

void CameraFollowDemo::Zoom() {
    float vy = 0;
    if (!Cam || !climbRate(vy)) return;
    float& size = Cam->orthographicSize;
    float step = ZoomRate * engine::Time::smoothDeltaTime;
    // At a distance of exactly 10 the size holds; a step past a limit is cut back by the next
    // clampSize.
    if (vy > 0 && RayCaster::Distance > 10 && size < MaxSize) size += step;
    if (RayCaster::Distance < 10 && size > MinSize) size -= step;
}

}  // namespace game
