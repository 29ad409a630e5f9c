#pragma once
// The jump button: charges while held and throws the vehicle upwards when released or when its
// meter runs out. The meter is the fill of the parent's image; the button's own image is its
// "held" glow.
#include "core/Component.hpp"
#include "core/Math.hpp"
#include "core/Registry.hpp"

namespace engine {
class AnimationPlayer;
class AudioSource;
class Image;
class SceneObject;
}  // namespace engine

namespace game {

class JumpPedal : public engine::Behaviour {
    TT_COMPONENT(JumpPedal)
  public:
    void fields(engine::FieldVisitor& v) override;

    void start() override;
    void update() override;
    void onPointerDown(const engine::PointerEvent& e) override;
    void onPointerUp(const engine::PointerEvent& e) override;

    // Strength added per frame while charging (not scaled by frame time).
    static constexpr float ChargePerFrame = 145;
    static float drainRate(int j) { return float(j) * 50.0f / -100.0f + 7.0f; }
    static float refillRate(int j) { return float(j) * 10.0f / 100.0f + 0.08f; }
    // The push of a jump of strength J.
    static engine::Vec2 jumpForce(float J) { return {0.25f * J, J}; }

    // Strength charged so far (the tutorial reads it).
    float JumpValue = 0;
    float CD = 10;
    float UpgradeValue = 7;
    float UpgradeValueRestorationValue = 0.08f;
    engine::Ref<engine::Image> CD_Image;
    engine::Ref<engine::Image> Shadow;
    bool Chanelling = false;
    engine::Ref<engine::AudioSource> AS_Chanelling;
    engine::Ref<engine::AudioSource> AS__Spring;
    engine::Ref<engine::AnimationPlayer> anim;

  private:
    void Jump(float J);
    void fireCharged();
    void stopCharging();
    void showShadow(bool on);
    // Puts the body picture back where it sits on the vehicle when it is not charging.
    void resetBody();
    void startSound(engine::AudioSource* source);
    void stopSound(engine::AudioSource* source);

    engine::ObjectRef body_;
    engine::Vec3 restPosition_;
    engine::Quat restRotation_;
    engine::Vec3 restScale_{1, 1, 1};
};

}  // namespace game
