// The endless drive over distance: the same run of EndlessForest (or --scene NAME) driven by the
// autopilot with the tank kept full, measured at 0.5, 5 and 20 km (or --at KM,KM,...): the play
// frame's CPU (the whole process, workers included, game logic and a software draw at 1280x720),
// Box2D's step and the resident memory, each against the first mark (goals: frame and memory
// within 5 %, step within 10 %); the live bodies and chunks held; and how long building one chunk
// takes on the main thread (goal: none over 2 ms). Drawn every fifth frame on the way, so every
// chunk's ground is painted into tiles and freed as in play.
#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "GameModule.hpp"
#include "HeadlessGame.hpp"
#include "core/Scene.hpp"
#include "core/SceneObject.hpp"
#include "core/Time.hpp"
#include "endless/EndlessRun.hpp"
#include "endless/EndlessTrack.hpp"
#include "level/lose.hpp"
#include "physics/PhysicsWorld.hpp"
#include "core/Log.hpp"
#include "render/GraphicsOptions.hpp"
#include "render/RenderSystem.hpp"
#include "state/RaceSignals.hpp"
#include "vehicle/Autopilot.hpp"

namespace {

double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The main thread's own CPU: a busy machine's preemption is not the chunk's cost.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double rssMb() {
    std::ifstream f("/proc/self/statm");
    long pages = 0, resident = 0;
    f >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1048576.0);
}

struct Mark {
    double km = 0, frameCpuMs = 0, stepMs = 0, rss = 0;
    int bodies = 0, chunks = 0;
};

// Dearer than the first mark by no more than `share`.
const char* within(double value, double first, double share) {
    return value <= first * (1 + share) ? "within" : "OVER";
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    std::string scene = "EndlessForest";
    std::vector<double> marks = {0.5, 5, 20};
    int measured = 1500;  // 30 s of driving: some 500 units of the track, whatever lies there
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--scene" && i + 1 < argc) scene = argv[++i];
        if (a == "--frames" && i + 1 < argc) measured = std::max(10, std::atoi(argv[++i]));
        if (a == "--at" && i + 1 < argc) {
            marks.clear();
            std::stringstream s(argv[++i]);
            for (std::string km; std::getline(s, km, ',');) marks.push_back(std::atof(km.c_str()));
        }
    }
    engine::setLogSink([](const std::string&) {});
    SDL_setenv("ALSOFT_DRIVERS", "null", 0);
    game::registerGame();
    HeadlessGame g;
    g.engine.addSystem(std::make_unique<game::Autopilot>());
    engine::Time::reset();
    game::resetRaceSignals();
    if (!g.engine.loadSceneNow(scene)) return std::printf("%s does not load\n", scene.c_str()), 1;
    engine::Scene& s = *g.engine.scene();
    auto* run = s.find("Endless")->get<game::EndlessRun>();
    run->IdleDrain = run->ThrottleDrain = 0;
    engine::GraphicsOptions software;
    software.headless = true;
    software.screenshotPath = "/tmp/bench_endless.png";  // an off-screen frame to draw into
    engine::RenderSystem rs(software, nullptr);
    auto& world = s.service<engine::PhysicsWorld>();
    auto x = [&] {
        engine::SceneObject* body = s.findWithTag("VehicleBody");
        return body ? body->position().x : 0.0f;
    };

    std::vector<Mark> results;
    long frame = 0;
    float furthest = 0;
    long furthestAt = 0;
    const long StuckFrames = 3000;  // a minute of game time without headway
    for (double km : marks) {
        while (x() < km * 1000 && !game::lose::Lose && frame - furthestAt < StuckFrames) {
            g.engine.frame(engine::Time::fixedDeltaTime);
            if (++frame % 5 == 0) rs.drawFrame(s);
            if (x() > furthest + 1) furthest = x(), furthestAt = frame;
        }
        if (game::lose::Lose || frame - furthestAt >= StuckFrames) {
            std::printf("%s at %.0f units, before the %.1f km mark\n",
                        game::lose::Lose ? "crashed" : "stuck", x(), km);
            break;
        }
        Mark m;
        m.km = x() / 1000;
        std::vector<double> frames, steps;
        for (int i = 0; i < measured; ++i) {
            const double c0 = cpuMs();
            g.engine.frame(engine::Time::fixedDeltaTime);
            steps.push_back(world.box2d().GetProfile().step);
            rs.drawFrame(s);
            frames.push_back(cpuMs() - c0);
        }
        m.frameCpuMs = median(frames);
        m.stepMs = median(steps);
        m.rss = rssMb();
        m.bodies = world.box2d().GetBodyCount();
        m.chunks = game::EndlessTrack::current()->chunksHeld();
        results.push_back(m);
    }
    for (const Mark& m : results) {
        const Mark& f = results.front();
        std::printf(
            "%6.2f km  frame %.3f CPU-ms (%s 5%%)  step %.4f ms (%s 10%%)  RSS %.1f MB (%s 5%%)  "
            "bodies %d  chunks %d\n",
            m.km, m.frameCpuMs, within(m.frameCpuMs, f.frameCpuMs, 0.05), m.stepMs,
            within(m.stepMs, f.stepMs, 0.10), m.rss, within(m.rss, f.rss, 0.05), m.bodies,
            m.chunks);
    }

    // One chunk built on the main thread, as the track builds one ahead while it is driven.
    game::EndlessTrack* track = game::EndlessTrack::current();
    std::vector<double> times;
    for (int i = 0; i < 60; ++i) {
        const double t = threadCpuMs();
        track->makeChunk();
        times.push_back(threadCpuMs() - t);
        track->follow(x());
    }
    std::sort(times.begin(), times.end());
    std::printf(
        "chunk build  median %.3f ms, slowest %.3f ms of 60 (main thread's CPU)  goal 2 ms: %s\n",
        times[times.size() / 2], times.back(), times.back() <= 2 ? "within" : "OVER");
    return 0;
}
