#pragma once
// The boost toggle with its rechargeable meter. The meter is the fill of the parent's image; the
// button's own image is its "on" glow.
#include "core/Component.hpp"
#include "core/Registry.hpp"
#include "state/RaceSignals.hpp"

namespace engine {
class AudioSource;
class Image;
}  // namespace engine

namespace game {

class BoostPedal : public engine::Behaviour {
    TT_COMPONENT(BoostPedal)
  public:
    // Current boost amount (0 = none). Cleared at the pedal's start, when the charge runs
    // out and when boost is switched off.
    static inline float& BoostValue = signals::BoostPedal.BoostValue;

    void start() override;
    void update() override;
    void onPointerDown(const engine::PointerEvent& e) override;

    // The boost amount at boost level b: ((b + 1) / 20 + 0.5) x 1200.
    static float boostAmount(int b) { return 660.0f + 60.0f * float(b); }
    // Meter drain per second of gas while boosting, and refill per second while off.
    static float drainRate(int b) { return float(b) * 50.0f / -100.0f + 10.0f; }
    static float refillRate(int b) { return float(b) / 150.0f + 0.05f; }

    float CD = 10;
    float UpgradeValue = 10;
    float UpgradeValueRestorationValue = 0.05f;
    engine::Ref<engine::Image> CD_Image;
    engine::Ref<engine::Image> Shadow;
    bool boost = false;
    engine::Ref<engine::AudioSource> AS_Turbo;

  private:
    int boostLevel() const;
    void switchOff();
    void showShadow(bool on);
    void startTurbo();
    void stopTurbo();
};

}  // namespace game
