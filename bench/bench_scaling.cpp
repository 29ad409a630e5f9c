// What a frame costs as the level grows while the screen shows the same: F0 repeated 1, 4, 16 and
// 32 times end to end (track, trees and coins), the Jeep driving its first stretch. Per frame: the
// physics step, the rest of the game's logic, building the drawing order and drawing it in
// software off-screen at 1280x720. Goals: sort and draw within 10 % from 1x to 32x, physics
// within 2x.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameModule.hpp"
#include "app/Application.hpp"
#include "app/GraphicsModule.hpp"
#include "core/Content.hpp"
#include "core/Engine.hpp"
#include "core/Log.hpp"
#include "core/Scene.hpp"
#include "core/System.hpp"
#include "core/Time.hpp"
#include "platform/Store.hpp"
#include "render/RenderOrder.hpp"
#include "render/RenderSystem.hpp"
#include "state/RaceSignals.hpp"
#include "vehicle/GasOnTouch.hpp"

using Clock = std::chrono::steady_clock;
using nlohmann::json;

namespace {

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

json* findNamed(json& objects, const std::string& name) {
    for (auto& o : objects)
        if (o.value("name", "") == name) return &o;
    return nullptr;
}

// F0 with its track, trees and coins repeated `times` times; each copy starts where the one before
// ends (the walls at both ends stay at the ends) and the finish moves to the last copy's end.
json repeatedLevel(json level, int times) {
    json& objects = level["objects"];
    json& track = *findNamed(objects, "Track");
    json points = track["components"][0]["points"];
    // Three wall points at the start, two at the end.
    const std::size_t first = 3, last = points.size() - 3;
    float dx = points[last][0].get<float>() - points[first][0].get<float>();
    float dy = points[last][1].get<float>() - points[first][1].get<float>();
    json out = json::array();
    for (std::size_t i = 0; i <= last; ++i) out.push_back(points[i]);
    for (int k = 1; k < times; ++k)
        for (std::size_t i = first + 1; i <= last; ++i)
            out.push_back({points[i][0].get<float>() + k * dx, points[i][1].get<float>() + k * dy});
    for (std::size_t i = last + 1; i < points.size(); ++i)
        out.push_back({points[i][0].get<float>() + (times - 1) * dx,
                       points[i][1].get<float>() + (times - 1) * dy});
    for (auto& c : track["components"])
        if (c.contains("points")) c["points"] = out;
    for (const char* group : {"Trees", "Coins"}) {
        json& g = *findNamed(objects, group);
        json copies = json::array();
        for (int k = 0; k < times; ++k)
            for (json child : g["children"]) {
                child["name"] = child["name"].get<std::string>() + "_" + std::to_string(k);
                child["position"][0] = child["position"][0].get<float>() + k * dx;
                child["position"][1] = child["position"][1].get<float>() + k * dy;
                copies.push_back(child);
            }
        g["children"] = copies;
    }
    for (auto& o : objects)
        if (o.value("template", "") == "level/FinishFlag") {
            o["position"][0] = o["position"][0].get<float>() + (times - 1) * dx;
            o["position"][1] = o["position"][1].get<float>() + (times - 1) * dy;
        }
    return level;
}

// Marks around the physics systems' part of each fixed step.
struct Stopwatch {
    Clock::time_point start;
    double ms = 0;
    int steps = 0;
};
class StepStart : public engine::System {
  public:
    explicit StepStart(Stopwatch& w) : w_(w) {}
    void physicsStep(engine::Scene&, float) override { w_.start = Clock::now(); }

  private:
    Stopwatch& w_;
};
class StepEnd : public engine::System {
  public:
    explicit StepEnd(Stopwatch& w) : w_(w) {}
    void physicsStep(engine::Scene&, float) override {
        w_.ms += msSince(w_.start);
        ++w_.steps;
    }

