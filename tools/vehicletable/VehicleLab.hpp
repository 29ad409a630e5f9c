#pragma once
// Drives one vehicle template headless through the real engine, physics and vehicle scripts on
// small made-up tracks (flat ground, a ramp of a given slope, a ledge of a given height, open air)
// and measures what a player feels: top speed, acceleration, the steepest slope it climbs from a
// standstill, the lowest ledge that flips it, how far it leans before it tips over, its air
// rotation. Used by the vehicle table program and by the test that holds the vehicles to the
// garage's ranking.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class RigidBody;
}

namespace vehiclelab {

struct Figures {
    float topSpeed = 0;            // units/s on the flat after a minute of gas
    float secondsTo30 = -1;        // from standstill to 30 units/s; -1 when never
    float steepestClimb = 0;       // degrees, from standstill
    float lowestFlippingDrop = 0;  // ledge height that flips it; 0 when none up to the tallest
    // Resistance to tipping over: how far (degrees) it can lean back on its back wheel, or forward
    // on its front wheel, before its centre of mass passes over that wheel, the smaller of the
    // two. Taken standing on flat ground, settled on its suspension.
    float tipAngle = 0;
    float airRotation = 0;          // deg/s nose up with gas held in the air
    float suspensionFrequency = 0;  // the back wheel's after the upgrade, Hz
};

// What to measure; the flat run is the slow part, the others are a few seconds of game each.
struct Plan {
    bool topSpeed = true;
    bool acceleration = true;
    bool climb = true;
    bool drop = true;
    bool tip = true;
    bool air = true;
    int flatSteps = 3000;  // a minute of game time
};

class VehicleLab {
  public:
    VehicleLab();
    ~VehicleLab();
    VehicleLab(const VehicleLab&) = delete;
    VehicleLab& operator=(const VehicleLab&) = delete;

    // `key` is a vehicle's store key and template name; `code` its upgrade code.
    Figures measure(const std::string& key, int code, const Plan& plan = {});

    // The single measures, for a table cell at a time.
    float flatTopSpeed(const std::string& key, int code, int steps, float* secondsTo30);
    bool climbs(const std::string& key, int code, float slopeDegrees);
    bool flipsOffLedge(const std::string& key, int code, float height);
    float tipAngle(const std::string& key, int code);
    float airRotation(const std::string& key, int code);

    static constexpr float TallestDrop = 30;
    static constexpr float LedgeSpeed = 10;  // units/s the vehicle rolls off a ledge with

  private:
    // A fresh scene of `ground` and the vehicle at (x, y), its code stored; false when the
    // template does not load.
    bool start(const std::string& key, int code, const nlohmann::json& ground, float x, float y);
    void frame(bool gas);
    // The whole vehicle moving forward at `speed`, its wheels rolling with it.
    void rollAt(float speed);
    engine::RigidBody* chassis() const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vehiclelab
