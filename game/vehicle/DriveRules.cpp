/*
 * Holds the stateless rules that the vehicle controllers call from their physics step: motor
 * speed, engine pitch, speed record, upgrades and wheel removal. State lives with the caller or in
 * the store and wheel contact flags, and both store readers fall back to 0 when no store exists.
 */
#include "vehicle/DriveRules.hpp"

#include "core/FieldLimits.hpp"
#include "core/MissingField.hpp"
#include "core/SceneObject.hpp"
#include "core/Time.hpp"
#include "physics/RigidBody.hpp"
#include "physics/WheelJoint.hpp"
#include "platform/Store.hpp"
#include "state/StoreKeys.hpp"
#include "state/UpgradeCode.hpp"
#include "vehicle/BackWheel.hpp"
#include "vehicle/FrontWheel.hpp"

namespace game::drive {

namespace {
constexpr float LoadPitch = 1.4f;
constexpr float IdlePitch = 0.6f;
constexpr float IdleReturnPerStep = 100;
}  // namespace

void rampForward(engine::JointMotor& copy, float step) {
    // The limit is tested before subtracting, so the final step can end below -FullMotorSpeed by
    // less than one step.
    if (copy.motorSpeed > -FullMotorSpeed) copy.motorSpeed -= step;
}

void easeToIdle(engine::JointMotor& copy) {
    if (copy.motorSpeed >= 0) return;
    copy.motorSpeed += IdleReturnPerStep;
    // Stops the last step from crossing into reverse: -40 becomes 60, then 0. From -10000 the
    // return takes 100 calls.
    if (copy.motorSpeed > 0) copy.motorSpeed = 0;
}

void enginePitchUp(EngineSound& sound) {
    // Going from 0.6 to 1.4 needs 1.6 seconds of smoothed time, twice as long as the fall. A small
    // overshoot is pulled back on the next call.
    if (sound.pitch() < LoadPitch)
        sound.setPitch(sound.pitch() + 0.5f * engine::Time::smoothDeltaTime);
    else
        sound.setPitch(LoadPitch);
}

void enginePitchDown(EngineSound& sound) {
    if (sound.pitch() > IdlePitch)
        sound.setPitch(sound.pitch() - engine::Time::smoothDeltaTime);
    else
        sound.setPitch(IdlePitch);
}

void keepSpeedRecord(float speedX, float& record) {
    // Written as a negated test so that a NaN speed is rejected too.
    if (!(speedX > record)) return;
    record = speedX;
    // Raised on every step of a long acceleration: the store commits it at most once a second.
    if (engine::Store* store = engine::Store::current())
        store->setFloatSoon(keys::MaxSpeed, speedX);
}

float storedSpeedRecord() {
    engine::Store* store = engine::Store::current();
    return store ? store->getFloat(keys::MaxSpeed) : 0.0f;
}

int upgradeLevel(const std::string& vehicleName, int position) {
    engine::Store* store = engine::Store::current();
    return store ? levelAt(store->getInt(vehicleName), position) : 0;
}

engine::JointSuspension softened(engine::JointSuspension suspension, float percent) {
    // The percentage is signed: a frequency of 4 with -25 becomes 3, with 25 it becomes 5.
    suspension.frequency += suspension.frequency * percent / 100;
    return suspension;
}

bool airRotationHolds(float probeDistance, float threshold, bool pedalHeld) {
    return probeDistance > threshold && !BackWheel::BWIsCollided && !FrontWheel::FWIsCollided &&
           pedalHeld && BackWheel::GroundPS;
}

void detachWheel(engine::WheelJoint* joint, engine::RigidBody* wheel) {
    // Unparenting comes with the world pose kept, so the wheel stays where it is. Each pointer is
    // checked separately, as either may be null.
    if (wheel) wheel->object().setParent(nullptr, true);
    if (joint) joint->setConnectedBody(nullptr);
}

void checkDriveNumbers(const std::string& type, int topSpeed, int rotationFactor) {
    constexpr float FastestTop = 10000, FastestRotation = 100000;
    engine::requireWithin(type + ".MotorcycleTopSpeed", float(topSpeed), -FastestTop, FastestTop);
    engine::requireWithin(type + ".RotationFactor", float(rotationFactor), -FastestRotation,
                          FastestRotation);
}

bool hasReferences(const engine::Component& controller,
                   std::initializer_list<std::pair<const char*, bool>> fields) {
    // List order decides which missing field is logged, since the loop returns at the first.
    for (const auto& [name, set] : fields) {
        if (set) continue;
        engine::logMissingField(controller, name, "the vehicle does not drive");
        return false;
    }
    return true;
}

}  // namespace game::drive
