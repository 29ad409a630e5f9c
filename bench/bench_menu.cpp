// The main menu as the player meets it: the time from the menu scene's load to its first drawn
// frame (budget 150 ms), headless in software at a desktop's 1280x720 and a phone's 2340x1080.
// "first" is a fresh engine (scene file parsed, every picture and label made for the first time,
// as at app start); "again" loads the menu once more in the same engine, as when a level returns
// to it. Then the median of a menu frame once it stands, and of a frame while a panel eases in.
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
#include "core/Content.hpp"
#include "core/Engine.hpp"
#include "core/Log.hpp"
#include "core/Scene.hpp"
#include "core/Time.hpp"
#include "frontend/MainMenuCanvas.hpp"
#include "platform/Store.hpp"
#include "state/RaceSignals.hpp"

using Clock = std::chrono::steady_clock;

namespace {

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

engine::AppOptions offscreen(int width, int height) {
    engine::AppOptions options;
    options.width = width;
    options.height = height;
    // Off-screen software drawing, as headless runs with a screenshot do.
    options.screenshot = "/tmp/bench_menu_" + std::to_string(width) + ".png";
    return options;
}

struct Menu : HeadlessGame {
    Menu(int width, int height) : HeadlessGame(offscreen(width, height)) {}
    // Load to the end of the first frame, which draws.
    double startToFirstFrame() {
        auto t = Clock::now();
        engine::Time::reset();
        game::resetRaceSignals();
        if (!engine.loadSceneNow("MainMenu")) return -1;
        loaded = msSince(t);
        engine.frame(engine::Time::fixedDeltaTime);
        return msSince(t);
    }
    double loaded = 0;  // ms of the last start spent loading the scene
    double frame() {
        auto t = Clock::now();
        engine.frame(engine::Time::fixedDeltaTime);
        return msSince(t);
    }
};

void measure(int width, int height) {
    std::vector<double> first, again, loads;
    for (int run = 0; run < 5; ++run) {
        Menu m(width, height);
        first.push_back(m.startToFirstFrame());
        loads.push_back(m.loaded);
        again.push_back(m.startToFirstFrame());
    }
    Menu m(width, height);
    m.startToFirstFrame();
    std::vector<double> standing, easing;
    for (int i = 0; i < 60; ++i) standing.push_back(m.frame());
    auto* menu = m.engine.scene()->findWithTag("MainCamera")->get<game::MainMenuCanvas>();
    for (int i = 0; i < 10; ++i) {
        i % 2 ? menu->BackToLunchMenu() : menu->OpenMotoSelectPanel();
        for (int f = 0; f < 12; ++f) easing.push_back(m.frame());
    }
    double worst = std::max(median(first), median(again));
    std::printf(
        "%4dx%-4d  start to first frame: first %.1f ms (of which the scene's load %.1f ms), again "
        "%.1f ms (medians of 5)  budget 150 ms: %s\n",
        width, height, median(first), median(loads), median(again),
        worst < 150 ? "within" : "OVER");
    std::printf("%4dx%-4d  frame standing %.2f ms, frame while a panel eases in %.2f ms\n", width,
                height, median(standing), median(easing));
}

}  // namespace

int main() {
    engine::setLogSink([](const std::string&) {});
    SDL_setenv("ALSOFT_DRIVERS", "null", 0);
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
    game::registerGame();
    measure(1280, 720);
    measure(2340, 1080);
    return 0;
}
