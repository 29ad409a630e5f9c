// What the living parts of a level cost: a 40-column fluid pool's physics step (the columns
// alone, and the whole pool with its line and cell meshes), and 2,000 live particles drawn by
// the software renderer at 1280x720 (the frame with them less the frame without).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

#include "GameModule.hpp"
#include "app/Application.hpp"
#include "app/GraphicsModule.hpp"
#include "core/Content.hpp"
#include "core/Engine.hpp"
#include "core/Scene.hpp"
#include "fx/ParticleEffect.hpp"
#include "render/Camera.hpp"
#include "render/RenderSystem.hpp"
#include "world/FluidColumns.hpp"
#include "world/Mud.hpp"

using namespace engine;

namespace {

// Counts CPU time of the calling thread alone, so sleeping, being preempted or work on other
// threads does not show. Only the difference between two calls means anything.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Takes its own copy, so sorting leaves the caller's samples in order. An even count gives the
// upper middle value: of 100 frames, index 50 after sorting. No samples give 0.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Microseconds per call of `step`, the median of several runs of `n` calls.
template <class Step>
double microsPer(int n, Step step) {
    std::vector<double> runs;
    for (int r = 0; r < 9; ++r) {
        double t0 = cpuMs();
        // The index restarts at 0 in each of the nine runs, but whatever `step` changes carries
        // over from one run to the next.
        for (int i = 0; i < n; ++i) step(i);
        // Milliseconds to microseconds, shared over the calls: 50 ms for 20,000 calls is 2.5 us
        // each.
        runs.push_back((cpuMs() - t0) * 1000.0 / n);
    }
    return median(runs);
}

void columns() {
    game::FluidColumns f;
    f.build(0, 40, 0, -3);
    double us = microsPer(20000, [&](int i) {
        // 40 columns have 41 nodes, so the remainder stays within 0 to 40. The pushes wander:
        // calls 0, 200 and 400 hit nodes 0, 36 and 31.
        if (i % 200 == 0) f.velocities[i % 41] += -0.5f;  // keep it moving
        f.step();
    });
    std::printf("fluid columns, 41 nodes      %7.3f us a step\n", us);
}

void pool(Content& content) {
    Scene scene("F1", &content);
    SceneObject* o = scene.createObject("MudPool");
    SceneObject* bot = scene.createObject("Bot", o);
    bot->setPosition({40, -3, 0});
    auto* mud = o->add<game::Mud>();
    mud->Bot = bot;
    mud->mudmesh = {"world/MudCell"};
    scene.runStarts();
    // Counts only the slots that hold a mesh, after the starts have run.
    long cells =
        std::count_if(mud->meshes.begin(), mud->meshes.end(), [](auto& m) { return bool(m); });
    double us = microsPer(20000, [&](int i) {
        if (i % 200 == 0) mud->Splash(float(i % 40) + 0.3f, -0.5f);
        mud->fixedUpdate();
    });
    std::printf(
        "mud pool, %ld cells           %7.3f us a step (columns, line, meshes; budget 10)\n", cells,
        us);
}

double frameMs(RenderSystem& rs, Scene& scene, int frames) {
    for (int i = 0; i < 20; ++i) rs.drawFrame(scene);  // pictures made at their drawn sizes
    std::vector<double> ms;
    for (int i = 0; i < frames; ++i) {
        double t0 = cpuMs();
        rs.drawFrame(scene);
        ms.push_back(cpuMs() - t0);
    }
    return median(ms);
}

void particles(Content& content) {
    GraphicsOptions options;
    options.headless = true;
    options.screenshotPath = "/tmp/bench_world_particles.png";  // headless draws only with one
    auto display = makeDisplay(options, nullptr);
    RenderSystem& rs = *display;
    if (!rs.display().renderer()) {
        std::printf("particles: skipped (no renderer)\n");
        return;
    }
    Scene scene("Bench", &content);
    SceneObject* cam = scene.createObject("Main Camera");
    cam->tag = "MainCamera";
    cam->setPosition({0, 0, -10});
    cam->add<Camera>();
    SceneObject* dust = scene.createObject("Dust");
    auto* fx = dust->add<ParticleEffect>();
    fx->picture = "world/droplet";
    // No steady emission: the single burst below supplies the particles, and their long lifetimes
    // keep the load steady while frames are timed.
    fx->rateOverTime = 0;
    fx->maxParticles = 2000;
    fx->startLifetime = {1000, 1000};
    fx->startSize = {0.3f, 0.8f};
    fx->startSpeed = {0, 0};
    fx->shape.type = ParticleShape::Type::Box;
    fx->shape.box = {50, 28};
    fx->sortingLayer = "Effects";
    fx->emit(2000);
    const int frames = 100;
    double with = frameMs(rs, scene, frames);
    // Same scene, camera and renderer as before, so the difference is the particles' share: 5 ms
    // with and 3.5 ms without gives 1.5 ms.
    dust->setActive(false);
    double without = frameMs(rs, scene, frames);
    std::printf("2,000 particles, software 1280x720: %6.2f ms of a %6.2f ms frame (budget 2)\n",
                with - without, with);
}

}  // namespace

int main() {
    // Declared before the engine, which is built on it, so it is destroyed after the engine.
    Content content{Content::defaultRoot()};
    Content::setCurrent(&content);
    particles(content);
    Engine engine(content);
    AppOptions options;
    options.headless = true;
    installModules(engine, options);
    game::registerGame();
    columns();
    pool(content);
    return 0;
}
