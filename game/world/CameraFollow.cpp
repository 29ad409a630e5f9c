#include "world/CameraFollow.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "core/SceneObject.hpp"
#include "core/Time.hpp"
#include "platform/PlayerSettings.hpp"
#include "render/Camera.hpp"
#include "state/RaceSignals.hpp"
#include "ui/UIInputSystem.hpp"

namespace game {

void CameraFollow::fixedUpdate() {
    if (!lookUp("VehicleBody")) return;
    if (Cam) Cam->orthographicSize -= added_;
    shiftAhead(-added_);
    clampSize(MinSize, MaxSize);
    if (!signals::WinFlag.WIN && !signals::lose.Lose) TrackPlayer();
    // A won run stops the camera but still lets it settle its zoom.
    if (!signals::lose.Lose) Zoom();
    easeLookAhead();
}

void CameraFollow::easeLookAhead() {
    engine::UIInputSystem* input = engine::UIInputSystem::current();
    const float wanted = input && input->keyHeld(SDLK_TAB) ? 1.0f : 0.0f;
    lookAhead_ += (wanted - lookAhead_) * std::min(1.0f, LookAheadRate * engine::Time::deltaTime);
    if (std::abs(wanted - lookAhead_) < 0.001f) lookAhead_ = wanted;
    added_ = Cam ? Cam->orthographicSize * LookAheadShare * lookAhead_ : 0;
    if (Cam) Cam->orthographicSize += added_;
    shiftAhead(added_);
}

// The widened view slides forward by as much as it grew, so the new room lies ahead of the
// vehicle rather than behind it.
void CameraFollow::shiftAhead(float amount) {
    if (amount == 0) return;
    engine::Vec3 p = object().position();
    p.x += amount * AheadShare;
    object().setPosition(p);
}

void CameraFollow::TrackPlayer() {
    track(engine::PlayerSettings::current().farLookAhead ? FarPush : Push);
}

void CameraFollow::Zoom() {
    float vy = 0;
    if (!Cam || !climbRate(vy)) return;
    float& size = Cam->orthographicSize;
    float step = ZoomRate * engine::Time::smoothDeltaTime;
    bool airborne = !signals::FrontWheel.FWIsCollided && !signals::BackWheel.BWIsCollided &&
                    signals::FrontWheelRaycaster.FrontWheelDistance > 5;
    if (vy > 0 && signals::RayCaster.Distance > 10 && size < MaxSize && airborne) size += step;
    if (signals::RayCaster.Distance < 10 && size > MinSize) size -= step;
}

}  // namespace game
