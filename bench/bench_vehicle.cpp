// Physics steps per second of the Jeep (then the Train and the MonsterTruck) with gas held on a 2,000-unit track of hills, with every
// script of the vehicle running (controller, wheel contacts, both ground probes, the driver's crash
// sensor) through the whole engine frame, and in the same run the same car and track as a bare
// Box2D loop (no engine, no scripts). Prints both, and the engine's cost per step against the bare
// loop's.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BareCar.hpp"
#include "GameModule.hpp"
#include "app/GraphicsModule.hpp"
#include "audio/AudioDevice.hpp"
#include "audio/AudioModule.hpp"
#include "core/Content.hpp"
#include "core/Engine.hpp"
#include "core/Log.hpp"
#include "core/Registry.hpp"
#include "core/Time.hpp"
#include "level/lose.hpp"
#include "physics/PhysicsModule.hpp"
#include "physics/PhysicsWorld.hpp"
#include "physics/RigidBody.hpp"
#include "platform/Store.hpp"
#include "state/RaceSignals.hpp"
#include "vehicle/GasOnTouch.hpp"
#include "vehicle/MotoPhysics.hpp"
#include "vehicle/TrainMotor.hpp"

namespace {

constexpr float Dt = 0.02f;
constexpr float TrackLength = 2000;
constexpr float HillScale = 3;        // the game's world scale
constexpr float PointSpacing = 1.5f;  // as the levels' tracks: wheels of radius 1 span a few edges
constexpr float Gravity = -20;        // content/physics/settings.json
constexpr int MaxSteps = 20000;       // 400 s of game time
constexpr int Runs = 5;

struct Run {
    int steps = 0;
    double seconds = 0;
    float x = 0;
    bool upright = true;
    bool lost = false;
    int records = 0;     // steps that raised the speed record (each writes the store)
    float topSpeed = 0;  // the record at the end
    double box2dMs = 0;  // Box2D's own time inside the steps (its step profile)
    double rate() const { return steps / seconds; }
    double box2dUs() const { return 1000 * box2dMs / steps; }
};

nlohmann::json component(const nlohmann::json& entry, const std::string& type, int index = 0) {
    for (const auto& c : entry.value("components", nlohmann::json::array()))
        if (c.value("type", "") == type && index-- == 0) return c;
    return nullptr;
}

const nlohmann::json* childNamed(const nlohmann::json& entry, const std::string& name) {
    for (const auto& c : entry["children"])
        if (c.value("name", "") == name) return &c;
    return nullptr;
}

// The extent of the chassis outline: every point of the body's colliders.
void chassisExtent(const nlohmann::json& body, b2Vec2& lo, b2Vec2& hi) {
    lo = {1e9f, 1e9f};
    hi = {-1e9f, -1e9f};
    auto add = [&](float x, float y) {
        lo = {std::min(lo.x, x), std::min(lo.y, y)};
        hi = {std::max(hi.x, x), std::max(hi.y, y)};
    };
    for (const auto& c : body["components"]) {
        if (c["type"] == "PolygonCollider")
            for (const auto& p : c["points"]) add(p[0], p[1]);
        if (c["type"] == "BoxCollider") {
            const auto off = c.value("offset", nlohmann::json::array({0, 0}));
            const float hx = c["size"][0].get<float>() / 2, hy = c["size"][1].get<float>() / 2;
            add(off[0].get<float>() - hx, off[1].get<float>() - hy);
            add(off[0].get<float>() + hx, off[1].get<float>() + hy);
        }
    }
}

// A vehicle template's measures (content/templates/vehicles/KEY.json) for the bare loop: its
// chassis outline as a box of the same extent, its wheels where its joints hold them, the joints
// its controller drives driven. `centre` is where the box's centre sits in the vehicle.
bench::BareCarSpec specOf(const std::string& key, b2Vec2& centre) {
    std::ifstream in(std::string(TT_SOURCE_DIR) + "/content/templates/vehicles/" + key + ".json");
    const nlohmann::json t = nlohmann::json::parse(in);
    bench::BareCarSpec s;
    const nlohmann::json root = component(t, "RigidBody");
    s.chassisMass = root["mass"];
    s.chassisLinearDrag = root.value("linearDrag", 0.0f);
    s.chassisAngularDrag = root.value("angularDrag", 0.05f);
    b2Vec2 lo, hi;
    chassisExtent(*childNamed(t, "Body"), lo, hi);
    s.chassisSize = hi - lo;
    centre = 0.5f * (lo + hi);
    // The car's controller drives its back wheel, the train's four of its wheels.
    std::vector<int> driven;
    const nlohmann::json car = component(t, "MotoPhysics"), train = component(t, "TrainMotor");
    if (car.is_object()) driven.push_back(car["Backwheel"]["index"]);
    if (train.is_object())
        for (const char* f : {"Backwheel", "frontwheel", "FirstWheel", "SeccondWheel"})
            driven.push_back(train[f]["index"]);
    for (int i = 0;; ++i) {
        const nlohmann::json j = component(t, "WheelJoint", i);
        if (j.is_null()) break;
        const nlohmann::json& w = *childNamed(t, j["connectedBody"]["ref"]);
        bench::BareCarSpec::Wheel wheel;
        wheel.anchor = b2Vec2(j["anchor"][0], j["anchor"][1]) - centre;
        wheel.radius = component(w, "CircleCollider")["radius"];
        wheel.mass = component(w, "RigidBody")["mass"];
        wheel.drag = component(w, "RigidBody").value("angularDrag", 0.05f);
        wheel.driven = std::find(driven.begin(), driven.end(), i) != driven.end();
        wheel.maxMotorTorque = j["motor"]["maxMotorTorque"];
        wheel.frequency = j["suspension"]["frequency"];
        wheel.damping = j["suspension"]["dampingRatio"];
        s.wheels.push_back(wheel);
    }
    return s;
}

std::vector<b2Vec2> track() {
    return bench::hillPoints(TrackLength, PointSpacing, HillScale);
}

constexpr float SpawnHeight = 1.6f;  // a level's spawn point above the ground

Run bareLoop(const std::string& key) {
    b2World world(b2Vec2(0, Gravity));
    b2Vec2 centre;
    bench::BareCarSpec spec = specOf(key, centre);
    bench::buildTrack(world, track(), spec.groundFriction);
    bench::BareCar car = bench::buildCar(world, b2Vec2(0, SpawnHeight) + centre, spec);
    Run r;
    const auto start = std::chrono::steady_clock::now();
    while (r.steps < MaxSteps && car.chassis->GetPosition().x < TrackLength - 10) {
        world.Step(Dt, 8, 3);
        r.box2dMs += world.GetProfile().step;
        ++r.steps;
    }
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.x = car.chassis->GetPosition().x;
    r.upright = std::cos(car.chassis->GetAngle()) > 0;
    return r;
}

// The hill track as a scene file with the vehicle placed from its template.
std::string writeHillScene(const std::filesystem::path& dir, const std::string& key) {
    nlohmann::json points = nlohmann::json::array();
    for (const b2Vec2& p : track()) points.push_back({p.x, p.y});
    nlohmann::json scene = {
        {"objects",
         {{{"name", "Ground"},
           {"tag", "Ground"},
           {"components",
            {{{"type", "EdgeCollider"}, {"material", "Ground"}, {"points", points}}}}},
          {{"template", "vehicles/" + key}, {"position", {0, SpawnHeight, 0}}}}}};
    std::filesystem::path file = dir / "BenchHills.json";
    std::ofstream(file) << scene.dump();
    return file.string();
}

// `withDriver` false takes the driver figure (a rag doll of six bodies held by hinges) out of the
// Jeep before the clock starts, to show what the figure costs on top of the car. `storedRecord` is
// the speed record ("MaxSpeed") in the store before the run: 0 for a player's first run, whose
// record rises (and is written to the store, about 15 us a time) on most steps while the Jeep
// gathers speed; a later run's record stands unless it is beaten.
// The speed record the vehicle's controller holds.
float* speedRecord(engine::Scene& scene) {
    for (engine::Component* c : scene.liveComponents()) {
        if (auto* m = dynamic_cast<game::MotoPhysics*>(c)) return &m->MaxSpeed;
        if (auto* t = dynamic_cast<game::TrainMotor*>(c)) return &t->MaxSpeed;
    }
    return nullptr;
}

Run engineLoop(const std::filesystem::path& dir, const std::string& key, bool withDriver,
               float storedRecord) {
    engine::Time::reset();
    game::resetRaceSignals();
    std::unique_ptr<engine::Store> store = engine::Store::open(dir.string());
    engine::Store::setCurrent(store.get());
    if (storedRecord > 0) store->setFloat("MaxSpeed", storedRecord);
    engine::Content content(std::string(TT_SOURCE_DIR) + "/content");
    content.addScene("BenchHills", writeHillScene(dir, key));
    engine::Engine engine(content);
    engine.addSystem(engine::makePhysicsSystem());
    Run r;
    if (!engine.loadSceneNow("BenchHills")) {
        std::fprintf(stderr, "bench_vehicle: cannot load the hill scene\n");
        std::exit(1);
    }
    engine::SceneObject* wheel = engine.scene()->findWithTag("BackWheel");
    engine::RigidBody* chassis = wheel->parent()->get<engine::RigidBody>();
    float* record = speedRecord(*engine.scene());
    if (!withDriver) {
        engine.scene()->destroy(engine.scene()->findWithTag("Character"));
        engine.frame(Dt);
    }
    b2World& world = engine.scene()->service<engine::PhysicsWorld>().box2d();
    const auto start = std::chrono::steady_clock::now();
    while (r.steps < MaxSteps && chassis->position().x < TrackLength - 10) {
        game::GasOnTouch::GasOn = true;
        const float before = *record;
        engine.frame(Dt);
        r.records += *record > before;
        r.box2dMs += world.GetProfile().step;
        ++r.steps;
    }
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.x = chassis->position().x;
    r.upright = std::cos(chassis->rotation() * engine::Deg2Rad) > 0;
    r.lost = game::lose::Lose;
    r.topSpeed = *record;
    engine::Store::setCurrent(nullptr);
    return r;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void print(const char* what, int i, const Run& r) {
    std::printf(
        "%s run %d: %6d steps in %7.4f s = %9.0f steps/s, %6.2f us/step (Box2D %5.2f), x "
        "%7.1f, %4d records%s%s\n",
        what, i + 1, r.steps, r.seconds, r.rate(), 1e6 / r.rate(), r.box2dUs(), r.x, r.records,
        r.upright ? "" : " (upside down)", r.lost ? " (run lost)" : "");
}

}  // namespace

int main() {
    engine::setLogSink([](const std::string&) {});  // the figures are the output
    engine::AudioDevice::open(engine::AudioDevice::Mode::Silent);
    auto& registry = engine::Registry::instance();
    engine::registerPhysics(registry);
    engine::registerGraphics(registry);
    engine::registerAudio(registry);
    game::registerGame();
    char tmpl[] = "/tmp/tt-bench-vehicle-XXXXXX";
    std::filesystem::path dir = mkdtemp(tmpl);

    std::vector<double> bare, first, full, noDriver, box2dInEngine;
    for (int i = 0; i < Runs; ++i) {
        Run b = bareLoop("Jeep");
        print("bare Box2D ", i, b);
        bare.push_back(b.rate());
        std::filesystem::path runDir = dir / std::to_string(i);
        for (const char* d : {"a", "b", "c"}) std::filesystem::create_directories(runDir / d);
        Run f = engineLoop(runDir / "a", "Jeep", true, 0);
        print("first run  ", i, f);
        first.push_back(f.rate());
        Run e = engineLoop(runDir / "b", "Jeep", true, f.topSpeed);
        print("engine Jeep", i, e);
        full.push_back(e.rate());
        box2dInEngine.push_back(e.box2dUs());
        Run n = engineLoop(runDir / "c", "Jeep", false, f.topSpeed);
        print("  no driver", i, n);
        noDriver.push_back(n.rate());
    }
    const double b = median(bare), e = median(full), n = median(noDriver), f = median(first);
    std::printf("bare Box2D car:     median %9.0f steps/s (%6.2f us/step)\n", b, 1e6 / b);
    std::printf(
        "Jeep in the engine: median %9.0f steps/s (%6.2f us/step, %.0fx real time at 50 Hz)\n", e,
        1e6 / e, e / 50);
    const double inBox2d = median(box2dInEngine);
    std::printf(
        "  of which Box2D's own step: %6.2f us, the engine and scripts around it: %6.2f us\n",
        inBox2d, 1e6 / e - inBox2d);
    std::printf("  without its driver: median %9.0f steps/s (%6.2f us/step)\n", n, 1e6 / n);
    std::printf(
        "  a first run (empty store: the speed record is written on most steps while the Jeep "
        "speeds up): median %9.0f steps/s (%6.2f us/step)\n",
        f, 1e6 / f);
    std::printf("engine cost per step: %.2fx the bare loop's (budget: >= 50000 steps/s, <= 4x)\n",
                b / e);
    // The heaviest vehicles on the same track: the Train's six wheels (four driven) and the
    // MonsterTruck's big ones, each against its own bare loop, a later run (the record stands).
    for (const char* key : {"Train", "MonsterTruck"}) {
        std::vector<double> bareRates, engineRates;
        for (int i = 0; i < Runs; ++i) {
            Run bk = bareLoop(key);
            print("bare Box2D ", i, bk);
            bareRates.push_back(bk.rate());
            std::filesystem::path runDir = dir / (std::string(key) + std::to_string(i));
            std::filesystem::create_directories(runDir);
            Run ek = engineLoop(runDir, key, true, 1e9f);
            std::printf("%-11s", key);
            print("", i, ek);
            engineRates.push_back(ek.rate());
        }
        const double bk = median(bareRates), ek = median(engineRates);
        std::printf(
            "%s: bare %9.0f steps/s, in the engine %9.0f steps/s (%6.2f us/step): engine "
            "cost per step %.2fx the bare loop's\n",
            key, bk, ek, 1e6 / ek, bk / ek);
    }
    std::filesystem::remove_all(dir);
    return 0;
}
