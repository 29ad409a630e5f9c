#pragma once
// The controller of every vehicle but the train, on the vehicle's root (chassis body, engine sound,
// the wheel joints "Backwheel" (driven) and "frontwheel"). Each physics step it turns the pedal and
// contact flags into the back wheel's motor, the boost push and the air rotation, raises the engine
// pitch with load, keeps the speed record, and takes the vehicle apart once the run is lost. At the
// start it scales torque and suspension by the vehicle's stored upgrade levels.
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

class MotoPhysics : public engine::Behaviour {
    TT_COMPONENT(MotoPhysics)
  public:
    void fields(engine::FieldVisitor& v) override;
    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;

    // The name a copy of a template gets, made back into the vehicle's store key: every trailing
    // character out of "(Clone)" goes.
    static std::string storeKeyOf(std::string name);

    engine::JointSuspension BackWheelSuspension;
    engine::JointSuspension FrontWheelSuspension;
    engine::Ref<engine::WheelJoint> frontwheel;  // carries the front wheel; never driven
    engine::Ref<engine::WheelJoint> Backwheel;   // drives the back wheel
    // The controller's own copy of the back motor: the pedal rules change it, then hand it over.
    engine::JointMotor jointMotorBackWheel;
    engine::Ref<engine::RigidBody> rb;
    engine::Ref<engine::RigidBody> BackWheel_rb;
    engine::Ref<engine::RigidBody> FrontWheel_rb;
    float MotorTorque = 0;
    int MotorcycleTopSpeed = 0;  // units/s; no more acceleration or boost push above it
    EngineSound AS;
    int RotationFactor = 0;       // nose-up air rotation under gas, deg/s
    float BackWheelRaycast = 0;   // rear probe height above which gas rotates in the air
    float FrontWheelRaycast = 0;  // front probe height above which reverse rotates in the air
    int FrontRotationFactor = 0;  // nose-down air rotation under reverse: RotationFactor + 35
    float MaxSpeed = 0;

  private:
    template <class Controller>
    friend void drive::step(Controller& c, float speedX, float& record);
    void detachWheels();
    void checkMode();
    void gasRule();
    void idleRule();
    void reverseRule();
    void pushBoost();
    void handMotorOver(bool on);
};

}  // namespace game
