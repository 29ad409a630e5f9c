#pragma once
#include <string>

namespace engine {

// How the application wants the picture: a window, or headless (drawn off-screen only when a
// screenshot is asked for, so tests and tools stay fast).
struct GraphicsOptions {
    bool headless = false;
    int width = 1280, height = 720;  // window size, or the off-screen size when headless
    std::string screenshotPath;      // PNG of the last frame, written at exit; empty = none
    bool vsync = true;
    bool fullscreen = false;
    // Where the window's size and full-screen state are remembered; empty: nowhere.
    std::string windowSettingsFile;
    // A window's renderer: "accelerated", "software" (SDL's own, drawing into the window's
    // surface), or "auto": accelerated unless that turns out to be a GPU emulated on the CPU,
    // which costs several times what the software renderer does for the same frame.
    std::string renderer = "auto";
};

}  // namespace engine
