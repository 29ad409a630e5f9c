// The forest level F0 as a player meets it: how fast a headless run with gas held goes from scene
// load to the finished win panel (simulated seconds per wall second; budget at least 200x), the
// median time to draw a frame of it at 1280x720 (or --size WxH) in software off-screen and, when a
// display is available (run under `xvfb-run -a`), accelerated (budgets 8 ms / 4 ms), and the time
// to load the scene (budget 50 ms). `--only run|load|software|accelerated` prints that figure
// alone (the browser test compares its frames with the accelerated one).
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameModule.hpp"
#include "HeadlessGame.hpp"
#include "app/Application.hpp"
#include "app/GraphicsModule.hpp"
#include "core/Content.hpp"
#include "core/Engine.hpp"
#include "core/Log.hpp"
#include "core/Scene.hpp"
#include "core/SceneObject.hpp"
#include "core/Time.hpp"
#include "level/WinFlag.hpp"
#include "platform/Store.hpp"
#include "render/Display.hpp"
#include "render/GraphicsOptions.hpp"
#include "render/RenderSystem.hpp"
#include "state/RaceSignals.hpp"
#include "vehicle/GasOnTouch.hpp"

using Clock = std::chrono::steady_clock;

namespace {

std::vector<std::string> hidden;  // --hide PATH: objects left out of the draw, to see their cost

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Game : HeadlessGame {
    bool load() {
        engine::Time::reset();
        game::resetRaceSignals();
        return engine.loadSceneNow("F0");
    }
    void frame() {
        game::GasOnTouch::GasOn = true;
        engine.frame(engine::Time::fixedDeltaTime);
    }
};

void runToTheWinPanel() {
    Game g;
    auto t0 = Clock::now();
    if (!g.load()) return (void)std::printf("run          F0 does not load\n");
    long frames = 0;
    auto finished = [] {
        game::WinFlag* f = game::WinFlag::current();
        return f && f->panelFinished();
    };
    while (!finished() && frames < 60 * 60 * 5) {
        g.frame();
        ++frames;
    }
    double wall = msSince(t0) / 1000;
    double simulated = frames * engine::Time::fixedDeltaTime;
    double ratio = simulated / wall;
    std::printf(
        "run          %s after %.1f s of game time (%ld frames) in %.3f s: %.0fx real time"
        "  budget 200x: %s\n",
        game::WinFlag::WIN ? "won" : "NOT WON", simulated, frames, wall, ratio,
        ratio >= 200 ? "within" : "OVER");
}

void loadTimes() {
    Game g;
    auto t0 = Clock::now();
    g.load();
    double cold = msSince(t0);
    std::vector<double> warm;
    for (int i = 0; i < 20; ++i) {
        auto t = Clock::now();
        g.load();
        warm.push_back(msSince(t));
    }
    double m = median(warm);
    std::printf(
        "load         first %.2f ms (files parsed), median of 20 more %.2f ms  budget 50 ms:"
        " %s\n",
        cold, m, std::max(cold, m) < 50 ? "within" : "OVER");
}

void drawTimes(const char* label, engine::GraphicsOptions options, double budget, int frames) {
    Game g;
    g.load();
    // Mid-run: the Jeep on the hills, coins ahead, the clock and gold changing every frame.
    for (int i = 0; i < 600; ++i) g.frame();
    for (const auto& path : hidden)
        if (auto* o = g.engine.scene()->find(path)) o->setActive(false);
    auto display = engine::makeDisplay(options, nullptr);
    engine::RenderSystem& rs = *display;
    if (!rs.display().renderer())
        return (void)std::printf("%-12s skipped (no display; run under xvfb-run -a)\n", label);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(rs.display().renderer(), &info);
    if (rs.display().windowed() && (info.flags & SDL_RENDERER_SOFTWARE))
        return (void)std::printf("%-12s skipped (no accelerated renderer)\n", label);
    std::vector<double> times;
    for (int i = 0; i < frames; ++i) {
        g.frame();  // the level moves on between draws, as in play
        auto t = Clock::now();
        rs.drawFrame(*g.engine.scene());
        times.push_back(msSince(t));
    }
    double m = median(times);
    std::printf("%-12s %-10s median %.2f ms over %d frames  budget %.0f ms: %s\n", label, info.name,
                m, frames, budget, m < budget ? "within" : "OVER");
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 200, width = 1280, height = 720;
    std::string only;  // --only run|load|software|accelerated: that figure alone
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--only" && i + 1 < argc)
            only = argv[++i];
        else if (std::string(argv[i]) == "--frames" && i + 1 < argc)
            frames = std::atoi(argv[++i]);
        else if (std::string(argv[i]) == "--hide" && i + 1 < argc)
            hidden.push_back(argv[++i]);
        else if (std::string(argv[i]) == "--size" && i + 1 < argc)
            std::sscanf(argv[++i], "%dx%d", &width, &height);  // a phone's: 2340x1080
    engine::setLogSink([](const std::string&) {});
    SDL_setenv("ALSOFT_DRIVERS", "null", 0);
    game::registerGame();
    auto wanted = [&](const char* figure) { return only.empty() || only == figure; };
    if (wanted("run")) runToTheWinPanel();
    if (wanted("load")) loadTimes();
    engine::GraphicsOptions software;
    software.headless = true;
    software.width = width;
    software.height = height;
    software.screenshotPath = "/tmp/bench_level_software.png";
    if (wanted("software")) drawTimes("software", software, 8, frames);
    engine::GraphicsOptions window;
    window.vsync = false;
    // Asked for by name: "auto" would take the software renderer on a GPU emulated on the CPU.
    window.renderer = "accelerated";
    window.width = width;
    window.height = height;
    if (wanted("accelerated")) drawTimes("accelerated", window, 4, frames);
    return 0;
}
