#include "VehicleLab.hpp"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <box2d/box2d.h>
#include "GameModule.hpp"
#include "audio/AudioDevice.hpp"
#include "audio/AudioModule.hpp"
#include "core/Content.hpp"
#include "core/Engine.hpp"
#include "core/Math.hpp"
#include "core/Registry.hpp"
#include "core/Scene.hpp"
#include "core/SceneObject.hpp"
#include "core/Time.hpp"
#include "level/lose.hpp"

#include "app/GraphicsModule.hpp"
#include "core/Log.hpp"
#include "physics/CircleCollider.hpp"
#include "physics/PhysicsModule.hpp"
#include "physics/RigidBody.hpp"
#include "physics/WheelJoint.hpp"
#include "platform/Store.hpp"
#include "state/RaceSignals.hpp"
#include "vehicle/GasOnTouch.hpp"
#include "vehicle/reverseTouch.hpp"

namespace vehiclelab {

namespace {
constexpr float Dt = 0.02f;
constexpr float SpawnHeight = 1.6f;  // a level's spawn point above the ground under it

void registerOnce() {
    static bool done = false;
    if (done) return;
    auto& registry = engine::Registry::instance();
    engine::registerPhysics(registry);
    engine::registerGraphics(registry);
    engine::registerAudio(registry);
    engine::AudioDevice::open(engine::AudioDevice::Mode::Silent);
    game::registerGame();
    done = true;
}

// A ground line of points (left to right) as a scene's "Ground" object.
nlohmann::json groundObject(const nlohmann::json& points) {
    return {
        {"name", "Ground"},
        {"tag", "Ground"},
        {"layer", "Default"},
        {"components", {{{"type", "EdgeCollider"}, {"material", "Ground"}, {"points", points}}}}};
}

nlohmann::json line(std::initializer_list<std::pair<float, float>> pts) {
    nlohmann::json j = nlohmann::json::array();
    for (auto [x, y] : pts) j.push_back({x, y});
    return j;
}
}  // namespace

struct VehicleLab::Impl {
    std::filesystem::path dir;
    std::unique_ptr<engine::Store> store;
    std::unique_ptr<engine::Content> content;
    std::unique_ptr<engine::Engine> engine;
    int scenes = 0;
};

VehicleLab::VehicleLab() : impl_(std::make_unique<Impl>()) {
    registerOnce();
    char tmpl[] = "/tmp/tt-vehiclelab-XXXXXX";
    impl_->dir = mkdtemp(tmpl);
    impl_->store = engine::Store::open(impl_->dir.string());
}

VehicleLab::~VehicleLab() {
    impl_->engine.reset();
    engine::Store::setCurrent(nullptr);
    impl_->store.reset();
    game::resetRaceSignals();
    engine::Time::reset();
    std::filesystem::remove_all(impl_->dir);
}

bool VehicleLab::start(const std::string& key, int code, const nlohmann::json& ground, float x,
                       float y) {
    impl_->engine.reset();
    engine::Time::reset();
    game::resetRaceSignals();
    engine::Store::setCurrent(impl_->store.get());
    impl_->store->setInt(key, code);
    // A record no run beats: the controller then writes no record on every step, which only
    // costs the lab time.
    impl_->store->setFloat("MaxSpeed", 1e9f);
    impl_->content = std::make_unique<engine::Content>(std::string(TT_SOURCE_DIR) + "/content");
    nlohmann::json scene = {
        {"objects",
         {groundObject(ground), {{"template", "vehicles/" + key}, {"position", {x, y, 0}}}}}};
    const std::string name = "Lab" + std::to_string(impl_->scenes++);
    const std::filesystem::path file = impl_->dir / (name + ".json");
    std::ofstream(file) << scene.dump();
    impl_->content->addScene(name, file.string());
    impl_->engine = std::make_unique<engine::Engine>(*impl_->content);
    impl_->engine->addSystem(engine::makePhysicsSystem());
    return impl_->engine->loadSceneNow(name) && chassis();
}

void VehicleLab::frame(bool gas) {
    game::GasOnTouch::GasOn = gas;
    game::reverseTouch::Reverse = false;
    impl_->engine->frame(Dt);
}

engine::RigidBody* VehicleLab::chassis() const {
    engine::SceneObject* wheel = impl_->engine->scene()->findWithTag("BackWheel");
    engine::SceneObject* root = wheel ? wheel->parent() : nullptr;
    return root ? root->get<engine::RigidBody>() : nullptr;
}

float VehicleLab::flatTopSpeed(const std::string& key, int code, int steps, float* secondsTo30) {
    if (!start(key, code, line({{-200, 0}, {12000, 0}}), 0, SpawnHeight)) return 0;
    if (secondsTo30) *secondsTo30 = -1;
    float top = 0;
    for (int i = 0; i < steps; ++i) {
        frame(true);
        // A crash takes the wheels off, and with them the way to the chassis.
        if (game::lose::Lose) break;
        const float v = chassis()->velocity().x;
        top = std::max(top, v);
        if (secondsTo30 && *secondsTo30 < 0 && v >= 30) *secondsTo30 = (i + 1) * Dt;
    }
    return top;
}

bool VehicleLab::climbs(const std::string& key, int code, float slopeDegrees) {
    // Flat, then a straight ramp 12 units high (more than any vehicle's length up), then flat.
    const float rise = 12, foot = 6;
    const float run = rise / std::tan(slopeDegrees * engine::Deg2Rad);
    const float top = foot + run;
    if (!start(key, code, line({{-200, 0}, {foot, 0}, {top, rise}, {top + 400, rise}}), 0,
               SpawnHeight))
        return false;
    const int steps = static_cast<int>(400 + run * 4);
    for (int i = 0; i < steps; ++i) {
        frame(true);
        if (game::lose::Lose) return false;
        if (chassis()->position().x > top + 8) return true;
    }
    return false;
}

bool VehicleLab::flipsOffLedge(const std::string& key, int code, float height) {
    // A plateau `height` high ending in a wall at x = 16, then flat ground.
    const float edge = 16;
    if (!start(key, code, line({{-200, height}, {edge, height}, {edge + 0.01f, 0}, {400, 0}}), 0,
               height + SpawnHeight))
        return false;
    for (int i = 0; i < 10; ++i) frame(false);  // settle on the wheels
    rollAt(LedgeSpeed);
    for (int i = 0; i < 300; ++i) {
        frame(false);
        if (game::lose::Lose) return true;
    }
    return std::cos(chassis()->rotation() * engine::Deg2Rad) < 0;
}

float VehicleLab::tipAngle(const std::string& key, int code) {
    if (!start(key, code, line({{-200, 0}, {400, 0}}), 0, SpawnHeight)) return 0;
    for (int i = 0; i < 60; ++i) frame(false);  // settled on its suspension
    // The centre of mass of every body of the vehicle (chassis, wheels, the driver's parts that
    // carry mass), against the points where its end wheels meet the ground.
    engine::SceneObject& root = chassis()->object();
    b2Vec2 moment(0, 0);
    float mass = 0;
    auto add = [&](engine::SceneObject& o, auto& self) -> void {
        if (auto* rb = o.get<engine::RigidBody>())
            if (b2Body* b = rb->body()) {
                moment += b->GetMass() * b->GetWorldCenter();
                mass += b->GetMass();
            }
        for (engine::SceneObject* c : o.children()) self(*c, self);
    };
    add(root, add);
    const b2Vec2 com = (1 / mass) * moment;
    auto contactX = [&](const char* tag) {
        engine::SceneObject* wheel = impl_->engine->scene()->findWithTag(tag);
        return wheel->position().x;
    };
    const float back = std::atan2(com.x - contactX("BackWheel"), com.y) * engine::Rad2Deg;
    const float front = std::atan2(contactX("FrontWheel") - com.x, com.y) * engine::Rad2Deg;
    return std::min(back, front);
}

void VehicleLab::rollAt(float speed) {
    engine::SceneObject& root = chassis()->object();
    root.get<engine::RigidBody>()->setVelocity({speed, 0});
    for (engine::SceneObject* c : root.children()) {
        auto* rb = c->get<engine::RigidBody>();
        if (!rb) continue;
        rb->setVelocity({speed, 0});
        // Wheels roll along, as they would have come there on their own.
        if (auto* circle = c->get<engine::CircleCollider>())
            rb->setAngularVelocity(-speed / circle->radius() * engine::Rad2Deg);
    }
}

float VehicleLab::airRotation(const std::string& key, int code) {
    if (!start(key, code, line({{-200, 0}, {400, 0}}), 0, 120)) return 0;
    for (int i = 0; i < 10; ++i) frame(true);
    const float from = chassis()->rotation();
    const int steps = 25;
    for (int i = 0; i < steps; ++i) frame(true);
    return (chassis()->rotation() - from) / (steps * Dt);
}

namespace {
// The boundary between a passing and a failing value, passing at `lo`, failing at `hi`.
template <class Passes>
float boundary(float lo, float hi, int iterations, Passes passes) {
    for (int i = 0; i < iterations; ++i) {
        const float mid = (lo + hi) / 2;
        (passes(mid) ? lo : hi) = mid;
    }
    return lo;
}
}  // namespace

Figures VehicleLab::measure(const std::string& key, int code, const Plan& plan) {
    Figures f;
    if (plan.topSpeed || plan.acceleration)
        f.topSpeed =
            flatTopSpeed(key, code, plan.flatSteps, plan.acceleration ? &f.secondsTo30 : nullptr);
    if (plan.climb)
        f.steepestClimb = boundary(2, 50, 7, [&](float deg) { return climbs(key, code, deg); });
    if (plan.drop) {
        // Not bisected: whether a ledge flips a vehicle need not grow with its height (a taller
        // one can give it the time to turn right round), so the first one that does counts.
        for (float h = 1; h <= TallestDrop && f.lowestFlippingDrop == 0; h += 1)
            if (flipsOffLedge(key, code, h)) f.lowestFlippingDrop = h;
    }
    if (plan.tip) f.tipAngle = tipAngle(key, code);
    if (plan.air) f.airRotation = airRotation(key, code);
    if (start(key, code, line({{-200, 0}, {400, 0}}), 0, SpawnHeight)) {
        frame(false);
        if (auto* j = chassis()->object().get<engine::WheelJoint>())
            f.suspensionFrequency = j->suspension().frequency;
    }
    return f;
}

}  // namespace vehiclelab
