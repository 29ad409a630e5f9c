#pragma once
// The window and its renderer, or the off-screen software renderer of a headless run. Headless
// without a screenshot nothing is drawn at all (renderer() is nullptr) and Screen keeps the
// requested size, so layout and pointer input still work.
#include <memory>
#include <string>

#include <SDL.h>

#include "render/GraphicsOptions.hpp"

namespace engine {

// Whether a GL renderer's name is that of a GPU emulated on the CPU (llvmpipe, softpipe,
// SwiftShader).
bool isSoftwareRasteriser(const std::string& glRenderer);

class CanvasSurface;

class Display {
  public:
    explicit Display(const GraphicsOptions& options);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Window* window() const { return window_; }
    bool windowed() const { return window_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Drawable pixels per window point (high-DPI screens have more than one).
    float pixelsPerPoint() const { return pixelsPerPoint_; }
    // The window's display refresh in Hz; 0 when unknown or headless.
    int refreshRate() const;
    // Whether presenting is meant to wait for the refresh (the renderer says so; it may not).
    bool vsyncClaimed() const;

    // Re-reads the drawable size after the window changed; updates Screen.
    void refreshSize();
    void toggleFullscreen();
    // Ends the frame: keeps a copy for the screenshot (window) and shows it.
    void present();
    // Writes the last frame as a PNG; false (and a log line) on failure.
    bool saveScreenshot(const std::string& path);

  private:
    bool openWindow(const GraphicsOptions& options);
    bool openOffscreen(int width, int height);
    bool createWindow(const GraphicsOptions& options);
    bool openAccelerated(const GraphicsOptions& options);
    bool openSoftware();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* target_ = nullptr;  // off-screen frame, or the copy of the window's last frame
    std::unique_ptr<CanvasSurface> canvas_;  // a browser's software frame
    bool keepFrames_ = false;
    bool ownsVideo_ = false;
    int width_ = 0, height_ = 0;
    int windowedWidth_ = 0, windowedHeight_ = 0;  // window points, to leave full screen to
    float pixelsPerPoint_ = 1;
};

}  // namespace engine
