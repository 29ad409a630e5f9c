#include "app/Application.hpp"

#include "app/FramePacer.hpp"
#include "app/FrameTimes.hpp"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iostream>
#include <string_view>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "audio/AudioMix.hpp"
#include "core/Content.hpp"
#include "core/ContentError.hpp"
#include "core/Engine.hpp"
#include "core/Excerpt.hpp"
#include "core/Log.hpp"
#include "core/NumberText.hpp"
#include "core/Report.hpp"
#include "core/Time.hpp"
#include "fx/ParticleEffect.hpp"
#include "physics/PhysicsWorld.hpp"
#include "platform/Ads.hpp"
#include "platform/AppSettings.hpp"
#include "platform/Platform.hpp"
#include "platform/PlayerSettings.hpp"
#include "platform/Store.hpp"
#include "platform/WindowSettings.hpp"
#include "render/RenderSystem.hpp"
#include "ui/Button.hpp"
#include "ui/ClickDriver.hpp"
#include "ui/Language.hpp"
#include "ui/UILayout.hpp"

namespace engine {

namespace {

struct GameOption {
    std::function<void(Engine&, const std::string&)> apply;
    bool takesValue = true;
    OptionCheck check;
};
std::map<std::string, GameOption>& gameOptions() {
    static std::map<std::string, GameOption> o;
    return o;
}
std::function<bool()>& headlessStop() {
    static std::function<bool()> f;
    return f;
}
std::vector<std::function<bool()>>& moreHeadlessStops() {
    static std::vector<std::function<bool()>> f;
    return f;
}
ProgramInfo& programInfo() {
    static ProgramInfo info;
    return info;
}
std::vector<std::function<bool()>>& headlessHolds() {
    static std::vector<std::function<bool()>> f;
    return f;
}
#ifndef __EMSCRIPTEN__  // a page's loop ends only with the page
bool headlessRunDone() {
    if (headlessStop() && headlessStop()()) return true;
    for (auto& hold : headlessHolds())
        if (hold()) return false;
    for (auto& done : moreHeadlessStops())
        if (done()) return true;
    return false;
}

// Headless runs without --frames still end: after the game says the run is over, or after ten
// minutes of game time or of frames (a frozen game's time stands still), whichever comes first.
constexpr double HeadlessTimeLimit = 600;
#endif

// A --fixed-frame-time shorter than this would make a headless run's ten minutes of game time take
// billions of frames.
constexpr double MinFixedFrameTime = 0.001;
constexpr int MinSize = 64, MaxSize = 8192;

// The whole text as a count: digits only, so "1.5", "1e30", "-3", "inf" and "nan" are refused, and
// so is a count too large to hold.
bool parseCount(std::string_view text, long& out) {
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// The whole text as a finite number.
bool parseFinite(std::string_view text, double& out) {
    auto [end, ec] = numberFromText(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size() &&
           std::isfinite(out);
}

// "WIDTHxHEIGHT", each a count within the sizes a window can have.
bool parseSize(std::string_view text, int& width, int& height) {
    std::size_t x = text.find('x');
    long w = 0, h = 0;
    if (x == std::string_view::npos || !parseCount(text.substr(0, x), w) ||
        !parseCount(text.substr(x + 1), h))
        return false;
    if (w < MinSize || h < MinSize || w > MaxSize || h > MaxSize) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool isRendererChoice(const std::string& name) {
    return name == "software" || name == "accelerated" || name == "auto";
}

// The window's renderer: the option's choice, else the setting's; a setting that names none of
// the three is reported and "auto" taken.
std::string chosenRenderer(const AppOptions& o, const std::string& settingsFile) {
    if (!o.renderer.empty()) return o.renderer;
    const std::string& setting = AppSettings::get().renderer;
    if (isRendererChoice(setting)) return setting;
    log("settings: " + settingsFile + ": renderer: unknown renderer '" + excerpt(setting) +
        "' (software, accelerated, auto); using auto");
    return "auto";
}

#ifdef __EMSCRIPTEN__
// A browser keeps files in memory. Progress lives in a folder the page mounts on the browser's
// own storage (IndexedDB) and fills before the game starts; the page copies it out after each
// committed change and when it is hidden, so a closed tab loses nothing that was paid.
std::string defaultDataDir() {
    return "/progress";
}

void saveToBrowserStorage() {
    EM_ASM({
        if (Module.ttSaveProgress) Module.ttSaveProgress();
    });
}
#else
std::string defaultDataDir() {
    char* pref = SDL_GetPrefPath("TorqueTrails", "torque-trails");
    if (!pref) return ".";
    std::string dir = pref;
    SDL_free(pref);
    return dir;
}
#endif

}  // namespace

void addGameOption(const std::string& name, std::function<void(Engine&, const std::string&)> apply,
                   OptionCheck check) {
    gameOptions()[name] = {std::move(apply), true, std::move(check)};
}

void addGameFlag(const std::string& name, std::function<void(Engine&)> apply) {
    gameOptions()[name] = {
        [apply = std::move(apply)](Engine& e, const std::string&) { apply(e); }, false, {}};
}

void setHeadlessStop(std::function<bool()> done) {
    headlessStop() = std::move(done);
}

void addHeadlessStop(std::function<bool()> done) {
    moreHeadlessStops().push_back(std::move(done));
}

void holdHeadlessRun(std::function<bool()> hold) {
    headlessHolds().push_back(std::move(hold));
}

void setProgramInfo(ProgramInfo info) {
    programInfo() = std::move(info);
}

std::string helpText(const std::string& progressFolder) {
    const ProgramInfo& info = programInfo();
    std::string folder = progressFolder;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return info.about + "\n\nProgress (gold, levels, vehicles, best runs) is kept in\n  " + folder +
           "progress.db\nand the window's settings in\n  " + folder +
           "settings.json\n\nDeveloper options:\n" + info.options;
}

bool parseOptions(int argc, char** argv, AppOptions& o, std::string& error) {
    // Every option's value is a word of its own: an empty one means nothing and is refused.
    auto value = [&](int& i, const std::string& name, std::string& out) {
        if (i + 1 >= argc || argv[i + 1][0] == '\0') {
            error = name + " needs a value";
            return false;
        }
        out = argv[++i];
        return true;
    };
    auto refuse = [&](const std::string& name, const std::string& v, const std::string& wants) {
        error = name + " needs " + wants + ", not '" + v + "'";
        return false;
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i], v;
        if (a == "--help" || a == "-h") {
            o.help = true;
            return true;
        } else if (a == "--version") {
            o.version = true;
            return true;
        } else if (a == "--log") {
            if (!value(i, a, v)) return false;
            if (v != "debug" && v != "normal") return refuse(a, v, "debug or normal");
            o.logLevel = v;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--unpaced") {
            o.paced = false;
        } else if (a == "--report") {
            o.report = true;
        } else if (a == "--scene") {
            if (!value(i, a, o.scene)) return false;
        } else if (a == "--data-dir") {
            if (!value(i, a, o.dataDir)) return false;
        } else if (a == "--screenshot") {
            if (!value(i, a, o.screenshot)) return false;
        } else if (a == "--frames") {
            if (!value(i, a, v)) return false;
            if (!parseCount(v, o.frames)) return refuse(a, v, "a whole number of frames");
        } else if (a == "--fixed-frame-time") {
            if (!value(i, a, v)) return false;
            double n = 0;
            if (!parseFinite(v, n) || n < MinFixedFrameTime || n > 1)
                return refuse(a, v, "seconds from 0.001 to 1");
            o.fixedFrameTime = static_cast<float>(n);
        } else if (a == "--renderer") {
            if (!value(i, a, v)) return false;
            if (!isRendererChoice(v)) return refuse(a, v, "software, accelerated or auto");
            o.renderer = v;
        } else if (a == "--interpolation") {
            if (!value(i, a, v)) return false;
            if (v != "on" && v != "off") return refuse(a, v, "on or off");
            o.interpolate = v == "on";
        } else if (a == "--max-fps") {
            if (!value(i, a, v)) return false;
            if (v != "0" && v != "30" && v != "60") return refuse(a, v, "30, 60 or 0");
            o.maxFps = std::stoi(v);
        } else if (a == "--size") {
            if (!value(i, a, v)) return false;
            if (!parseSize(v, o.width, o.height))
                return refuse(a, v, "WIDTHxHEIGHT, each from 64 to 8192");
            o.sizeGiven = true;
        } else if (a == "--keys" || a == "--pad") {
            if (!value(i, a, v)) return false;
            std::vector<InputScript::Step> steps;
            std::string why;
            if (!InputScript::parse(v, a == "--pad", steps, why))
                return refuse(a, v, "FRAME:ACTION steps (" + why + ")");
            o.script.insert(o.script.end(), steps.begin(), steps.end());
        } else if (a == "--drag") {
            if (!value(i, a, v)) return false;
            DragScript::Drag drag;
            std::string why;
            if (!DragScript::parse(v, drag, why)) return refuse(a, v, why);
            o.drags.push_back(drag);
        } else if (gameOptions().count(a)) {
            const GameOption& option = gameOptions()[a];
            if (option.takesValue && !value(i, a, v)) return false;
            if (option.check && !option.check(v, error)) return false;
            o.extra.emplace(a, v);
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    return true;
}

namespace {

// The platform's part of each frame: the advert stand-in's clock, the store's values set to be
// committed soon, and a store checkpoint when the app goes to the background (where a stall is
// harmless and the player may never come back).
class PlatformSystem : public System {
  public:
    explicit PlatformSystem(Store* store) : store_(store) {}
    void beginFrame(Scene&) override {
        ads::AdService::instance().tick(Time::unscaledDeltaTime);
        if (store_) store_->upkeep();
    }
    void focusChanged(Scene&, bool focused) override {
        if (!focused && store_) store_->checkpoint();
    }

  private:
    Store* store_;
};

// The exit screenshot a developer asked for; one that cannot be written fails the run.
bool writeScreenshot(Engine& engine, const AppOptions& o) {
    if (o.screenshot.empty()) return true;
    auto* display = engine.findSystem<RenderSystem>();
    if (display && display->writeRequestedScreenshot()) return true;
    std::cerr << "torque-trails: could not write the screenshot '" << o.screenshot << "'\n";
    return false;
}

FrameTimes& frameTimes() {
    static FrameTimes times;
    return times;
}

void printReport() {
    std::cout << Report::build().dump() << std::endl;
}

// Seconds since `last` by the wall clock, which moves on to now. A longer frame is a stall (window
// drag, breakpoint), not game time.
float wallFrameTime(Uint64& last, double longest = FramePacer::StallTime) {
    const Uint64 now = SDL_GetPerformanceCounter();
    const double dt = double(now - last) / double(SDL_GetPerformanceFrequency());
    last = now;
    return static_cast<float>(std::min(dt, longest));
}

#ifndef __EMSCRIPTEN__
// A menu or a paused screen: nothing moves under physics (a garage's vehicles have settled, a
// level's vehicle stands still), or game time stands still. A press wakes both the wait and the
// vehicle, so driving off is never held back.
bool idleScreen(const Engine& engine) {
    if (Time::timeScale == 0) return true;
    const PhysicsWorld* world =
        engine.scene() ? engine.scene()->findService<PhysicsWorld>() : nullptr;
    return !world || !world->hasAwakeDynamicBodies();
}

int loop(Engine& engine, const AppOptions& o) {
    // Headless runs default to one physics step per frame: deterministic and as fast as it goes.
    float fixed = o.fixedFrameTime > 0 ? o.fixedFrameTime : (o.headless ? Time::fixedDeltaTime : 0);
    // A window is paced (see FramePacer); headless runs go as fast as they can.
    auto* display = engine.findSystem<RenderSystem>();
    bool paced = display && display->display().windowed() && o.paced;
    FramePacer pacer(FramePacer::systemClock());
    if (paced) {
        pacer.setRefreshRate(display->display().refreshRate());
        pacer.setVsync(display->display().vsyncClaimed());
        pacer.setFrameCap(o.maxFps >= 0 ? o.maxFps : o.storedMaxFps);
    }
    Uint64 last = SDL_GetPerformanceCounter(), started = last;
    double ran = 0;  // frame time, running on while the game is frozen (a lesson panel's pause)
    bool idle = false;
    for (long frame = 0; o.frames < 0 || frame < o.frames; ++frame) {
        if (engine.quitRequested()) break;
        const Uint64 now = SDL_GetPerformanceCounter();
        frameTimes().frameStarted(
            double(now - started) * 1e3 / double(SDL_GetPerformanceFrequency()),
            FrameTimes::processCpuMs());
        started = now;
        // The pacer's wait after the last frame is game time, however long it was.
        float dt = fixed > 0 ? fixed : wallFrameTime(last, pacer.longestFrameTime(idle));
        idle = paced && idleScreen(engine);
        if (display) display->setSkipUnchanged(idle);
        const long drawnBefore = display ? display->drawnFrames() : 0;
        engine.frame(dt);
        ran += dt;
        if (!engine.scene()) return 1;
        bool overTime = Time::time > HeadlessTimeLimit || ran > HeadlessTimeLimit;
        if (o.headless && o.frames < 0 && (headlessRunDone() || overTime)) break;
        if (paced) {
            // The battery saver counts from the frame it is chosen; --max-fps wins over it.
            const bool saver = o.maxFps < 0 && PlayerSettings::current().batterySaver;
            pacer.setFrameCap(saver ? PlayerSettings::SaverFps
                                    : (o.maxFps >= 0 ? o.maxFps : o.storedMaxFps));
            pacer.endFrame(idle, display->drawnFrames() != drawnBefore);
        }
    }
    return 0;
}
#endif

// What one run holds from start-up to exit. A browser's frames are called by the page after
// runApplication has returned, so there it all lives on the heap for the page's lifetime.
struct Run {
    AppOptions options;
    Uint64 lastFrame = 0;
    std::unique_ptr<Store> store;
    std::unique_ptr<Content> content;
    std::unique_ptr<Engine> engine;
};

#ifndef __EMSCRIPTEN__  // a page's canvas is sized by the page
// A window comes back as the player left it; --size still wins.
void restoreWindow(AppOptions& o, const std::string& dataDir) {
    if (o.headless) return;
    o.windowSettingsFile = WindowSettings::fileIn(dataDir);
    WindowSettings stored = WindowSettings::load(o.windowSettingsFile);
    if (stored.width && !o.sizeGiven) {
        o.width = *stored.width;
        o.height = *stored.height;
    }
    if (stored.fullscreen) o.fullscreen = *stored.fullscreen;
    if (stored.maxFps) o.storedMaxFps = *stored.maxFps;
}
#endif

// What the player set, and the language: theirs once they chose one, else the system's.
void startPlayerSettings(Content& content, const std::string& dataDir) {
    const std::string file = WindowSettings::fileIn(dataDir);
    PlayerSettings::setCurrent(PlayerSettings::load(file), file);
    const PlayerSettings& s = PlayerSettings::current();
    AudioMix::set(s.effectsVolume, s.musicVolume);
    ParticleEffect::emittedShare = s.batterySaver ? PlayerSettings::SaverParticles : 1;
    Language::start(content, PlayerSettings::current().language.value_or(""));
    Report::add("settings", [] {
        const PlayerSettings& p = PlayerSettings::current();
        return nlohmann::json{{"effectsVolume", p.effectsVolume},
                              {"musicVolume", p.musicVolume},
                              {"leftHanded", p.leftHanded},
                              {"farLookAhead", p.farLookAhead},
                              {"vibration", p.vibration},
                              {"batterySaver", p.batterySaver},
                              {"vibrations", platform::vibrations()}};
    });
}

// The store, the content and the engine with its first scene; false when the run cannot start.
bool start(Run& run) {
    const AppOptions& o = run.options;
    const std::string dataDir = o.dataDir.empty() ? defaultDataDir() : o.dataDir;
    run.store = Store::open(dataDir);
#ifndef __EMSCRIPTEN__
    restoreWindow(run.options, dataDir);
#endif
    Store::setCurrent(run.store.get());
#ifdef __EMSCRIPTEN__
    run.store->onCommitted(saveToBrowserStorage);
#endif
    Report::add("store", [store = run.store.get()] {
        nlohmann::json s = nlohmann::json::object();
        for (auto& [k, v] : store->entries()) s[k] = v;
        return s;
    });
    Report::add("frames", [] { return frameTimes().summary(); });
    run.content = std::make_unique<Content>(Content::defaultRoot());
    debugLog("content: " + Content::defaultRoot() + ", progress: " + dataDir);
    startPlayerSettings(*run.content, dataDir);
    AppSettings::load(run.content->path("settings/app.json"));
    run.options.renderer = chosenRenderer(run.options, run.content->path("settings/app.json"));
    if (o.headless) {
        platform::setDryRun(true);
        ads::AdService::instance().setAutoClose(AppSettings::get().ads.headlessAutoCloseSeconds);
    }
    DrawnPoses::enabled = o.interpolate;
    run.engine = std::make_unique<Engine>(*run.content);
    Engine& engine = *run.engine;
    engine.addSystem(std::make_unique<PlatformSystem>(run.store.get()));
    // Before the display, which reads the events it sends in the same frame.
    if (!o.script.empty()) engine.addSystem(std::make_unique<InputScript>(o.script));
    if (!o.drags.empty()) {
        auto drags = std::make_unique<DragScript>(o.drags);
        DragScript* script = drags.get();
        engine.addSystem(std::move(drags));
        holdHeadlessRun([script] { return !script->done(); });
        addHeadlessStop([script] { return script->done(); });
    }
    engine.setStandStill([] { return ads::AdService::instance().appPaused(); });
    installModules(engine, o);
    engine.onSceneLoaded([store = run.store.get()](Scene&) { store->checkpoint(); });
    for (auto& [name, value] : o.extra) gameOptions()[name].apply(engine, value);
    if (engine.loadSceneNow(o.scene)) return true;
    std::cerr << "torque-trails: cannot start in scene '" << o.scene << "'\n";
    return false;
}

// `orderly`: the run was not cut short by bad content, so its screenshot and report are asked for.
int finish(Run& run, int rc, bool orderly = true) {
    if (run.engine && orderly) {
        if (rc == 0 && !writeScreenshot(*run.engine, run.options)) rc = 1;
        if (run.options.report) printReport();
    }
    run.engine.reset();
    run.content.reset();
    if (run.store) run.store->checkpoint();
    Store::setCurrent(nullptr);
    run.store.reset();
    SDL_Quit();
    return rc;
}

#ifdef __EMSCRIPTEN__
// The page calls this once per display refresh. A run that cannot go on stops the page's loop
// with the same message a desktop run exits with.
void browserFrame(void* arg) {
    Run& run = *static_cast<Run*>(arg);
    try {
        const float fixed = run.options.fixedFrameTime;
        run.engine->frame(fixed > 0 ? fixed : wallFrameTime(run.lastFrame));
        if (run.engine->scene() && !run.engine->quitRequested()) return;
    } catch (const ContentError& e) {
        std::cerr << "torque-trails: " << e.what() << "\n";
    }
    emscripten_cancel_main_loop();
    finish(run, 1, false);
}
#endif

}  // namespace

#ifdef __EMSCRIPTEN__
// For the page's tests, which drive the game with real touches: what --report prints, at any
// moment (the page never exits), and where a finger would press a button or a pedal.
Run* gBrowserRun = nullptr;

extern "C" EMSCRIPTEN_KEEPALIVE const char* tt_report() {
    static std::string last;
    last = Report::build().dump();
    return last.c_str();
}

// "x,y" as fractions of the screen, or "" while nothing of that name is shown: a button as
// --click picks it, else the first shown UI object of that name (a pedal).
extern "C" EMSCRIPTEN_KEEPALIVE const char* tt_point(const char* name) {
    static std::string last;
    last.clear();
    Scene* scene = gBrowserRun && gBrowserRun->engine ? gBrowserRun->engine->scene() : nullptr;
    if (!scene) return last.c_str();
    const SceneObject* target = nullptr;
    if (Button* button = ClickDriver::find(*scene, name)) target = &button->object();
    for (Component* c : scene->liveComponents()) {
        if (target) break;
        if (c->object().name == name && c->object().activeInHierarchy() &&
            scene->service<UILayout>().node(&c->object()))
            target = &c->object();
    }
    if (target) {
        const Vec2 point = ClickDriver::fingerPoint(*scene, *target);
        last = std::to_string(point.x) + "," + std::to_string(point.y);
    }
    return last.c_str();
}
#endif

int runApplication(int argc, char** argv) {
    auto run = std::make_unique<Run>();
    AppOptions& o = run->options;
    std::string error;
    if (!parseOptions(argc, argv, o, error)) {
        std::cerr << "torque-trails: " << error << "\n";
        return 2;
    }
    if (o.version) {
        std::cout << "torque-trails " << programInfo().version << std::endl;
        return 0;
    }
    if (o.help) {
        std::cout << helpText(o.dataDir.empty() ? defaultDataDir() : o.dataDir) << std::endl;
        return 0;
    }
    const char* level = SDL_getenv("TORQUE_TRAILS_LOG");
    if (o.logLevel.empty() && level) o.logLevel = level;
    if (o.logLevel == "debug") setDebugLog(true);
    if (o.headless) SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) log(std::string("SDL: ") + SDL_GetError());
    int rc = 0;
    bool orderly = true;
    try {
        rc = start(*run) ? 0 : 1;
#ifdef __EMSCRIPTEN__
        if (rc == 0) {
            // The browser owns the loop; the run stays for as long as the page is open.
            run->lastFrame = SDL_GetPerformanceCounter();
            gBrowserRun = run.release();
            emscripten_set_main_loop_arg(browserFrame, gBrowserRun, 0, 0);
            return 0;
        }
#else
        if (rc == 0) rc = loop(*run->engine, o);
#endif
    } catch (const ContentError& e) {
        std::cerr << "torque-trails: " << e.what() << "\n";
        rc = 1;
        orderly = false;
    }
    return finish(*run, rc, orderly);
}

}  // namespace engine
