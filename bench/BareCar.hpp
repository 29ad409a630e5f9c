#pragma once
// A two-wheel car and a track of hills built straight in Box2D, with no engine around them: the
// baseline the full-engine vehicle benchmark compares its cost per step with. The same hill line
// (hillPoints) and car measures (BareCarSpec) serve both, so the two runs drive the same thing.
#include <cmath>
#include <vector>

#include <box2d/box2d.h>

namespace bench {

// Ground line of a hill track from x = 0 to `length`: a flat start, then rolling hills with slopes
// up to about 6 degrees, gentle enough in their curves that a car at full speed keeps its wheels
// on the ground. Points left to right, `spacing` apart. `scale` stretches the hills' height and
// length alike (the game's world is at scale 3: a Jeep of 8.8 units).
inline std::vector<b2Vec2> hillPoints(float length = 2000, float spacing = 0.5f, float scale = 1) {
    std::vector<b2Vec2> pts;
    const float flat = 20 * scale;
    for (float x = -20 * scale; x <= length; x += spacing) {
        float t = (x < flat ? 0 : x - flat) / scale;
        float ease = std::fmin(1.0f, t / 40);  // hills grow in over the first 40 units
        float y = scale * ease * (3.0f * std::sin(t / 45) + 0.6f * std::sin(t / 17));
        pts.emplace_back(x, y);
    }
    return pts;
}

// The car's measures, in world units, kilograms and newton metres.
struct BareCarSpec {
    b2Vec2 chassisSize{2.4f, 0.5f};
    float chassisMass = 8;
    float wheelRadius = 0.35f;
    float wheelMass = 1;
    b2Vec2 backAnchor{-0.9f, -0.45f};  // wheel centres relative to the chassis centre
    b2Vec2 frontAnchor{0.9f, -0.45f};
    float suspensionFrequency = 6;
    float suspensionDamping = 0.7f;
    float maxMotorTorque = 20;
    float motorSpeedDeg = -10000;  // gas held; Box2D caps the turn at 4500 deg/s at 50 Hz
    float tyreFriction = 1;
    float groundFriction = 0.8f;
    float backWheelDrag = 0.05f;  // angular damping of the driven wheel
    float chassisLinearDrag = 0;
    float chassisAngularDrag = 0.05f;

    // A vehicle of more wheels, or of wheels that differ, lists every wheel here (the back wheel
    // first, the front wheel second); the single wheel measures above then go unused.
    struct Wheel {
        b2Vec2 anchor;  // relative to the chassis centre
        float radius = 1;
        float mass = 1;
        float drag = 0.05f;
        bool driven = false;
        float maxMotorTorque = 0;
        float frequency = 3;
        float damping = 0.7f;
    };
    std::vector<Wheel> wheels;
};

struct BareCar {
    b2Body* chassis = nullptr;
    b2Body* back = nullptr;
    b2Body* front = nullptr;
    b2WheelJoint* backJoint = nullptr;
    b2WheelJoint* frontJoint = nullptr;
    std::vector<b2Body*> wheels;  // every wheel, the back and front ones first
};

// The ground as one chain, run right to left so its solid side faces down (Box2D 2.4 chains are
// one-sided).
inline b2Body* buildTrack(b2World& world, std::vector<b2Vec2> pts, float friction) {
    b2BodyDef def;
    b2Body* ground = world.CreateBody(&def);
    std::vector<b2Vec2> rev(pts.rbegin(), pts.rend());
    b2ChainShape chain;
    const int n = static_cast<int>(rev.size());
    chain.CreateChain(rev.data(), n, rev[0] + (rev[0] - rev[1]),
                      rev[n - 1] + (rev[n - 1] - rev[n - 2]));
    b2FixtureDef fd;
    fd.shape = &chain;
    fd.friction = friction;
    ground->CreateFixture(&fd);
    return ground;
}

namespace detail {
// Sets a body's mass to `mass`, scaling the inertia its shapes give, as the engine's rigid body
// does.
inline void setMass(b2Body* b, float mass) {
    b2MassData md;
    b->GetMassData(&md);
    float centre = md.I - md.mass * b2Dot(md.center, md.center);
    centre *= mass / md.mass;
    md.mass = mass;
    md.I = centre + mass * b2Dot(md.center, md.center);
    b->SetMassData(&md);
}

inline b2Body* wheel(b2World& world, b2Vec2 at, const BareCarSpec::Wheel& w, const BareCarSpec& s) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = at;
    def.angularDamping = w.drag;
    b2Body* b = world.CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = w.radius;
    b2FixtureDef fd;
    fd.shape = &circle;
    fd.density = 1;
    fd.friction = s.tyreFriction;
    b->CreateFixture(&fd);
    setMass(b, w.mass);
    return b;
}

inline b2WheelJoint* joint(b2World& world, b2Body* chassis, b2Body* w,
                           const BareCarSpec::Wheel& wheel, const BareCarSpec& s) {
    b2WheelJointDef def;
    def.Initialize(chassis, w, w->GetPosition(), b2Vec2(0, 1));
    def.enableMotor = wheel.driven;
    def.motorSpeed = s.motorSpeedDeg * b2_pi / 180;
    def.maxMotorTorque = wheel.maxMotorTorque;
    b2LinearStiffness(def.stiffness, def.damping, wheel.frequency, wheel.damping, chassis, w);
    return static_cast<b2WheelJoint*>(world.CreateJoint(&def));
}

// The two wheels of a spec that lists none: the back one driven.
inline std::vector<BareCarSpec::Wheel> twoWheels(const BareCarSpec& s) {
    BareCarSpec::Wheel back{
        s.backAnchor, s.wheelRadius,    s.wheelMass,           s.backWheelDrag,
        true,         s.maxMotorTorque, s.suspensionFrequency, s.suspensionDamping};
    BareCarSpec::Wheel front = back;
    front.anchor = s.frontAnchor;
    front.drag = 0.05f;
    front.driven = false;
    return {back, front};
}
}  // namespace detail

// The car standing at `at` (chassis centre), its driven wheels' motors on with the gas speed.
inline BareCar buildCar(b2World& world, b2Vec2 at, const BareCarSpec& s = {}) {
    BareCar car;
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = at;
    car.chassis = world.CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(s.chassisSize.x / 2, s.chassisSize.y / 2);
    b2FixtureDef fd;
    fd.shape = &box;
    fd.density = 1;
    car.chassis->CreateFixture(&fd);
    detail::setMass(car.chassis, s.chassisMass);
    car.chassis->SetLinearDamping(s.chassisLinearDrag);
    car.chassis->SetAngularDamping(s.chassisAngularDrag);
    const std::vector<BareCarSpec::Wheel> wheels =
        s.wheels.empty() ? detail::twoWheels(s) : s.wheels;
    std::vector<b2WheelJoint*> joints;
    for (const BareCarSpec::Wheel& w : wheels) {
        car.wheels.push_back(detail::wheel(world, at + w.anchor, w, s));
        joints.push_back(detail::joint(world, car.chassis, car.wheels.back(), w, s));
    }
    car.back = car.wheels[0];
    car.front = car.wheels[1];
    car.backJoint = joints[0];
    car.frontJoint = joints[1];
    return car;
}

}  // namespace bench
