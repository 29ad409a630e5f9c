// Time to draw one frame of a busy level at 1280x720: a sky, two backdrop layers, about 2,000
// terrain triangles, 30 pictures, 300 particles and 20 text labels (two of them changing every
// frame, like a clock and a gold counter). Software renderer off-screen, and the accelerated
// renderer when a display is available (run under `xvfb-run -a` on a machine without one).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "app/GraphicsModule.hpp"
#include "core/Content.hpp"
#include "core/Scene.hpp"
#include "fx/ParticleEffect.hpp"
#include "render/Camera.hpp"
#include "render/RenderSystem.hpp"
#include "render/SpriteRenderer.hpp"
#include "render/TerrainRenderer.hpp"
#include "render/caches/PictureLibrary.hpp"
#include "ui/Canvas.hpp"
#include "ui/Text.hpp"
#include "ui/UIRect.hpp"

using namespace engine;

namespace {

int frameCount = 200;
double warmUpSeconds = 0.5;
std::string onlyPart;  // "sky" or a part's label: draw only that over the sky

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

// Wall time is noisy on a shared machine; the drawing thread's CPU time is steadier, and the
// process's CPU time also counts the helper threads of an accelerated (Mesa llvmpipe) renderer.
double cpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The still frames that count, apart from the warm-up ones that make textures and the panning
// ones, so that `valgrind --tool=callgrind --toggle-collect='*measuredFrame*'` counts only them.
[[gnu::noinline]] void measuredFrame(RenderSystem& rs, Scene& scene) {
    rs.drawFrame(scene);
}

struct Figures {
    double wall = 0, wallP90 = 0, thread = 0, process = 0;
    std::size_t triangles = 0;  // terrain triangles on screen
};

// Two labels change every frame, like a clock and a gold counter.
void tick(Scene& scene, int frame) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", 90.0 - frame * 0.1);
    scene.find("Canvas/Label0")->get<Text>()->text = buf;
    scene.find("Canvas/Label1")->get<Text>()->text = std::to_string(1000 + frame * 8);
}

// The first frames make textures: text, pictures at their drawn sizes (the larger ones on a
// worker thread) and terrain tiles. Returns the terrain triangles of the first, direct, frame.
std::size_t warmUp(RenderSystem& rs, Scene& scene) {
    auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::size_t triangles = 0;
    for (int i = 0;
         i < 10 || elapsed() < warmUpSeconds || (rs.pictures().busy() && elapsed() < 600); ++i) {
        tick(scene, i);
        rs.drawFrame(scene);
        if (i == 0) triangles = scene.find("Track")->get<TerrainRenderer>()->lastTriangleCount();
    }
    return triangles;
}

// `pan`: the camera moves 3 pixels a frame, so the world's backdrops move on the screen and
// cannot be copied from the frame before, and terrain tiles come into view.
Figures measure(RenderSystem& rs, Scene& scene, int frames, bool pan = false) {
    Figures f;
    f.triangles = warmUp(rs, scene);
    SceneObject* cam = scene.find("Main Camera");
    Vec3 home = cam->position();
    std::vector<double> wall, thread, process;
    for (int i = 0; i < frames; ++i) {
        tick(scene, i);
        if (pan) cam->setPosition(home + Vec3{i * 3 / 72.0f, 0, 0});
        double c0 = cpuMs(CLOCK_THREAD_CPUTIME_ID), p0 = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
        auto t0 = std::chrono::steady_clock::now();
        if (pan)
            rs.drawFrame(scene);
        else
            measuredFrame(rs, scene);
        auto t1 = std::chrono::steady_clock::now();
        double c1 = cpuMs(CLOCK_THREAD_CPUTIME_ID), p1 = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
        wall.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        thread.push_back(c1 - c0);
        process.push_back(p1 - p0);
    }
    f.wall = median(wall);
    f.thread = median(thread);
    f.process = median(process);
    std::sort(wall.begin(), wall.end());
    f.wallP90 = wall[wall.size() * 9 / 10];
    cam->setPosition(home);
    return f;
}

// The parts of the level, by the names of their objects, for the per-part figures.
struct Part {
    const char* label;
    std::vector<std::string> objects;
};

