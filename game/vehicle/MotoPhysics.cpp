/*
 * Turns pedal and contact flags into motor settings, forces and rotation for a vehicle with two
 * wheel joints. Start reads the joints' torque and suspension, applies the upgrades and leaves the
 * motor off. Every physics step goes through drive::step, a friend that can reach the private
 * rules below. Those rules share jointMotorBackWheel, where a negative motorSpeed drives forward
 * and a positive one backward.
 */
#include "vehicle/MotoPhysics.hpp"

#include "core/SceneObject.hpp"
#include "physics/RigidBody.hpp"
#include "physics/WheelJoint.hpp"
#include "state/RaceSignals.hpp"
#include "state/UpgradeCode.hpp"
#include "vehicle/BackWheel.hpp"
#include "vehicle/BoostPedal.hpp"
#include "vehicle/DriveRules.hpp"
#include "vehicle/FrontWheelRaycaster.hpp"
#include "vehicle/GasOnTouch.hpp"
#include "vehicle/RayCaster.hpp"
#include "vehicle/VehicleReport.hpp"
#include "vehicle/reverseTouch.hpp"

namespace game {

namespace {
constexpr float GasRampPerStep = 100;
constexpr float TorquePercentPerMotorLevel = 4;
constexpr float FrequencyPercentPerSuspensionLevel = -2;
constexpr float FrontRotationExtra = 35;
constexpr float BoostPushForward = 200;
constexpr float BoostPushDown = -300;
}  // namespace

void MotoPhysics::fields(engine::FieldVisitor& v) {
    v("frontwheel", frontwheel);
    v("Backwheel", Backwheel);
    v("MotorcycleTopSpeed", MotorcycleTopSpeed);
    v("RotationFactor", RotationFactor);
    // Has to follow the two reads above, as it checks the values they fill in.
    drive::checkDriveNumbers("MotoPhysics", MotorcycleTopSpeed, RotationFactor);
    v("BackWheelRaycast", BackWheelRaycast);
    v("FrontWheelRaycast", FrontWheelRaycast);
}

std::string MotoPhysics::storeKeyOf(std::string name) {
    static const std::string suffixChars = "(Clone)";
    while (!name.empty() && suffixChars.find(name.back()) != std::string::npos) name.pop_back();
    return name;
}

void MotoPhysics::awake() {
    // Renamed before the report sees the object and before start, which looks up the upgrade
    // levels under this name.
    object().name = storeKeyOf(object().name);
    VehicleReport::vehicleCreated(object());
}

void MotoPhysics::start() {
    rb = object().get<engine::RigidBody>();
    if (!drive::hasReferences(*this,
                              {{"Backwheel", bool(Backwheel)}, {"frontwheel", bool(frontwheel)}}))
        return;
    const float torque = Backwheel->motor().maxMotorTorque;
    jointMotorBackWheel.maxMotorTorque = torque;
    const int m = drive::upgradeLevel(object().name, UpgradePosition::Motor);
    // A joint torque of 1000 at motor level 5 gives 1000 + 1000 * 4 * 5 / 100 = 1200. The joint
    // gets it only once gasRule copies it into the motor.
    MotorTorque = torque + torque * TorquePercentPerMotorLevel * m / 100;
    BackWheel_rb = Backwheel->connectedBody();
    FrontWheel_rb = frontwheel->connectedBody();
    Backwheel->setMotor(jointMotorBackWheel);
    jointMotorBackWheel.motorSpeed = 0;

    const int s = drive::upgradeLevel(object().name, UpgradePosition::Suspension);
    // Suspension level 3 passes -6 percent, for both wheels.
    BackWheelSuspension =
        drive::softened(Backwheel->suspension(), FrequencyPercentPerSuspensionLevel * s);
    FrontWheelSuspension =
        drive::softened(frontwheel->suspension(), FrequencyPercentPerSuspensionLevel * s);
    Backwheel->setSuspension(BackWheelSuspension);
    frontwheel->setSuspension(FrontWheelSuspension);

    AS.bind(object());
    AS.setLoop(true);
    AS.play();
    Backwheel->setUseMotor(false);
    MaxSpeed = drive::storedSpeedRecord();
    FrontRotationFactor = RotationFactor + static_cast<int>(FrontRotationExtra);
}

void MotoPhysics::update() {
    AS.setMute(signals::GameCanvas.Mute_SE);
}

void MotoPhysics::fixedUpdate() {
    // Start returns early when a wheel joint is missing, which leaves the setup undone, so no step
    // may run then.
    if (!rb || !Backwheel || !frontwheel) return;
    drive::step(*this, rb->velocity().x, MaxSpeed);
}

void MotoPhysics::detachWheels() {
    drive::detachWheel(Backwheel.get(), BackWheel_rb.get());
    drive::detachWheel(frontwheel.get(), FrontWheel_rb.get());
    AS.pause();
}

void MotoPhysics::checkMode() {
    if (drive::airRotationHolds(RayCaster::Distance, BackWheelRaycast, GasOnTouch::GasOn))
        rb->setAngularVelocity(static_cast<float>(RotationFactor));
    // Tested on its own after the gas case: if both hold, this later call wins. With a
    // RotationFactor of 100 the body is set to 100, then to -135.
    if (drive::airRotationHolds(FrontWheelRaycaster::FrontWheelDistance, FrontWheelRaycast,
                                reverseTouch::Reverse))
        rb->setAngularVelocity(-static_cast<float>(FrontRotationFactor));
}

// The rules call this first and change the copy afterwards, so a new motor speed or torque reaches
// the joint one physics step later.
void MotoPhysics::handMotorOver(bool on) {
    Backwheel->setMotor(jointMotorBackWheel);
    Backwheel->setUseMotor(on);
}

void MotoPhysics::gasRule() {
    handMotorOver(true);
    // At or above top speed the motor stays on with its last speed and torque; just the ramp, the
    // boost push and the torque update stop.
    if (rb->velocity().x < static_cast<float>(MotorcycleTopSpeed)) {
        pushBoost();
        drive::rampForward(jointMotorBackWheel, GasRampPerStep);
        jointMotorBackWheel.maxMotorTorque = MotorTorque + BoostPedal::BoostValue;
    }
    // A positive speed left over from reversing is cut to 0, so the next ramp starts from
    // standstill.
    if (jointMotorBackWheel.motorSpeed > 0) jointMotorBackWheel.motorSpeed = 0;
    drive::enginePitchUp(AS);
}

void MotoPhysics::pushBoost() {
    // With a boost value set, the push is held back only while BWIsCollided is false and GroundPS
    // is true.
    if (BoostPedal::BoostValue == 0 || !(BackWheel::BWIsCollided || !BackWheel::GroundPS)) return;
    // The forward part shrinks with the tilt: 200 when level, 100 at 60 degrees, and negative once
    // the body points backward. The downward part stays at -300.
    rb->addForce({BoostPushForward * object().right().x, BoostPushDown});
}

void MotoPhysics::idleRule() {
    handMotorOver(false);
    drive::enginePitchDown(AS);
    drive::easeToIdle(jointMotorBackWheel);
}

void MotoPhysics::reverseRule() {
    handMotorOver(true);
    // Going from forward to reverse takes several steps. With the copy at -500, the first step
    // stops both wheels and zeroes the copy, the second sets full reverse speed, and the third
    // hands that to the joint.
    if (jointMotorBackWheel.motorSpeed < 0) {
        drive::enginePitchUp(AS);
        if (FrontWheel_rb) FrontWheel_rb->setAngularVelocity(0);
        if (BackWheel_rb) BackWheel_rb->setAngularVelocity(0);
        jointMotorBackWheel.motorSpeed = 0;
    } else {
        jointMotorBackWheel.motorSpeed = drive::FullMotorSpeed;
    }
}

}  // namespace game
