#pragma once
// The window's own events (quit, size, exposure, focus, full screen on F11 or Alt+Enter) and the
// window's size and full-screen state, remembered in the data folder's settings when they change.
#include <SDL.h>

#include "platform/WindowSettings.hpp"
#include "render/GraphicsOptions.hpp"

namespace engine {

class Display;

class WindowKeeper {
  public:
    explicit WindowKeeper(const GraphicsOptions& options);

    // True when `e` was the window's and goes no further; `redraw` is set when the window lost its
    // picture (exposed, resized).
    bool handleEvent(const SDL_Event& e, Display& display, bool& redraw);
    // Writes the window's size and full-screen state where the options say, when they changed
    // (or `always`: at exit, so a window opened at a size of --size is remembered at it too).
    void remember(Display& display, bool always = false);

  private:
    std::string settingsFile_;
    WindowSettings remembered_;
};

}  // namespace engine
