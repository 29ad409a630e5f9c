// Steps per second of a bare Box2D loop (no engine, no scripts): a two-wheel car with gas held on a
// 2,000-unit track of hills, 50 steps per second of game time, 8 velocity and 3 position
// iterations. The full-engine vehicle benchmark is compared with this cost per step.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "BareCar.hpp"

namespace {

constexpr float Dt = 0.02f;
constexpr float TrackLength = 2000;
constexpr int MaxSteps = 20000;  // 400 s of game time
constexpr int Runs = 5;

struct Run {
    int steps = 0;
    double seconds = 0;
    float x = 0;
    bool upright = true;
};

Run drive() {
    b2World world(b2Vec2(0, -9.81f));
    bench::BareCarSpec spec;
    bench::buildTrack(world, bench::hillPoints(TrackLength), spec.groundFriction);
    bench::BareCar car = bench::buildCar(world, b2Vec2(0, 1.2f), spec);
    Run r;
    const auto start = std::chrono::steady_clock::now();
    while (r.steps < MaxSteps && car.chassis->GetPosition().x < TrackLength - 10) {
        world.Step(Dt, 8, 3);
        ++r.steps;
    }
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.x = car.chassis->GetPosition().x;
    r.upright = std::cos(car.chassis->GetAngle()) > 0;
    return r;
}

}  // namespace

int main() {
    std::vector<double> rates;
    for (int i = 0; i < Runs; ++i) {
        Run r = drive();
        double rate = r.steps / r.seconds;
        rates.push_back(rate);
        std::printf(
            "run %d: %6d steps in %7.4f s = %9.0f steps/s, %7.1f us/step, reached x %7.1f%s\n",
            i + 1, r.steps, r.seconds, rate, 1e6 / rate, r.x, r.upright ? "" : " (upside down)");
    }
    std::sort(rates.begin(), rates.end());
    double median = rates[rates.size() / 2];
    std::printf(
        "bare Box2D car, gas held, 2000-unit hills: median %.0f steps/s (%.2f us/step, %.0fx real "
        "time at 50 Hz)\n",
        median, 1e6 / median, median / 50);
    return 0;
}
