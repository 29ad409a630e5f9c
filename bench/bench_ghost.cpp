// What the ghost of the best run costs: F0 with gas held, mid-run, with the ghost script off and
// with it recording the drive and playing a stored best back (its pictures drawn, the time
// difference shown), switched every few frames within one run. Prints the median of a frame's game
// update (fixed steps with physics, scripts, timers) and of a software draw at 1280x720 (or --size
// WxH) for both, and the share the ghost adds (goal: under 5 % each), then what keeping a best at
// the finish takes.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "GameModule.hpp"
#include "HeadlessGame.hpp"
#include "app/GraphicsModule.hpp"
#include "core/Log.hpp"
#include "core/Scene.hpp"
#include "core/SceneObject.hpp"
#include "core/Time.hpp"
#include "level/GhostRun.hpp"
#include "level/WinFlag.hpp"
#include "level/lose.hpp"
#include "render/GraphicsOptions.hpp"
#include "render/RenderSystem.hpp"
#include "state/BestRuns.hpp"
#include "state/RaceSignals.hpp"
#include "ui/Text.hpp"
#include "vehicle/GasOnTouch.hpp"

using Clock = std::chrono::steady_clock;

namespace {

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Game : HeadlessGame {
    void load() {
        engine::Time::reset();
        game::resetRaceSignals();
        engine.loadSceneNow("F0");
    }
    void frame() {
        game::GasOnTouch::GasOn = true;
        engine.frame(engine::Time::fixedDeltaTime);
    }
    // A first win, so that the measured run has a best to race.
    void win() {
        load();
        for (int i = 0; i < 60 * 60 * 3 && !game::WinFlag::WIN && !game::lose::Lose; ++i) frame();
    }
};

// The ghost's pictures and label shown or not; with `script`, its script on or off too, as if
// the ghost did not exist (its clock then stops, so the ghost falls behind and off the screen).
void setGhost(game::GhostRun& run, bool on, bool script) {
    if (script) run.setEnabled(on);
    if (engine::SceneObject* part = run.car().part(0)) part->parent()->setActive(on);
    if (run.GhostDiff) run.GhostDiff->object().setActive(on);
}

struct Figures {
    std::vector<double> update[2], draw[2];  // [0] without the ghost, [1] with it
};

// One run with the ghost switched on and off every few frames, so that both halves see the same
// stretch of track and the same moments of a busy machine; times are the thread's CPU time.
// First the drawing, with the ghost's script running throughout so that the ghost stays beside
// the vehicle, then the update with the script itself switched.
void measure(engine::GraphicsOptions options, int frames, Figures& out) {
    Game g;
    g.win();
    g.load();
    for (int i = 0; i < 300; ++i) g.frame();  // on the hills, the ghost on top of the vehicle
    game::GhostRun* run = game::GhostRun::current();
    if (!run || !run->car().built()) return (void)std::printf("no ghost to measure\n");
    auto display = engine::makeDisplay(options, nullptr);
    engine::RenderSystem& rs = *display;
    constexpr int Block = 8;
    for (int phase = 0; phase < 2; ++phase)
        for (int i = 0; i < frames; ++i) {
            const int on = (i / Block) % 2;
            if (i % Block == 0) setGhost(*run, on, phase == 1);
            double t = cpuMs();
            g.frame();
            if (phase == 1) out.update[on].push_back(cpuMs() - t);
            t = cpuMs();
            rs.drawFrame(*g.engine.scene());
            if (phase == 0) out.draw[on].push_back(cpuMs() - t);
        }
}

double share(double with, double without) {
    return without > 0 ? (with - without) / without * 100 : 0;
}

void keepingABest() {
    Game g;
    g.win();
    auto best = game::bestruns::load(*g.store, "F0", "Jeep");
    if (!best) return (void)std::printf("keep best    no best after the first win\n");
    std::vector<double> times;
    for (int i = 0; i < 20; ++i) {
        best->seconds -= 0.01f;  // each one beats the last, so each is written
        auto t = Clock::now();
        game::bestruns::offer(*g.store, "F0", "Jeep", *best);
        times.push_back(msSince(t));
    }
    std::printf("keep best    %zu samples (%zu bytes): median %.3f ms to compare and store\n",
                best->ghost.samples(), best->ghost.encode().size(), median(times));
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 400, width = 1280, height = 720, rounds = 3;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--frames" && i + 1 < argc)
            frames = std::atoi(argv[++i]);
        else if (std::string(argv[i]) == "--rounds" && i + 1 < argc)
            rounds = std::atoi(argv[++i]);
        else if (std::string(argv[i]) == "--size" && i + 1 < argc)
            std::sscanf(argv[++i], "%dx%d", &width, &height);
    engine::setLogSink([](const std::string&) {});
    SDL_setenv("ALSOFT_DRIVERS", "null", 0);
    game::registerGame();
    engine::GraphicsOptions software;
    software.headless = true;
    software.width = width;
    software.height = height;
    software.screenshotPath = "/tmp/bench_ghost_software.png";  // draws off-screen
    Figures f;
    for (int r = 0; r < rounds; ++r) measure(software, frames, f);
    const double u0 = median(f.update[0]), u1 = median(f.update[1]);
    const double d0 = median(f.draw[0]), d1 = median(f.draw[1]);
    std::printf("F0 mid-run, %d frames x %d runs, ghost on and off every 8 frames, CPU medians\n",
                frames, rounds);
    std::printf("update       without ghost %.4f ms  with %.4f ms  %+.1f %%  goal under 5 %%\n", u0,
                u1, share(u1, u0));
    std::printf("draw %dx%d without ghost %.3f ms  with %.3f ms  %+.1f %%  goal under 5 %%\n",
                width, height, d0, d1, share(d1, d0));
    keepingABest();
    return 0;
}
