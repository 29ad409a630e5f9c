// The bare Box2D car of bench_physics_bare, built instead from the engine's physics components
// (rigid bodies, colliders, wheel joints, materials) in a scene and stepped through PhysicsWorld,
// with no scripts: what the physics layer itself (transform sync, contact events, queued changes)
// costs per step on top of Box2D. Prints both figures and their ratio.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "BareCar.hpp"
#include "core/Log.hpp"
#include "core/Scene.hpp"
#include "physics/BoxCollider.hpp"
#include "physics/CircleCollider.hpp"
#include "physics/EdgeCollider.hpp"
#include "physics/PhysicsMaterial.hpp"
#include "physics/PhysicsWorld.hpp"
#include "physics/RigidBody.hpp"
#include "physics/WheelJoint.hpp"

using namespace engine;

namespace {

// Both variants step by the same 0.02 s, 50 steps to a second of game time, so their costs per
// step can be compared.
constexpr float Dt = 0.02f;
constexpr float TrackLength = 2000;
// Caps a run at 20000 * 0.02 = 400 s of game time, so a car that gets stuck still ends the loop.
constexpr int MaxSteps = 20000;
constexpr int Runs = 5;

struct Run {
    int steps = 0;
    double seconds = 0;
    float x = 0;
};

// Runs one prepared car until x reaches 1990 or the step cap is hit. The caller builds the world
// first, so setup stays out of the time, while the position read before each step is part of it.
template <class Step, class X>
Run timed(Step step, X x) {
    Run r;
    const auto start = std::chrono::steady_clock::now();
    while (r.steps < MaxSteps && x() < TrackLength - 10) {
        step();
        ++r.steps;
    }
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.x = x();
    return r;
}

Run bare() {
    b2World world(b2Vec2(0, -9.81f));
    bench::BareCarSpec spec;
    bench::buildTrack(world, bench::hillPoints(TrackLength), spec.groundFriction);
    bench::BareCar car = bench::buildCar(world, b2Vec2(0, 1.2f), spec);
    return timed([&] { world.Step(Dt, 8, 3); }, [&] { return car.chassis->GetPosition().x; });
}

// The wheel is a child of the chassis, so `at` is in chassis space. It gets its body here, which
// joint() later fetches.
SceneObject* wheel(Scene& scene, SceneObject* chassis, const char* name, b2Vec2 at,
                   const bench::BareCarSpec& s) {
    SceneObject* w = scene.createObject(name, chassis);
    w->setLocalPosition({at.x, at.y, 0});
    w->add<RigidBody>()->setMass(s.wheelMass);
    auto* c = w->add<CircleCollider>();
    c->setRadius(s.wheelRadius);
    c->setMaterial("BenchTyre");
    return w;
}

void joint(SceneObject* chassis, SceneObject* w, const bench::BareCarSpec& s, bool motor) {
    auto* j = chassis->add<WheelJoint>();
    // The wheel's local position doubles as the anchor in chassis space, so the wheel must be
    // placed before this call.
    j->setAnchor(w->localPosition().xy());
    j->setSuspension({s.suspensionDamping, s.suspensionFrequency, 90});
    j->setMotor({s.motorSpeedDeg, s.maxMotorTorque});
    // Both joints get the motor's figures, but only the one with this flag set drives: the back
    // wheel.
    j->setUseMotor(motor);
    j->setConnectedBody(w->get<RigidBody>());
}

Run layer() {
    bench::BareCarSpec s;
    PhysicsMaterial::define({"BenchTyre", s.tyreFriction, 0});
    PhysicsMaterial::define({"BenchGround", s.groundFriction, 0});
    // A new scene for each run, so every run starts from the same state.
    Scene scene("Bench", nullptr);
    SceneObject* ground = scene.createObject("Ground");
    std::vector<Vec2> pts;
    for (b2Vec2 p : bench::hillPoints(TrackLength)) pts.push_back({p.x, p.y});
    auto* edge = ground->add<EdgeCollider>();
    edge->setMaterial("BenchGround");
    edge->setPoints(pts);

    SceneObject* chassis = scene.createObject("Car");
    chassis->setPosition({0, 1.2f, 0});
    auto* rb = chassis->add<RigidBody>();
    rb->setMass(s.chassisMass);
    chassis->add<BoxCollider>()->setSize({s.chassisSize.x, s.chassisSize.y});
    SceneObject* back = wheel(scene, chassis, "BackWheel", s.backAnchor, s);
    SceneObject* front = wheel(scene, chassis, "FrontWheel", s.frontAnchor, s);
    joint(chassis, back, s, true);
    joint(chassis, front, s, false);

    PhysicsWorld& world = scene.service<PhysicsWorld>();
    // Steps the physics world directly, without an engine frame around it. Progress is read from
    // the scene object, so the loop relies on each step carrying the body's movement back to it.
    return timed([&] { world.step(Dt); }, [&] { return chassis->position().x; });
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    // The upper middle for an even count; with 5 runs, index 2, the third smallest. The list must
    // not be empty.
    return v[v.size() / 2];
}

}  // namespace

int main() {
    std::vector<double> bareRates, layerRates;
    for (int i = 0; i < Runs; ++i) {
        // The two variants alternate, so a slow spell of the machine tends to touch both.
        Run b = bare();
        Run l = layer();
        bareRates.push_back(b.steps / b.seconds);
        layerRates.push_back(l.steps / l.seconds);
        std::printf(
            "run %d: bare %5d steps to x %6.1f, %8.0f steps/s | layer %5d steps to x %6.1f, "
            "%8.0f steps/s\n",
            i + 1, b.steps, b.x, bareRates.back(), l.steps, l.x, layerRates.back());
    }
    // Rates are the inverse of cost, so bare goes on top: 100000 against 80000 steps/s is 10
    // against 12.5 us, printed as 1.25x.
    double bm = median(bareRates), lm = median(layerRates);
    std::printf(
        "car on 2000-unit hills, gas held: bare Box2D %.0f steps/s (%.2f us/step), "
        "engine physics layer %.0f steps/s (%.2f us/step), %.2fx the bare cost per step\n",
        bm, 1e6 / bm, lm, 1e6 / lm, bm / lm);
    return 0;
}
