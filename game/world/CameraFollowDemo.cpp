/*
 * Tracks and zooms once per physics step, after the vehicle is found and the size clamped, until
 * the run is lost.
 */
#include "world/CameraFollowDemo.hpp"

#include "core/Time.hpp"
#include "render/Camera.hpp"
#include "state/RaceSignals.hpp"

namespace game {

void CameraFollowDemo::fixedUpdate() {
    if (!lookUp("BackWheel")) return;
    clampSize(MinSize, MaxSize);
    if (signals::lose.Lose) return;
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
    // At a distance of exactly 10 neither test holds and the size stays put.
    if (vy > 0 && signals::RayCaster.Distance > 10 && size < MaxSize) size += step;
    if (signals::RayCaster.Distance < 10 && size > MinSize) size -= step;
}

}  // namespace game
