#pragma once
// The program run: developer options, the store, the engine with its modules, and the frame loop
// (windowed, or headless for tests, tools and benchmarks).
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/DragScript.hpp"
#include "app/InputScript.hpp"

namespace engine {

class Engine;

struct AppOptions {
    std::string scene = "MainMenu";
    bool headless = false;
    long frames = -1;          // stop after this many frames; -1 runs until quit
    float fixedFrameTime = 0;  // 0: the wall clock's frame time
    std::string dataDir;       // empty: the user's data folder
    bool report = false;
    int width = 1280, height = 720;
    bool sizeGiven = false;  // --size: the window's remembered size is not used
    bool fullscreen = false;
    std::string windowSettingsFile;  // where a window remembers itself; empty: headless
    std::string screenshot;
    std::string renderer;     // "software", "accelerated" or "auto"; empty: the setting's choice
    bool paced = true;        // --unpaced: a window draws its frames one after the other
    bool interpolate = true;  // draw what moves in physics steps between them (DrawnPoses)
    int maxFps = -1;          // --max-fps: 30, 60 or 0 (the refresh rate); -1: the setting's
    int storedMaxFps = 0;     // the player's setting (settings.json in the data folder)
    std::vector<InputScript::Step> script;  // --keys and --pad, in frame order
    std::vector<DragScript::Drag> drags;    // --drag, in command-line order
    // Options the game declared, in command-line order; an option may repeat (--store).
    std::multimap<std::string, std::string> extra;
    bool help = false;     // --help: say what the program is and stop
    bool version = false;  // --version: print the version and stop
    std::string logLevel;  // --log: "debug" (developer lines too) or "normal"; empty: not given
};

// What --help and --version print; the executable fills it in.
struct ProgramInfo {
    std::string version;  // e.g. "0.1"
    std::string about;    // what the program is, a few lines
    std::string options;  // the developer options, one short line each
};
void setProgramInfo(ProgramInfo info);
// The --help text: the program, where its progress is kept, its options.
std::string helpText(const std::string& progressFolder);

// Parses the developer options; returns false with a message for a bad command line.
bool parseOptions(int argc, char** argv, AppOptions& out, std::string& error);

// Whether an option's value is one it can take; false with the reason in `error`.
using OptionCheck = std::function<bool(const std::string& value, std::string& error)>;
// The game declares its own options (e.g. "--hold") and acts on them once the engine exists.
// `check` is asked with the rest of the command line, so a value the option cannot take is
// refused like any other option's, before anything runs.
void addGameOption(const std::string& name, std::function<void(Engine&, const std::string&)> apply,
                   OptionCheck check = {});
// An option of the game that takes no value (e.g. "--autopilot").
void addGameFlag(const std::string& name, std::function<void(Engine&)> apply);
// Headless runs with no --frames stop when this says the run is over (the game knows when).
void setHeadlessStop(std::function<bool()> done);
// A further reason for such a run to stop (e.g. scripted clicks that are done); any one is enough.
void addHeadlessStop(std::function<bool()> done);
// While this says so, only the game's own stop (the run is over) ends such a run, not the further
// reasons (a driver that plays on after the scripted clicks are done).
void holdHeadlessRun(std::function<bool()> hold);

int runApplication(int argc, char** argv);

// Modules of the engine that take part in the frame loop (physics, drawing, input, sound).
struct GraphicsOptions;
void installModules(Engine& engine, const AppOptions& options);

}  // namespace engine
