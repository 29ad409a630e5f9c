#include "render/Display.hpp"

#include <cctype>
#include <cstring>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// What draws a page's WebGL, asked of a scratch canvas before the game's own canvas is given a
// context (a canvas that once had a WebGL context never gives a 2D one). Browsers hide the name
// behind a generic one unless the debug extension is there.
// clang-format off
EM_JS(void, tt_browser_gpu_name, (char* out, int size), {
    var gl = document.createElement('canvas').getContext('webgl');
    if (!gl) return;
    var info = gl.getExtension('WEBGL_debug_renderer_info');
    var name = gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER) || '';
    var lose = gl.getExtension('WEBGL_lose_context');
    if (lose) lose.loseContext();
    stringToUTF8(String(name), out, size);
});
// clang-format on
#endif

#include "core/Log.hpp"
#include "render/CanvasSurface.hpp"
#include "render/GpuProbe.hpp"
#include "render/PngFile.hpp"
#include "render/Screen.hpp"
#include "render/software/SoftwareCopy.hpp"

namespace engine {

Display::Display(const GraphicsOptions& options) {
    width_ = options.width > 0 ? options.width : 1280;
    height_ = options.height > 0 ? options.height : 720;
    windowedWidth_ = width_;
    windowedHeight_ = height_;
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
    clearSoftwareFrame(renderer_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    canvas_.reset();
    if (target_) SDL_FreeSurface(target_);
    if (window_) SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

namespace {

#ifdef __EMSCRIPTEN__
std::string browserGpuName() {
    char name[256] = "";
    tt_browser_gpu_name(name, int(sizeof name));
    return name;
}
#endif

// Whether "auto" should skip the accelerated renderer before making it, asked before this process
// opens the display: in a browser the choice must be made before the canvas has a WebGL context,
// and on a desktop an emulated GPU's driver, once loaded, keeps its pages in the game's memory.
bool emulatedGpuAhead(const GraphicsOptions& options) {
    if (options.renderer != "auto") return false;
#ifdef __EMSCRIPTEN__
    std::string gpu = browserGpuName();
    if (!isSoftwareRasteriser(gpu)) return false;
    engine::log("render: the page's WebGL is drawn by " + gpu +
                ", a GPU emulated on the CPU; drawing with SDL's software renderer instead");
#else
    std::string gpu = GpuProbe::name(options.windowSettingsFile);
    if (!isSoftwareRasteriser(gpu)) return false;
    engine::log("render: the accelerated renderer would be " + gpu +
                ", a GPU emulated on the CPU; drawing with SDL's software renderer instead");
#endif
    return true;
}

// The GL implementation's own name for what draws ("llvmpipe (LLVM 15.0.6, 256 bits)"); empty
// when the renderer is not GL or the name cannot be read.
std::string glRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0)
        return "";
    return GpuProbe::currentGlName();
}

}  // namespace

bool isSoftwareRasteriser(const std::string& glRenderer) {
    std::string lower;
    for (char c : glRenderer) lower += char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* name : {"llvmpipe", "softpipe", "swiftshader", "software rasterizer"})
        if (lower.find(name) != std::string::npos) return true;
    return false;
}

bool Display::openWindow(const GraphicsOptions& options) {
    const bool emulated = emulatedGpuAhead(options);
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        ownsVideo_ = true;
    }
#ifdef __EMSCRIPTEN__
    // No depth buffer: 2D drawing never reads one, and the browser clears it every frame.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
#endif
    if (options.renderer != "software" && !emulated && createWindow(options) &&
        openAccelerated(options))
        return true;
    // SDL's software renderer on a plain window surface: without this hint SDL 2 presents that
    // surface through a hidden GL texture, paying for the emulated GPU after all.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!window_ && !createWindow(options)) return false;
    if (!openSoftware()) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    return true;
}

bool Display::openSoftware() {
#ifdef __EMSCRIPTEN__
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    canvas_ = std::make_unique<CanvasSurface>(w, h);
    if (canvas_->surface()) renderer_ = SDL_CreateSoftwareRenderer(canvas_->surface());
    setSoftwareFrame(renderer_, [this] { return canvas_ ? canvas_->surface() : nullptr; });
#else
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    // The renderer draws into the window's own surface, the one a resize replaces.
    setSoftwareFrame(renderer_,
                     [this] { return window_ ? SDL_GetWindowSurface(window_) : nullptr; });
#endif
    return renderer_ != nullptr;
}

bool Display::createWindow(const GraphicsOptions& options) {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("Torque Trails", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               width_, height_, flags);
    return window_ != nullptr;
}

// An accelerated renderer for the window; false (and no window left) when there is none, or
// when "auto" finds the GPU emulated on the CPU.
bool Display::openAccelerated(const GraphicsOptions& options) {
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    renderer_ = SDL_CreateRenderer(window_, -1, rflags);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    std::string gl = renderer_ ? glRendererName(renderer_) : "";
    if (renderer_ && (options.renderer != "auto" || !isSoftwareRasteriser(gl))) return true;
    if (renderer_) {
        engine::log("render: the accelerated renderer is " + gl +
                    ", a GPU emulated on the CPU; drawing with SDL's software renderer instead");
        // Not what was remembered (or nothing was): the next start knows without asking.
        GpuProbe::remember(options.windowSettingsFile, GpuProbe::driverIdentity(), gl);
    }
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    // The GL renderer remade the window for GL; the software one gets a plain window.
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
}

int Display::refreshRate() const {
    if (!window_) return 0;
    SDL_DisplayMode mode{};
    int index = SDL_GetWindowDisplayIndex(window_);
    if (index < 0 || SDL_GetCurrentDisplayMode(index, &mode) != 0) return 0;
    return mode.refresh_rate;
}

bool Display::vsyncClaimed() const {
    SDL_RendererInfo info{};
    return renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
           (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

bool Display::openOffscreen(int width, int height) {
    // XRGB, so the PNG comes out opaque whatever the blending left in alpha.
    target_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (target_) renderer_ = SDL_CreateSoftwareRenderer(target_);
    setSoftwareFrame(renderer_, [this] { return target_; });
    if (!renderer_) {
        engine::log("render: no off-screen renderer: " + std::string(SDL_GetError()));
        return false;
    }
    return true;
}

void Display::refreshSize() {
    if (!window_) return;
    int pw = 0, ph = 0, ww = 0, wh = 0;
    if (canvas_) {
        SDL_GetWindowSizeInPixels(window_, &pw, &ph);
        canvas_->resize(pw, ph, renderer_);
    }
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
    if (!full) SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Not every window manager gives the window its size back (or there is none).
    if (full) SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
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
    if (canvas_) canvas_->present();
}

bool Display::saveScreenshot(const std::string& path) {
    if (!target_) {
        engine::log("render: no frame was drawn; no screenshot written to " + path);
        return false;
    }
    std::string error;
    if (!writePngFile(target_, path, error)) {
        engine::log("render: could not write " + path + ": " + error);
        return false;
    }
    return true;
}

}  // namespace engine
