/*
 * Runs the boost toggle and its meter, CD, which spans 0 to 10. A press flips the toggle; each
 * update then drains the meter, refills it or switches boost off, and publishes the amount through
 * the shared BoostValue signal. The upgrade level read at start fixes the drain and refill rates:
 * at level 0 a full meter lasts 10 / 10 = 1 second of gas.
 */
#include "vehicle/BoostPedal.hpp"

#include "audio/AudioSource.hpp"
#include "core/SceneObject.hpp"
#include "core/Time.hpp"
#include "state/RaceSignals.hpp"
#include "state/UpgradeCode.hpp"
#include "ui/Image.hpp"
#include "vehicle/GasOnTouch.hpp"
#include "vehicle/VehicleUpgrade.hpp"

namespace game {

void BoostPedal::start() {
    BoostValue = 0;
    boost = false;
    CD_Image = object().parent() ? object().parent()->get<engine::Image>() : nullptr;
    Shadow = object().get<engine::Image>();
    showShadow(false);
    if (CD_Image) CD_Image->fillAmount = 1;
    CD = 10;
    AS_Turbo = object().get<engine::AudioSource>();
    int b = boostLevel();
    UpgradeValue = drainRate(b);
    UpgradeValueRestorationValue = refillRate(b);
}

void BoostPedal::update() {
    if (CD_Image) CD_Image->fillAmount = CD / 10;
    if (AS_Turbo) AS_Turbo->setMute(signals::GameCanvas.Mute_SE);
    // Once the run is decided the meter keeps what it showed at that moment.
    if (signals::lose.Lose || signals::WinFlag.WIN) return;
    float dt = engine::Time::deltaTime;
    // With boost on but no gas, the meter neither drains nor refills.
    if (boost && CD > 0) {
        if (GasOnTouch::GasOn) {
            BoostValue = boostAmount(boostLevel());
            CD -= dt * UpgradeValue;
            startTurbo();
        } else {
            stopTurbo();
        }
        showShadow(true);
    } else if (boost) {
        // The last drain can carry CD below zero, so it is reset for the refill to begin at
        // exactly 0.
        CD = 0;
        switchOff();
    } else {
        if (CD <= 10)
            CD += dt * UpgradeValueRestorationValue;
        else
            CD = 10;
        stopTurbo();
    }
}

void BoostPedal::onPointerDown(const engine::PointerEvent&) {
    // Switching off works at any charge, switching on needs more than 0.1. From empty at level 0
    // that takes about 0.1 / 0.05 = 2 seconds.
    if (boost)
        switchOff();
    else if (CD > 0.1f)
        boost = true;
}

int BoostPedal::boostLevel() const {
    return vehicle::upgradeLevel(scene(), UpgradePosition::Boost);
}

void BoostPedal::switchOff() {
    boost = false;
    showShadow(false);
    stopTurbo();
    BoostValue = 0;
}

void BoostPedal::showShadow(bool on) {
    if (Shadow) Shadow->color = engine::Color{1, 1, 1, on ? 1.0f : 0.0f};
}

void BoostPedal::startTurbo() {
    if (AS_Turbo && !AS_Turbo->isPlaying()) AS_Turbo->play();
}

void BoostPedal::stopTurbo() {
    if (AS_Turbo && AS_Turbo->isPlaying()) AS_Turbo->stop();
}

}  // namespace game
