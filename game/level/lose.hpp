#pragma once
// The driver's crash sensor; owns whether the current run is lost.
#include <string>

#include "core/Component.hpp"
#include "core/Math.hpp"
#include "core/Registry.hpp"
#include "state/RaceSignals.hpp"

namespace engine {
class AudioSource;
class HingeJoint;
class RigidBody;
}  // namespace engine

namespace game {

class AdvertScript;

class lose : public engine::Behaviour {
    TT_COMPONENT(lose)
  public:
    // The current run is lost (driver down or time up). Cleared when the crash sensor is
    // created; set by its first contact while the run is not won, and by the finish flag on a
    // time-out.
    static inline bool& Lose = signals::lose.Lose;

    void fields(engine::FieldVisitor& v) override;

    void awake() override;
    void start() override;
    void update() override;
    void onCollisionEnter(const engine::Collision& c) override;

    // The driver goes down: crash sounds, the loss and its advert pacing, the rag doll.
    void crash();

    engine::Ref<engine::RigidBody> RBHand;
    engine::Ref<engine::RigidBody> RBThight;
    engine::Ref<engine::RigidBody> RBShoulder;
    engine::Ref<engine::RigidBody> RBLeg;
    engine::Ref<engine::RigidBody> RBBody;
    engine::Ref<engine::RigidBody> RBHead;
    engine::Ref<engine::HingeJoint> HJHead;
    std::string AC;  // the crash clip
    engine::Ref<engine::AudioSource> AS1;
    engine::Ref<engine::AudioSource> AS2;
    engine::Ref<engine::AudioSource> AS3;
    engine::Ref<engine::AudioSource> AS4;
    engine::Ref<engine::AudioSource> AS5;
    bool IsAdded = false;
    engine::Vec2 HJHeadAngles{-5, 5};  // lower, upper (degrees)
    engine::Ref<AdvertScript> advertScript;

  private:
    void playCrashSounds();
    void declareLoss();
    void becomeRagDoll();
};

}  // namespace game
