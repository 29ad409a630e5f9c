#pragma once
// Rules the car and train controllers share: engine pitch with load, the stored speed record, the
// upgrade levels, air rotation and taking a wheel off when a run is lost.
#include <initializer_list>
#include <string>
#include <utility>

#include "physics/JointMotor.hpp"
#include "physics/JointSuspension.hpp"
#include "state/RaceSignals.hpp"
#include "vehicle/EngineSound.hpp"

namespace engine {
class Component;
class RigidBody;
class WheelJoint;
}  // namespace engine

namespace game::drive {

// Motor speeds of the controllers' motor copies, degrees per second (negative drives forward).
inline constexpr float FullMotorSpeed = 10000;

// Gas below top speed: the copy's speed falls by `step` while above full forward speed.
void rampForward(engine::JointMotor& copy, float step);
// Idle: a forward-turning copy returns towards 0 by 100 per step, never past it.
void easeToIdle(engine::JointMotor& copy);

// Rises by half the smoothed frame time up to 1.4 under load.
void enginePitchUp(EngineSound& sound);
// Falls by the smoothed frame time down to 0.6 when idle.
void enginePitchDown(EngineSound& sound);

// The highest x speed ever reached ("MaxSpeed" in the store), raised and stored on a strictly
// higher speed; the store commits it within a second (Store::setFloatSoon).
void keepSpeedRecord(float speedX, float& record);
float storedSpeedRecord();

// The upgrade level at `position` of the code stored under the vehicle's name (0 without a store).
int upgradeLevel(const std::string& vehicleName, int position);

// The suspension with its frequency changed by `percent` of itself; damping and angle unchanged.
engine::JointSuspension softened(engine::JointSuspension suspension, float percent);

// Whether the air-rotation test passes: the probe reads above the threshold, neither wheel touches
// "Ground", the back wheel is clear of "GroundStuff" and the pedal is held.
bool airRotationHolds(float probeDistance, float threshold, bool pedalHeld);

// The wheel's object leaves the vehicle (a root of the scene, where it is now) and the joint lets
// go of it. Harmless when already done.
void detachWheel(engine::WheelJoint* joint, engine::RigidBody* wheel);

// Refuses at load a top speed or air rotation far past any vehicle's (tens of units/s, a few
// hundred deg/s): 2^31 overflows the nose-down rotation and turns forces into nonsense.
void checkDriveNumbers(const std::string& type, int topSpeed, int rotationFactor);

// One physics step of a controller, as the car and the train both take it: the speed record, then
// either the wheels come off (the run is lost) or the air rotation and the pedals' rules run. The
// controller befriends this to lend it its rules.
template <class Controller>
void step(Controller& c, float speedX, float& record) {
    keepSpeedRecord(speedX, record);
    if (signals::lose.Lose) {
        c.detachWheels();
        return;
    }
    c.checkMode();
    if (signals::GasOnTouch.GasOn) c.gasRule();
    if (!signals::reverseTouch.Reverse && !signals::GasOnTouch.GasOn) c.idleRule();
    if (signals::reverseTouch.Reverse) c.reverseRule();
}

// Whether every reference a controller drives with is set; logs the first one that is not (its
// object's path and field), as a template without its joints drives nothing.
bool hasReferences(const engine::Component& controller,
                   std::initializer_list<std::pair<const char*, bool>> fields);

}  // namespace game::drive