  private:
    Stopwatch& w_;
};

struct Figures {
    double physics = 0, logic = 0, sort = 0, draw = 0;
    std::size_t objects = 0;
};

bool drawing = true;  // --no-draw leaves the drawing out, to profile the rest

Figures measure(int times, int frames) {
    std::string dir = std::filesystem::temp_directory_path() / "tt-bench-scaling";
    std::filesystem::create_directories(dir);
    std::string file = dir + "/F0x" + std::to_string(times) + ".json";
    engine::Content content{engine::Content::defaultRoot()};
    std::ofstream(file) << repeatedLevel(content.sceneJson("F0"), times).dump();
    std::string name = "F0x" + std::to_string(times);
    content.addScene(name, file);
    auto store = engine::Store::open(dir);
    engine::Store::setCurrent(store.get());
    Figures f;
    {
        engine::Engine engine{content};
        Stopwatch watch;
        engine.addSystem(std::make_unique<StepStart>(watch));
        engine::AppOptions options;
        options.headless = true;
        engine::installModules(engine, options);
        engine.addSystem(std::make_unique<StepEnd>(watch));
        engine::Time::reset();
        game::resetRaceSignals();
        if (!engine.loadSceneNow(name)) {
            std::fprintf(stderr, "F0 x%d: the repeated level did not load\n", times);
            std::exit(1);
        }
        engine::Scene& scene = *engine.scene();
        engine::GraphicsOptions software;
        software.headless = true;
        software.screenshotPath = "/tmp/bench_scaling.png";
        auto display = engine::makeDisplay(software, nullptr);
        engine::RenderSystem& rs = *display;
        auto frame = [&] {
            game::GasOnTouch::GasOn = true;
            engine.frame(engine::Time::fixedDeltaTime);
        };
        for (int i = 0; i < 120; ++i) frame(), rs.drawFrame(scene);  // textures made, Jeep rolling
        std::vector<double> physics, logic, sort, draw;
        for (int i = 0; i < frames; ++i) {
            watch.ms = 0;
            auto t = Clock::now();
            frame();
            double whole = msSince(t);
            physics.push_back(watch.ms);
            logic.push_back(whole - watch.ms);
            t = Clock::now();
            const auto& order = scene.service<engine::RenderOrder>().current();
            sort.push_back(msSince(t));
            f.objects = order.size();
            if (!drawing) continue;
            t = Clock::now();
            rs.drawFrame(scene);
            draw.push_back(msSince(t));
        }
        f.physics = median(physics);
        f.logic = median(logic);
        f.sort = median(sort);
        f.draw = median(draw);
    }
    engine::Store::setCurrent(nullptr);
    std::filesystem::remove_all(dir);
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    // --frames N measured (= 300); --times N measures only that length and --no-draw leaves the
    // drawing out (profiling).
    int frames = 300, only = 0;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--frames" && i + 1 < argc)
            frames = std::atoi(argv[++i]);
        else if (std::string(argv[i]) == "--times" && i + 1 < argc)
            only = std::atoi(argv[++i]);
        else if (std::string(argv[i]) == "--no-draw")
            drawing = false;
    engine::setLogSink([](const std::string&) {});
    SDL_setenv("ALSOFT_DRIVERS", "null", 0);
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
    game::registerGame();
    Figures base;
    for (int times : {1, 4, 16, 32}) {
        if (only > 0 && times != only) continue;
        Figures f = measure(times, frames);
        if (times == 1) base = f;
        auto ratio = [](double a, double b) { return b > 0 ? a / b : 0; };
        std::printf(
            "F0 x%-2d  renderers %5zu  physics %.3f ms (x%.2f)  logic %.3f ms (x%.2f)  sort %.4f "
            "ms (x%.2f)  draw %.3f ms (x%.2f)\n",
            times, f.objects, f.physics, ratio(f.physics, base.physics), f.logic,
            ratio(f.logic, base.logic), f.sort, ratio(f.sort, base.sort), f.draw,
            ratio(f.draw, base.draw));
    }
    std::printf("goals: sort and draw within x1.10 at 32x, physics within x2\n");
    return 0;
}
