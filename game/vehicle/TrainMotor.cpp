/*
 * Runs a vehicle whose four driven wheel joints share one suspension and one torque figure. Each
 * joint has a motor copy that the gas, idle and reverse rules change; handMotorsOver passes the
 * copies to the joints at the start of a rule, so a new speed reaches its joint when the next rule
 * runs. Forward motor speeds are negative, reverse ones positive. awake must fix the object's name
 * before start looks up upgrades with it, and fixedUpdate calls drive::step only while the body
 * and all four joints are present.
 */
#include "vehicle/TrainMotor.hpp"

#include "core/SceneObject.hpp"
#include "physics/RigidBody.hpp"
#include "physics/WheelJoint.hpp"
#include "state/RaceSignals.hpp"
#include "state/UpgradeCode.hpp"
#include "vehicle/BackWheel.hpp"
#include "vehicle/BoostPedal.hpp"
#include "vehicle/DriveRules.hpp"
#include "vehicle/FrontWheel.hpp"
#include "vehicle/FrontWheelRaycaster.hpp"
#include "vehicle/GasOnTouch.hpp"
#include "vehicle/RayCaster.hpp"
#include "vehicle/VehicleReport.hpp"
#include "vehicle/reverseTouch.hpp"

namespace game {

namespace {
constexpr float GasRampPerStep = 50;
constexpr float TorquePercentPerMotorLevel = 15;
constexpr float FrequencyPercentPerSuspensionLevel = -1;
constexpr int FrontRotationExtra = 35;
constexpr float BoostPushForward = 400;
const std::string CopySuffix = "(Clone)";
}  // namespace

void TrainMotor::fields(engine::FieldVisitor& v) {
    v("frontwheel", frontwheel);
    v("Backwheel", Backwheel);
    v("FirstWheel", FirstWheel);
    v("SeccondWheel", SeccondWheel);
    v("SeccondBodyWheel", SeccondBodyWheel);
    v("FirstBodyWheel", FirstBodyWheel);
    v("MotorcycleTopSpeed", MotorcycleTopSpeed);
    v("RotationFactor", RotationFactor);
    drive::checkDriveNumbers("TrainMotor", MotorcycleTopSpeed, RotationFactor);
}

std::string TrainMotor::storeKeyOf(std::string name) {
    // "Train(Clone)": five characters of key, then the seven of the copy suffix.
    if (name.size() >= 12) return name.erase(5, 7);
    // "Bus(Clone)" has 10 characters, so it comes here and becomes "Bus". The size test goes first
    // because the unsigned subtraction would wrap on a name shorter than the suffix.
    if (name.size() >= CopySuffix.size() &&
        name.compare(name.size() - CopySuffix.size(), CopySuffix.size(), CopySuffix) == 0)
        name.erase(name.size() - CopySuffix.size());
    return name;
}

void TrainMotor::awake() {
    object().name = storeKeyOf(object().name);
    VehicleReport::vehicleCreated(object());
}

bool TrainMotor::complete() const {
    return rb && frontwheel && Backwheel && FirstWheel && SeccondWheel;
}

// The copy pointers lead to the members themselves, so changes made through an entry last although
// the array is rebuilt on each call. The wheel pointers are null until start has filled the
// bodies.
std::array<TrainMotor::Drive, 4> TrainMotor::drives() {
    return {{{Backwheel.get(), &jointMotorBackWheel, BackWheel_rb.get()},
             {frontwheel.get(), &jointMotorFrontWheel, FrontWheel_rb.get()},
             {FirstWheel.get(), &jointMotorFirstWheel, FirstWheel_rb.get()},
             {SeccondWheel.get(), &jointMotorSeccondWheel, SeccondWheel_rb.get()}}};
}

void TrainMotor::start() {
    rb = object().get<engine::RigidBody>();
    if (!drive::hasReferences(*this, {{"RigidBody", bool(rb)},
                                      {"frontwheel", bool(frontwheel)},
                                      {"Backwheel", bool(Backwheel)},
                                      {"FirstWheel", bool(FirstWheel)},
                                      {"SeccondWheel", bool(SeccondWheel)}}))
        return;
    // The copies take each joint's own torque first, because setMotor below hands the whole copy
    // back to the joint.
    jointMotorBackWheel.maxMotorTorque = Backwheel->motor().maxMotorTorque;
    jointMotorFrontWheel.maxMotorTorque = frontwheel->motor().maxMotorTorque;
    jointMotorFirstWheel.maxMotorTorque = FirstWheel->motor().maxMotorTorque;
    jointMotorSeccondWheel.maxMotorTorque = SeccondWheel->motor().maxMotorTorque;
    const float torque = Backwheel->motor().maxMotorTorque;
    const int m = drive::upgradeLevel(object().name, UpgradePosition::Motor);
    // Each level adds 15 percent of the back wheel's torque: 1000 at level 4 gives 1000 + 600 =
    // 1600.
    MotorTorque = torque + torque * TorquePercentPerMotorLevel * m / 100;

    BackWheel_rb = Backwheel->connectedBody();
    FrontWheel_rb = frontwheel->connectedBody();
    SeccondWheel_rb = SeccondWheel->connectedBody();
    FirstWheel_rb = FirstWheel->connectedBody();
    for (Drive& d : drives()) {
        d.joint->setMotor(*d.copy);
        d.copy->motorSpeed = 0;
    }

    const int s = drive::upgradeLevel(object().name, UpgradePosition::Suspension);
    Suspension = drive::softened(Backwheel->suspension(), FrequencyPercentPerSuspensionLevel * s);
    for (Drive& d : drives()) d.joint->setSuspension(Suspension);

    frontwheel->setUseMotor(false);
    Backwheel->setUseMotor(false);
    AS.bind(object());
    AS.setLoop(true);
    AS.play();
    MaxSpeed = drive::storedSpeedRecord();
    FrontRotationFactor = RotationFactor + FrontRotationExtra;
}

void TrainMotor::update() {
    AS.setMute(signals::GameCanvas.Mute_SE);
}

void TrainMotor::fixedUpdate() {
    if (!complete()) return;
    drive::step(*this, rb->velocity().x, MaxSpeed);
}

void TrainMotor::detachWheels() {
    AS.pause();
    for (const auto& j :
         {frontwheel, Backwheel, FirstWheel, SeccondWheel, SeccondBodyWheel, FirstBodyWheel})
        if (j && j->connectedBody()) drive::detachWheel(j.get(), j->connectedBody());
}

void TrainMotor::checkMode() {
    // Both tests run, so if both hold the second call has the last word: with a RotationFactor of
    // 100, +100 gives way to -135.
    if (drive::airRotationHolds(RayCaster::Distance, AirHeight, GasOnTouch::GasOn))
        rb->setAngularVelocity(static_cast<float>(RotationFactor));
    if (drive::airRotationHolds(FrontWheelRaycaster::FrontWheelDistance, AirHeight,
                                reverseTouch::Reverse))
        rb->setAngularVelocity(-static_cast<float>(FrontRotationFactor));
}

void TrainMotor::handMotorsOver(bool on) {
    for (Drive& d : drives()) {
        d.joint->setMotor(*d.copy);
        d.joint->setUseMotor(on);
    }
}

void TrainMotor::gasRule() {
    handMotorsOver(true);
    if (rb->velocity().x < static_cast<float>(MotorcycleTopSpeed)) {
        // Only the horizontal part of the body's right axis scales the push: 400 when level, 200
        // when tilted 60 degrees, and nothing upwards.
        if (BoostPedal::BoostValue != 0 &&
            (BackWheel::BWIsCollided || !BackWheel::GroundPS || FrontWheel::FWIsCollided))
            rb->addForce({BoostPushForward * object().right().x, 0});
        for (Drive& d : drives()) {
            drive::rampForward(*d.copy, GasRampPerStep);
            // Built from MotorTorque each time, so the boost does not pile up from step to step.
            d.copy->maxMotorTorque = MotorTorque + BoostPedal::BoostValue;
        }
    }
    // Runs above top speed too, so a leftover reverse speed is dropped as soon as the gas rule
    // applies.
    for (Drive& d : drives())
        if (d.copy->motorSpeed > 0) d.copy->motorSpeed = 0;
    drive::enginePitchUp(AS);
}

void TrainMotor::idleRule() {
    handMotorsOver(false);
    drive::enginePitchDown(AS);
    for (Drive& d : drives()) drive::easeToIdle(*d.copy);
}

void TrainMotor::reverseRule() {
    handMotorsOver(true);
    bool forward = false;
    // One wheel still set forward makes all four brake. From -300 this call stops the wheels and
    // stores 0, the next stores FullMotorSpeed, and the one after hands that to the joints.
    for (Drive& d : drives()) forward = forward || d.copy->motorSpeed < 0;
    if (forward) drive::enginePitchUp(AS);
    for (Drive& d : drives()) {
        if (forward && d.wheel) d.wheel->setAngularVelocity(0);
        d.copy->motorSpeed = forward ? 0 : drive::FullMotorSpeed;
    }
}

}  // namespace game
