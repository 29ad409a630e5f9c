/*
 * Runs the jump button as a charge meter driven by update. The pointer hooks just set or clear
 * Chanelling and handle the charging sound; update then drains or refills CD, gathers JumpValue
 * and fires the jump. A release therefore takes effect in the next update, not in the pointer hook
 * itself. While charging, the body's animation plays, and the resting pose saved at start is put
 * back afterwards.
 */
#include "vehicle/JumpPedal.hpp"

#include "audio/AudioSource.hpp"
#include "core/Scene.hpp"
#include "core/Time.hpp"
#include "fx/AnimationPlayer.hpp"
#include "physics/RigidBody.hpp"
#include "state/RaceSignals.hpp"
#include "state/UpgradeCode.hpp"
#include "ui/Image.hpp"
#include "vehicle/VehicleUpgrade.hpp"

namespace game {

void JumpPedal::fields(engine::FieldVisitor& v) {
    v("AS_Chanelling", AS_Chanelling);
    v("AS__Spring", AS__Spring);
}

void JumpPedal::start() {
    CD_Image = object().parent() ? object().parent()->get<engine::Image>() : nullptr;
    Shadow = object().get<engine::Image>();
    showShadow(false);
    if (CD_Image) CD_Image->fillAmount = 1;
    CD = 10;
    int j = vehicle::upgradeLevel(scene(), UpgradePosition::Jump);
    // Both rates are meter units per second on a meter of 10. Level 0 drains at 7 and refills at
    // 0.08, so about 1.4 seconds of charge and 125 seconds to refill; level 4 gives 5 and 0.48,
    // about 2 and 21 seconds.
    UpgradeValue = drainRate(j);
    UpgradeValueRestorationValue = refillRate(j);
    body_ = scene().findWithTag("VehicleBody");
    anim = body_ ? body_->get<engine::AnimationPlayer>() : nullptr;
    if (body_) {
        restPosition_ = body_->localPosition();
        restRotation_ = body_->localRotation();
        restScale_ = body_->localScale();
    }
}

void JumpPedal::update() {
    if (CD_Image) CD_Image->fillAmount = CD / 10;
    for (const auto& source : {AS_Chanelling, AS__Spring})
        if (source) source->setMute(signals::GameCanvas.Mute_SE);
    float dt = engine::Time::deltaTime;
    if (!Chanelling) {
        // The last refill step may pass 10; the next idle frame sets it back.
        if (CD <= 10)
            CD += dt * UpgradeValueRestorationValue;
        else
            CD = 10;
        // Runs on every idle frame: after a release it fires once, and later, with JumpValue at 0,
        // it just keeps the body in its resting pose.
        fireCharged();
        showShadow(false);
        return;
    }
    if (CD > 0) {
        // Ten charging frames give 1450, which jumpForce turns into a push of (362.5, 1450).
        JumpValue += ChargePerFrame;
        if (anim && !anim->isPlaying()) anim->play();
        CD -= dt * UpgradeValue;
    } else {
        // The meter ran dry under the finger: the jump goes off now, and nothing more charges
        // until the button is let go.
        fireCharged();
        // The last drain step can go below 0. Holding on stays in this branch, since the meter
        // refills only after release.
        CD = 0;
        stopSound(AS_Chanelling.get());
    }
    showShadow(true);
}

void JumpPedal::onPointerDown(const engine::PointerEvent&) {
    Chanelling = true;
    startSound(AS_Chanelling.get());
}

void JumpPedal::onPointerUp(const engine::PointerEvent&) {
    stopSound(AS_Chanelling.get());
    Chanelling = false;
}

void JumpPedal::fireCharged() {
    if (JumpValue > 0) Jump(JumpValue);
    JumpValue = 0;
    stopCharging();
}

void JumpPedal::stopCharging() {
    if (anim && anim->isPlaying()) {
        anim->stop();
        anim->sample(0);  // the clip starts from the body's resting look
    }
    resetBody();
}

// No test of ground contact: the jump also works in the air. After a lost run the wheels have left
// the vehicle and only the sound plays.
void JumpPedal::Jump(float J) {
    startSound(AS__Spring.get());
    engine::SceneObject* wheel = scene().findWithTag("BackWheel");
    if (!wheel || !wheel->parent()) return;
    if (auto* rb = wheel->parent()->get<engine::RigidBody>()) rb->addForce(jumpForce(J));
}

void JumpPedal::resetBody() {
    if (!body_ || body_->isDestroyed()) return;
    body_->setLocalPosition(restPosition_);
    body_->setLocalRotation(restRotation_);
    body_->setLocalScale(restScale_);
}

void JumpPedal::showShadow(bool on) {
    if (Shadow) Shadow->color = engine::Color{1, 1, 1, on ? 1.0f : 0.0f};
}

void JumpPedal::startSound(engine::AudioSource* source) {
    if (source && !source->isPlaying()) source->play();
}

void JumpPedal::stopSound(engine::AudioSource* source) {
    if (source && source->isPlaying()) source->stop();
}

}  // namespace game
