// How evenly the vehicle moves where it is drawn, at the display rates players have: FlatTrack
// with gas held, headless, each frame a fixed 1/30 .. 1/144 s, measured once the Jeep holds its
// top speed. For each rate, with the drawn poses between physics steps off ("at the step", as
// before) and on, the coefficient of variation (standard deviation over mean) of the drawn
// vehicle's per-frame displacement in the world and on the screen (pixels at 1280x720) under
// FlatTrack's own camera, which stands still; then with the level camera following the vehicle,
// the CV of the ground's per-frame displacement on the screen (the view scrolling) and how far
// the vehicle, held in place by the camera, wobbles on the screen from frame to frame (standard
// deviation in pixels). Goal: each CV under 2 %.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "GameModule.hpp"
#include "HeadlessGame.hpp"
#include "core/DrawnPoses.hpp"
#include "core/Scene.hpp"
#include "core/SceneObject.hpp"
#include "core/Time.hpp"
#include "level/WinFlag.hpp"
#include "level/lose.hpp"
#include "render/Camera.hpp"
#include "state/RaceSignals.hpp"
#include "vehicle/GasOnTouch.hpp"
#include "vehicle/VehicleReport.hpp"
#include "world/CameraFollow.hpp"

namespace {

constexpr double SettleSeconds = 32, MeasureSeconds = 4;  // top speed by 30 s
constexpr int ScreenHeight = 720;

struct Spread {
    double mean = 0, sd = 0;
    double cv() const { return mean != 0 ? 100 * sd / std::fabs(mean) : 0; }
};

Spread spreadOf(const std::vector<double>& v) {
    Spread s;
    if (v.empty()) return s;
    for (double x : v) s.mean += x;
    s.mean /= double(v.size());
    for (double x : v) s.sd += (x - s.mean) * (x - s.mean);
    s.sd = std::sqrt(s.sd / double(v.size()));
    return s;
}

struct Figures {
    Spread world, screen, scroll, wobble;
    bool ran = false;
};

Figures drive(HeadlessGame& g, double rate, bool interpolate, bool follow) {
    engine::DrawnPoses::enabled = interpolate;
    engine::Time::reset();
    game::resetRaceSignals();
    Figures f;
    if (!g.engine.loadSceneNow("FlatTrack")) return f;
    if (engine::SceneObject* cam = g.engine.scene()->findWithTag("MainCamera"); cam && follow)
        cam->add<game::CameraFollow>();
    const float dt = float(1.0 / rate);
    std::vector<double> world, scroll, wobble;
    double lastCar = 0, lastCam = 0, lastOnScreen = 0;
    bool first = true;
    for (double t = 0; t < SettleSeconds + MeasureSeconds; t += dt) {
        game::GasOnTouch::GasOn = true;
        g.engine.frame(dt);
        engine::Scene* scene = g.engine.scene();
        engine::SceneObject* car = scene ? game::VehicleReport::findVehicle(*scene) : nullptr;
        engine::SceneObject* cam = scene ? scene->findWithTag("MainCamera") : nullptr;
        auto* camera = cam ? cam->get<engine::Camera>() : nullptr;
        if (!car || !camera || game::WinFlag::WIN || game::lose::Lose) return f;
        if (t < SettleSeconds) continue;
        const double perUnit = ScreenHeight / (2.0 * camera->orthographicSize);
        const double carX = scene->drawnPoses().position(*car).x;
        const double camX = scene->drawnPoses().position(*cam).x;
        const double onScreen = (carX - camX) * perUnit;
        if (!first) {
            world.push_back(carX - lastCar);
            scroll.push_back((camX - lastCam) * perUnit);
            wobble.push_back(onScreen - lastOnScreen);
        }
        first = false;
        lastCar = carX;
        lastCam = camX;
        lastOnScreen = onScreen;
    }
    f.world = spreadOf(world);
    f.scroll = spreadOf(scroll);
    f.wobble = spreadOf(wobble);
    f.ran = true;
    return f;
}

double microseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// What drawing between steps costs a frame of F0 mid-run: putting the drawn poses in place and
// the step poses back, and a step's bookkeeping, each timed over many rounds.
void frameCost(HeadlessGame& g) {
    engine::DrawnPoses::enabled = true;
    engine::Time::reset();
    game::resetRaceSignals();
    if (!g.engine.loadSceneNow("F0")) return;
    for (int f = 0; f < 600; ++f) {
        game::GasOnTouch::GasOn = true;
        g.engine.frame(1.0f / 60);
    }
    engine::DrawnPoses& drawn = g.engine.scene()->drawnPoses();
    constexpr int Rounds = 20000;
    using Clock = std::chrono::steady_clock;
    auto t0 = Clock::now();
    for (int i = 0; i < Rounds; ++i) {
        drawn.apply(0.5f);
        drawn.restore();
    }
    auto t1 = Clock::now();
    for (int i = 0; i < Rounds; ++i) {
        drawn.stepBegins();
        drawn.stepEnded();
    }
    auto t2 = Clock::now();
    std::printf(
        "F0 mid-run, %zu objects drawn between steps: drawing poses in and back %.2f us a "
        "frame, a step's bookkeeping %.2f us\n",
        drawn.followed(), microseconds(t1 - t0) / Rounds, microseconds(t2 - t1) / Rounds);
}

}  // namespace

int main() {
    game::registerGame();
    engine::AppOptions options;
    options.width = 1280;
    options.height = ScreenHeight;
    HeadlessGame g(options);
    std::printf(
        "FlatTrack, gas held, from %.0f s for %.0f s; per frame: the drawn vehicle's "
        "move in the world and, under the standing camera, on the screen (px); under a "
        "following camera the ground's move on the screen (px) and the vehicle's wobble "
        "there (px, sd)\n",
        SettleSeconds, MeasureSeconds);
    std::printf("%-7s %-14s %9s %9s %9s %9s | %9s %9s %9s\n", "rate", "drawn poses", "world", "CV",
                "screen", "CV", "ground", "CV", "wobble");
    for (double rate : {30.0, 60.0, 90.0, 120.0, 144.0}) {
        for (bool on : {false, true}) {
            Figures standing = drive(g, rate, on, false), following = drive(g, rate, on, true);
            if (!standing.ran || !following.ran) {
                std::printf("%3.0f Hz  the run did not hold to the end\n", rate);
                continue;
            }
            const Spread& w = standing.world;
            const Spread& s = standing.wobble;  // the camera stands: the vehicle's own move
            const Spread& ground = following.scroll;
            const bool within = w.cv() < 2 && s.cv() < 2 && ground.cv() < 2;
            std::printf("%3.0f Hz  %-14s %9.4f %8.2f%% %9.2f %8.2f%% | %9.2f %8.2f%% %9.3f  %s\n",
                        rate, on ? "between steps" : "at the step", w.mean, w.cv(), s.mean, s.cv(),
                        ground.mean, ground.cv(), following.wobble.sd,
                        on ? (within ? "goal 2 %: within" : "goal 2 %: OVER") : "");
        }
    }
    frameCost(g);
    engine::DrawnPoses::enabled = true;
    return 0;
}
