#include "render/CanvasSurface.hpp"

#include <algorithm>
#include <cstring>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The image is a view of the wasm memory itself, made again only when the frame moves or the
// memory grows. An opaque context, so no pixel's alpha blends it with the page.
// clang-format off
EM_JS(void, tt_put_canvas_image, (int w, int h, const void* at), {
    var canvas = Module.canvas;
    var c = Module.ttCanvas2d;
    if (!c || c.canvas !== canvas) {
        c = Module.ttCanvas2d = canvas.getContext('2d', {alpha: false});
        Module.ttCanvasImage = null;
    }
    if (!c) return;
    var image = Module.ttCanvasImage;
    if (!image || image.width !== w || image.height !== h ||
        image.data.buffer !== HEAPU8.buffer || image.data.byteOffset !== at) {
        image = Module.ttCanvasImage =
            new ImageData(new Uint8ClampedArray(HEAPU8.buffer, at, w * h * 4), w, h);
    }
    c.putImageData(image, 0, 0);
});
// clang-format on
#endif

namespace engine {

CanvasSurface::CanvasSurface(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    pixels_.assign(std::size_t(width) * height, 0);
    // The pixels are ours (SDL_PREALLOC), so they can be swapped for a larger frame in place.
    surface_ = SDL_CreateRGBSurfaceWithFormatFrom(pixels_.data(), width, height, 32, width * 4,
                                                  SDL_PIXELFORMAT_RGB888);
}

CanvasSurface::~CanvasSurface() {
    if (surface_) SDL_FreeSurface(surface_);
}

void CanvasSurface::resize(int width, int height, SDL_Renderer* renderer) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (!surface_ || (surface_->w == width && surface_->h == height)) return;
    pixels_.assign(std::size_t(width) * height, 0);
    surface_->pixels = pixels_.data();
    surface_->w = width;
    surface_->h = height;
    surface_->pitch = width * 4;
    SDL_SetClipRect(surface_, nullptr);
    // A renderer made for a surface hears no window events; it learns the new size here.
    if (renderer) SDL_RenderSetViewport(renderer, nullptr);
}

namespace {

// 0x00RRGGBB in memory is B, G, R, x; the canvas wants R, G, B, A. Two pixels a step: the
// browser's wasm has no vectors to do it with, and this halves the frame's swizzle.
std::uint64_t canvasPair(std::uint64_t q) {
    return 0xFF000000FF000000ull | (q & 0x0000FF000000FF00ull) |
           ((q & 0x000000FF000000FFull) << 16) | ((q >> 16) & 0x000000FF000000FFull);
}

}  // namespace

const std::vector<std::uint32_t>& CanvasSurface::canvasPixels() {
    const std::size_t n = pixels_.size();
    canvasPixels_.resize(n);
    const std::uint32_t* in = pixels_.data();
    std::uint32_t* out = canvasPixels_.data();
    std::size_t i = 0;
    for (; i + 2 <= n; i += 2) {
        std::uint64_t q;
        std::memcpy(&q, in + i, 8);
        q = canvasPair(q);
        std::memcpy(out + i, &q, 8);
    }
    if (i < n) out[i] = std::uint32_t(canvasPair(in[i]));
    return canvasPixels_;
}

void CanvasSurface::present() {
    const std::vector<std::uint32_t>& out = canvasPixels();
#ifdef __EMSCRIPTEN__
    tt_put_canvas_image(surface_->w, surface_->h, out.data());
#else
    (void)out;
#endif
}

}  // namespace engine
