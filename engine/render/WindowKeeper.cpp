/*
 * Handles the window events SDL reports and saves the window's size and full-screen state as they
 * change. handleEvent sorts each event, tells the engine about quitting and focus, and has the
 * display follow a new size or switch modes. A resize or a mode key then goes through remember,
 * which compares the window as SDL reports it with the state last saved and writes the file on a
 * difference.
 */
#include "render/WindowKeeper.hpp"

#include "core/Engine.hpp"
#include "render/Display.hpp"

namespace engine {

WindowKeeper::WindowKeeper(const GraphicsOptions& options)
    : settingsFile_(options.windowSettingsFile) {
    // What the window was opened with is what a later change is measured against (and the size
    // full screen comes back to).
    remembered_.width = options.width;
    remembered_.height = options.height;
    remembered_.fullscreen = options.fullscreen;
}

void WindowKeeper::remember(Display& display, bool always) {
    SDL_Window* window = display.window();
    if (settingsFile_.empty() || !window) return;
    WindowSettings now = remembered_;
    // The desktop mode's mask contains SDL's plain full-screen bit, so a nonzero result covers
    // both kinds of full screen.
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    now.fullscreen = full;
    // Full screen keeps the size the window had before, to come back to.
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (!full && w >= WindowSettings::MinSize && h >= WindowSettings::MinSize &&
        w <= WindowSettings::MaxSize && h <= WindowSettings::MaxSize) {
        now.width = w;
        now.height = h;
    }
    if (now == remembered_ && !always) return;
    // A save that reports failure leaves the old state in place, so the next call sees the
    // difference again and retries.
    if (now.save(settingsFile_)) remembered_ = now;
}

bool WindowKeeper::handleEvent(const SDL_Event& e, Display& display, bool& redraw) {
    Engine* engine = Engine::current();
    switch (e.type) {
        case SDL_QUIT:
            if (engine) engine->requestQuit();
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) display.refreshSize();
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) remember(display);
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                redraw = true;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && engine)
                engine->focusChanged(true);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && engine) engine->focusChanged(false);
            return true;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_F11 ||
                (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))) {
                // A held key sends repeats, which would flip the mode back and forth; they are
                // swallowed without toggling.
                if (!e.key.repeat) display.toggleFullscreen();
                remember(display);
                return true;
            }
            return false;
        default:
            return false;
    }
}

}  // namespace engine
