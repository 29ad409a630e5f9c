#include "render/Display.hpp"

#include <SDL_image.h>

#include "platform/Log.hpp"
#include "render/Screen.hpp"

namespace engine {

Display::Display(const GraphicsOptions& options) {
    width_ = options.width > 0 ? options.width : 1280;
    height_ = options.height > 0 ? options.height : 720;
    // Touch and mouse are kept apart: fingers are fingers, the mouse is pointer -1.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) SDL_InitSubSystem(SDL_INIT_EVENTS);
    keepFrames_ = !options.screenshotPath.empty();
    if (!options.headless && openWindow(options)) {
        refreshSize();
        return;
    }
    if (!options.headless)
        engine::log("render: no window (" + std::string(SDL_GetError()) + "); running headless");
    if (keepFrames_) openOffscreen(width_, height_);
    Screen::width = width_;
    Screen::height = height_;
}

Display::~Display() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
    if (window_) SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Display::openWindow(const GraphicsOptions& options) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        ownsVideo_ = true;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("Torque Trails", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               width_, height_, flags);
    if (!window_) return false;
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    renderer_ = SDL_CreateRenderer(window_, -1, rflags);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    return true;
}

bool Display::openOffscreen(int width, int height) {
    // XRGB, so the PNG comes out opaque whatever the blending left in alpha.
    target_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (target_) renderer_ = SDL_CreateSoftwareRenderer(target_);
    if (!renderer_) {
        engine::log("render: no off-screen renderer: " + std::string(SDL_GetError()));
        return false;
    }
    return true;
}

void Display::refreshSize() {
    if (!window_) return;
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    if (pw > 0 && ph > 0) width_ = pw, height_ = ph;
    pixelsPerPoint_ = ww > 0 ? float(pw) / float(ww) : 1.0f;
    Screen::width = width_;
    Screen::height = height_;
    Screen::pixelsPerPoint = pixelsPerPoint_;
}

void Display::toggleFullscreen() {
    if (!window_) return;
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    refreshSize();
}

void Display::present() {
    if (!renderer_) return;
    if (window_ && keepFrames_) {
        // The back buffer is undefined after presenting, so the copy is taken now.
        if (!target_ || target_->w != width_ || target_->h != height_) {
            if (target_) SDL_FreeSurface(target_);
            target_ =
                SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGB888);
        }
        if (target_)
            SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, target_->pixels,
                                 target_->pitch);
    }
    SDL_RenderPresent(renderer_);
}

bool Display::saveScreenshot(const std::string& path) {
    if (!target_) {
        engine::log("render: no frame was drawn; no screenshot written to " + path);
        return false;
    }
    if (IMG_SavePNG(target_, path.c_str()) != 0) {
        engine::log("render: could not write " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
