// Time to draw one frame of a busy level at 1280x720: a sky, two backdrop layers, about 2,000
// terrain triangles, 30 pictures, 300 particles and 20 text labels (two of them changing every
// frame, like a clock and a gold counter). Software renderer off-screen, and the accelerated
// renderer when a display is available (run under `xvfb-run -a` on a machine without one).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/Content.hpp"
#include "core/Scene.hpp"
#include "fx/ParticleEffect.hpp"
#include "render/Camera.hpp"
#include "render/RenderSystem.hpp"
#include "render/SpriteRenderer.hpp"
#include "render/TerrainRenderer.hpp"
#include "ui/Canvas.hpp"
#include "ui/Text.hpp"
#include "ui/UIRect.hpp"

using namespace engine;

namespace {

void buildLevel(Scene& scene) {
    auto* cam = scene.createObject("Main Camera");
    cam->tag = "MainCamera";
    cam->setPosition({0, 1.5f, -10});
    auto* camera = cam->add<Camera>();
    camera->backgroundGradient = Gradient({0, 1}, {{0.25f, 0.6f, 0.86f, 1}, {0.9f, 0.96f, 1, 1}});

    const char* backdrops[] = {"world/mountains_far", "world/hills_near"};
    for (int i = 0; i < 2; ++i) {
        auto* o = scene.createObject("Backdrop" + std::to_string(i));
        o->setPosition({0, 1.2f - i * 1.4f, 0});
        auto* s = o->add<SpriteRenderer>();
        s->picture = backdrops[i];
        s->sortingLayer = "Backdrop";
        s->orderInLayer = i;
    }

    auto* ground = scene.createObject("Track");
    auto* terrain = ground->add<TerrainRenderer>();
    terrain->fillPicture = "world/soil";
    // Points close enough that the visible stretch holds about 2,000 triangles.
    for (int i = 0; i <= 1400; ++i) {
        float x = -20 + i * 0.06f;
        terrain->points.push_back(
            {x, -1.5f + 0.8f * std::sin(0.3f * x) + 0.3f * std::sin(0.9f * x + 1)});
    }

    const char* pictures[] = {"world/coin", "world/tree", "world/wheel", "world/jeep_body",
                              "world/cloud"};
    for (int i = 0; i < 30; ++i) {
        auto* o = scene.createObject("Picture" + std::to_string(i));
        o->setPosition({-8 + (i % 10) * 1.8f, -1 + (i / 10) * 1.8f, 0});
        o->setEulerZ(i % 3 == 0 ? 15.0f * i : 0.0f);
        auto* s = o->add<SpriteRenderer>();
        s->picture = pictures[i % 5];
    }

    auto* dust = scene.createObject("Dust");
    auto* fx = dust->add<ParticleEffect>();
    fx->picture = "world/smoke";
    fx->rateOverTime = 0;
    fx->maxParticles = 300;
    fx->startLifetime = {1000, 1000};
    fx->startSize = {0.3f, 0.5f};
    fx->startSpeed = {0, 0};
    fx->shape.type = ParticleShape::Type::Box;
    fx->shape.box = {14, 6};
    fx->sortingLayer = "Effects";
    fx->emit(300);

    auto* canvasObject = scene.createObject("Canvas");
    canvasObject->add<Canvas>();
    for (int i = 0; i < 20; ++i) {
        auto* o = scene.createObject("Label" + std::to_string(i), canvasObject);
        auto* r = o->add<UIRect>();
        r->anchorMin = r->anchorMax = {(i % 4) * 0.25f + 0.125f, (i / 4) * 0.2f + 0.1f};
        r->sizeDelta = {420, 70};
        auto* t = o->add<Text>();
        t->text = "Label " + std::to_string(i) + ": 1 250";
        t->font = i % 2 ? "bold" : "regular";
        t->fontSize = 40;
        t->outlineWidth = i % 2 ? 3 : 0;
    }
}

struct Figures {
    double median = 0, p90 = 0;
    std::size_t triangles = 0;
};

Figures measure(RenderSystem& rs, Scene& scene, int frames) {
    auto* clock = scene.find("Canvas/Label0")->get<Text>();
    auto* gold = scene.find("Canvas/Label1")->get<Text>();
    auto* terrain = scene.find("Track")->get<TerrainRenderer>();
    std::vector<double> ms;
    for (int i = 0; i < frames + 10; ++i) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.1f", 90.0 - i * 0.1);
        clock->text = buf;
        gold->text = std::to_string(1000 + i * 8);
        auto t0 = std::chrono::steady_clock::now();
        rs.drawFrame(scene);
        auto t1 = std::chrono::steady_clock::now();
        if (i >= 10) ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[ms.size() * 9 / 10], terrain->lastTriangleCount()};
}

void run(const char* label, GraphicsOptions options, double budget) {
    Content content{Content::defaultRoot()};
    Content::setCurrent(&content);
    RenderSystem rs(options, nullptr);
    if (!rs.display().renderer()) {
        std::printf("%-12s skipped (no display; run under xvfb-run -a)\n", label);
        return;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(rs.display().renderer(), &info);
    if (rs.display().windowed() && (info.flags & SDL_RENDERER_SOFTWARE)) {
        std::printf("%-12s skipped (the display has no accelerated renderer)\n", label);
        return;
    }
    Scene scene("Bench", &content);
    buildLevel(scene);
    Figures f = measure(rs, scene, 200);
    std::printf(
        "%-12s %-10s median %6.2f ms  p90 %6.2f ms  (budget %.0f ms: %s)  terrain triangles %zu\n",
        label, info.name, f.median, f.p90, budget, f.median < budget ? "within" : "OVER",
        f.triangles);
}

}  // namespace

int main() {
    GraphicsOptions software;
    software.headless = true;
    software.screenshotPath = "/tmp/bench_draw_software.png";
    run("software", software, 8);

    GraphicsOptions window;
    window.vsync = false;
    window.screenshotPath = "";
    run("accelerated", window, 4);
    return 0;
}
