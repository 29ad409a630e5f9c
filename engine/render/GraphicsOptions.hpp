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
};

}  // namespace engine
