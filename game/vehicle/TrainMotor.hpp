#pragma once
// The train's controller: the car's rules (MotoPhysics) on four driven wheels that share one
// suspension, two more wheel joints that only come apart in a crash, fixed air-rotation heights and
// constants of its own.
#include <array>
#include <string>

#include "core/Component.hpp"
#include "core/Registry.hpp"
#include "physics/JointMotor.hpp"
#include "physics/JointSuspension.hpp"
#include "vehicle/DriveRules.hpp"
#include "vehicle/EngineSound.hpp"

namespace engine {
class RigidBody;
class WheelJoint;
}  // namespace engine

namespace game {

class TrainMotor : public engine::Behaviour {
    TT_COMPONENT(TrainMotor)
  public:
    void fields(engine::FieldVisitor& v) override;
    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;

    // The name a copy of the template gets, made back into the store key "Train": the seven
    // characters at positions 5..11 go. A shorter name only loses a trailing "(Clone)".
    static std::string storeKeyOf(std::string name);

    // Both probes must read above this for air rotation.
    static constexpr float AirHeight = 10;

    engine::JointSuspension Suspension;  // the one upgraded suspension of the driven wheels
    engine::Ref<engine::WheelJoint> frontwheel;
    engine::Ref<engine::WheelJoint> Backwheel;
    engine::Ref<engine::WheelJoint> FirstWheel;
    engine::Ref<engine::WheelJoint> SeccondWheel;
    engine::Ref<engine::WheelJoint> SeccondBodyWheel;  // never driven; only detached in a crash
    engine::Ref<engine::WheelJoint> FirstBodyWheel;
    engine::JointMotor jointMotorBackWheel;
    engine::JointMotor jointMotorFrontWheel;
    engine::JointMotor jointMotorFirstWheel;
    engine::JointMotor jointMotorSeccondWheel;
    engine::Ref<engine::RigidBody> rb;
    engine::Ref<engine::RigidBody> BackWheel_rb;
    engine::Ref<engine::RigidBody> FrontWheel_rb;
    engine::Ref<engine::RigidBody> SeccondWheel_rb;
    engine::Ref<engine::RigidBody> FirstWheel_rb;
    float MotorTorque = 0;
    int MotorcycleTopSpeed = 0;
    EngineSound AS;
    int RotationFactor = 0;
    int FrontRotationFactor = 0;
    float MaxSpeed = 0;

  private:
    template <class Controller>
    friend void drive::step(Controller& c, float speedX, float& record);
    // A driven joint with its motor copy and wheel body, in the order back, front, first, second.
    struct Drive {
        engine::WheelJoint* joint;
        engine::JointMotor* copy;
        engine::RigidBody* wheel;
    };
    std::array<Drive, 4> drives();
    bool complete() const;
    void detachWheels();
    void checkMode();
    void gasRule();
    void idleRule();
    void reverseRule();
    void handMotorsOver(bool on);
};

}  // namespace game
