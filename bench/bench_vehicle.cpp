// Physics steps per second of the Jeep with gas held on a 2,000-unit track of hills, with every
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
#include "audio/AudioDevice.hpp"
#include "audio/AudioModule.hpp"
#include "core/Content.hpp"
#include "core/Engine.hpp"
#include "core/Registry.hpp"
#include "core/Time.hpp"
#include "level/lose.hpp"
#include "physics/PhysicsModule.hpp"
#include "physics/PhysicsWorld.hpp"
#include "physics/RigidBody.hpp"
#include "platform/Log.hpp"
#include "platform/Store.hpp"
#include "render/GraphicsModule.hpp"
#include "state/RaceSignals.hpp"
#include "vehicle/GasOnTouch.hpp"
#include "vehicle/MotoPhysics.hpp"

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

// The Jeep template's measures (content/templates/vehicles/Jeep.json) for the bare loop. Its
// chassis outline is drawn as a box of the same extent; anchors are from the outline's centre.
bench::BareCarSpec jeepSpec() {
    bench::BareCarSpec s;
    s.chassisSize = {8.82f, 1.48f};
    s.chassisMass = 8;
    s.wheelRadius = 1.02f;
    s.wheelMass = 1.5f;
    s.backAnchor = {-2.7f, -0.6f};
    s.frontAnchor = {2.7f, -0.6f};
    s.suspensionFrequency = 3;
    s.suspensionDamping = 0.7f;
    s.maxMotorTorque = 260;
    s.backWheelDrag = 7.75f;
    return s;
}

std::vector<b2Vec2> track() {
    return bench::hillPoints(TrackLength, PointSpacing, HillScale);
}

Run bareLoop() {
    b2World world(b2Vec2(0, Gravity));
    bench::BareCarSpec spec = jeepSpec();
    bench::buildTrack(world, track(), spec.groundFriction);
    bench::BareCar car = bench::buildCar(world, b2Vec2(0, 1.9f), spec);
    car.chassis->SetLinearDamping(0.02f);
    car.chassis->SetAngularDamping(0.5f);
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

// The hill track as a scene file with the Jeep placed from its template.
std::string writeHillScene(const std::filesystem::path& dir) {
    nlohmann::json points = nlohmann::json::array();
    for (const b2Vec2& p : track()) points.push_back({p.x, p.y});
    nlohmann::json scene = {
        {"objects",
         {{{"name", "Ground"},
           {"tag", "Ground"},
           {"components",
            {{{"type", "EdgeCollider"}, {"material", "Ground"}, {"points", points}}}}},
          {{"template", "vehicles/Jeep"}, {"position", {0, 1.6, 0}}}}}};
    std::filesystem::path file = dir / "BenchHills.json";
    std::ofstream(file) << scene.dump();
    return file.string();
}

// `withDriver` false takes the driver figure (a rag doll of six bodies held by hinges) out of the
// Jeep before the clock starts, to show what the figure costs on top of the car. `storedRecord` is
// the speed record ("MaxSpeed") in the store before the run: 0 for a player's first run, whose
// record rises (and is written to the store, about 15 us a time) on most steps while the Jeep
// gathers speed; a later run's record stands unless it is beaten.
Run engineLoop(const std::filesystem::path& dir, bool withDriver, float storedRecord) {
    engine::Time::reset();
    game::resetRaceSignals();
    std::unique_ptr<engine::Store> store = engine::Store::open(dir.string());
    engine::Store::setCurrent(store.get());
    if (storedRecord > 0) store->setFloat("MaxSpeed", storedRecord);
    engine::Content content(std::string(TT_SOURCE_DIR) + "/content");
    content.addScene("BenchHills", writeHillScene(dir));
    engine::Engine engine(content);
    engine.addSystem(engine::makePhysicsSystem());
    Run r;
    if (!engine.loadSceneNow("BenchHills")) {
        std::fprintf(stderr, "bench_vehicle: cannot load the hill scene\n");
        std::exit(1);
    }
    engine::RigidBody* chassis = nullptr;
    game::MotoPhysics* moto = nullptr;
    for (engine::Component* c : engine.scene()->liveComponents())
        if (auto* m = dynamic_cast<game::MotoPhysics*>(c)) moto = m;
    if (moto) chassis = moto->object().get<engine::RigidBody>();
    if (!withDriver) {
        engine.scene()->destroy(engine.scene()->findWithTag("Character"));
        engine.frame(Dt);
    }
    b2World& world = engine.scene()->service<engine::PhysicsWorld>().box2d();
    const auto start = std::chrono::steady_clock::now();
    while (r.steps < MaxSteps && chassis->position().x < TrackLength - 10) {
        game::GasOnTouch::GasOn = true;
        const float record = moto->MaxSpeed;
        engine.frame(Dt);
        r.records += moto->MaxSpeed > record;
        r.box2dMs += world.GetProfile().step;
        ++r.steps;
    }
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.x = chassis->position().x;
    r.upright = std::cos(chassis->rotation() * engine::Deg2Rad) > 0;
    r.lost = game::lose::Lose;
    r.topSpeed = moto->MaxSpeed;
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
        Run b = bareLoop();
        print("bare Box2D ", i, b);
        bare.push_back(b.rate());
        std::filesystem::path runDir = dir / std::to_string(i);
        for (const char* d : {"a", "b", "c"}) std::filesystem::create_directories(runDir / d);
        Run f = engineLoop(runDir / "a", true, 0);
        print("first run  ", i, f);
        first.push_back(f.rate());
        Run e = engineLoop(runDir / "b", true, f.topSpeed);
        print("engine Jeep", i, e);
        full.push_back(e.rate());
        box2dInEngine.push_back(e.box2dUs());
        Run n = engineLoop(runDir / "c", false, f.topSpeed);
        print("  no driver", i, n);
        noDriver.push_back(n.rate());
    }
    std::filesystem::remove_all(dir);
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
    return 0;
}