std::vector<Part> parts() {
    std::vector<Part> out{{"backdrops", {"Backdrop0", "Backdrop1"}},
                          {"terrain", {"Track"}},
                          {"pictures", {}},
                          {"particles", {"Dust"}},
                          {"labels", {"Canvas"}}};
    for (int i = 0; i < 30; ++i) out[2].objects.push_back("Picture" + std::to_string(i));
    return out;
}

void showOnly(Scene& scene, const Part* part) {
    for (const Part& p : parts())
        for (const auto& name : p.objects)
            scene.find(name)->setActive(part && part->label == std::string(p.label));
}

// Each part alone over the sky, less the sky alone: what the part adds to a frame.
void printParts(RenderSystem& rs, Scene& scene) {
    showOnly(scene, nullptr);
    Figures sky = measure(rs, scene, std::max(1, frameCount / 3));
    std::printf("    sky alone        cpu %6.2f ms  wall %6.2f ms\n", sky.thread, sky.wall);
    for (const Part& p : parts()) {
        showOnly(scene, &p);
        Figures f = measure(rs, scene, std::max(1, frameCount / 3));
        std::printf("    + %-14s cpu %6.2f ms  wall %6.2f ms\n", p.label, f.thread - sky.thread,
                    f.wall - sky.wall);
    }
    for (const Part& p : parts())
        for (const auto& name : p.objects) scene.find(name)->setActive(true);
}

void run(const char* label, GraphicsOptions options, double budget, bool perPart) {
    Content content{Content::defaultRoot()};
    Content::setCurrent(&content);
    auto display = makeDisplay(options, nullptr);
    RenderSystem& rs = *display;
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
    if (!onlyPart.empty()) {
        auto all = parts();
        auto it =
            std::find_if(all.begin(), all.end(), [](const Part& p) { return onlyPart == p.label; });
        showOnly(scene, it == all.end() ? nullptr : &*it);
    }
    Figures f = measure(rs, scene, frameCount);
    std::printf(
        "%-12s %-10s median wall %6.2f ms (p90 %6.2f)  cpu %6.2f ms (thread) %6.2f ms "
        "(process)  budget %.0f ms: %s  terrain triangles %zu\n",
        label, info.name, f.wall, f.wallP90, f.thread, f.process, budget,
        f.wall < budget ? "within" : "OVER", f.triangles);
    if (onlyPart.empty()) {
        Figures p = measure(rs, scene, frameCount, true);
        std::printf(
            "  camera panning      median wall %6.2f ms (p90 %6.2f)  cpu %6.2f ms (thread) "
            "%6.2f ms (process)\n",
            p.wall, p.wallP90, p.thread, p.process);
    }
    if (perPart) printParts(rs, scene);
}

}  // namespace

int main(int argc, char** argv) {
    // --parts adds what each part of the level costs on its own; --frames N measures N frames
    // (short runs under valgrind); --only PART draws only the sky and that part ("sky",
    // "backdrops", "terrain", "pictures", "particles", "labels"); --warm-up SECONDS of frames
    // before measuring (= 0.5, and until every picture is rasterised at its drawn size);
    // --software or --accelerated runs only that renderer.
    bool perPart = false, softwareOnly = false, acceleratedOnly = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--parts") perPart = true;
        if (a == "--software") softwareOnly = true;
        if (a == "--accelerated") acceleratedOnly = true;
        if (a == "--only" && i + 1 < argc) onlyPart = argv[++i];
        if (a == "--warm-up" && i + 1 < argc) warmUpSeconds = std::atof(argv[++i]);
        if (a == "--frames" && i + 1 < argc) frameCount = std::max(1, std::atoi(argv[++i]));
    }
    GraphicsOptions software;
    software.headless = true;
    software.screenshotPath = "/tmp/bench_draw_software.png";
    if (!acceleratedOnly) run("software", software, 8, perPart);

    GraphicsOptions window;
    window.vsync = false;
    window.screenshotPath = "";
    if (!softwareOnly) run("accelerated", window, 4, perPart);
    return 0;
}
