#pragma once
// The frame SDL's software renderer draws into when the window is a browser canvas. SDL's own
// window surface there is sized in CSS pixels, so on a high-density screen it would fill only a
// corner of the canvas; this one is sized in the canvas's own pixels and shown with a 2D
// context's putImageData.
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace engine {

class CanvasSurface {
  public:
    CanvasSurface(int width, int height);
    ~CanvasSurface();
    CanvasSurface(const CanvasSurface&) = delete;
    CanvasSurface& operator=(const CanvasSurface&) = delete;

    // XRGB, as a desktop window's surface is, so that SDL blends ARGB pictures into it on its
    // fast paths.
    SDL_Surface* surface() const { return surface_; }
    // A new size in place: the renderer drawing on it keeps its textures, and its viewport is
    // made the whole new frame.
    void resize(int width, int height, SDL_Renderer* renderer);
    // The frame as a canvas takes it: bytes red, green, blue, alpha, every pixel opaque.
    const std::vector<std::uint32_t>& canvasPixels();
    // Shows the frame on the page's canvas (in the browser; elsewhere only converts it).
    void present();

  private:
    std::vector<std::uint32_t> pixels_;
    std::vector<std::uint32_t> canvasPixels_;
    SDL_Surface* surface_ = nullptr;
};

}  // namespace engine
