#pragma once
// Software drawing of a particle effect whose particles all share one colour (a dust cloud: its
// colour over life changes only alpha) as one copy instead of one blended copy per particle.
// Laying a colour over the screen again and again leaves it that colour mixed in by the product
// of what each layer let through, so the particles' coverage is gathered on the CPU (a byte a
// pixel) and the cloud blended once over its bounds: a burst's particles overlap several times
// over, and the blend per pixel is what costs.
//
// Only the span of each row that particles touched is cleared and blended, and on the software
// renderer's own frame the cloud is blended straight from this memory, with no texture to fill
// and upload: an exhaust trail's small puffs leave most of its long bounds untouched, a burst
// the corners of its round pictures.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>

namespace engine {

class ParticleCanvas {
  public:
    static constexpr int LargestSide = 1024;       // pixels of a cloud's bounds, either way
    static constexpr int LargestArea = 512 * 512;  // pixels of a cloud's bounds
    // Pixels of one particle's picture: a byte each, so the largest debris on a phone's screen
    // fits.
    static constexpr int LargestMask = 320 * 320;
    static constexpr int MasksPerFrame = 16;  // particle pictures rasterised in a frame
    static constexpr int KeepFrames = 120;    // frames an unused particle picture is kept

    explicit ParticleCanvas(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~ParticleCanvas();
    ParticleCanvas(const ParticleCanvas&) = delete;
    ParticleCanvas& operator=(const ParticleCanvas&) = delete;

    // A particle's picture as coverage only: `picture` rasterised `width` pixels wide.
    struct Mask {
        std::vector<Uint8> alpha;  // width * height, row by row, then a few bytes of slack
        int width = 0, height = 0;
        // Per row, the columns from its first to past its last pixel with coverage (both 0 when
        // the row has none): a round picture's corners are not stamped.
        std::vector<std::pair<int, int>> rows;
        bool white = false;  // every pixel with any coverage is white: a tint gives its colour
        long lastUsed = 0;
    };
    // The mask, nullptr when it cannot be had now (a PNG, a broken picture, too large or past
    // this frame's allowance).
    const Mask* mask(const std::string& picture, int width);

    // Starts a cloud over `bounds` on the screen; false when it is too large for one copy.
    bool begin(const SDL_Rect& bounds);
    // Lays `mask` at `alpha` (0..255) with its top-left at (x, y) on the screen.
    void add(const Mask& mask, int x, int y, Uint8 alpha);
    // Blends the cloud in `color` onto the current target; false when it cannot.
    bool finish(SDL_Color color);

    // Ends a frame: frees masks not used for a while.
    void endFrame();
    long cloudsDrawn() const { return clouds_; }               // tests
    long cloudsIntoFrame() const { return cloudsIntoFrame_; }  // tests: those past SDL

  private:
    // A row's touched columns, from the bounds' left; empty while lo >= hi.
    struct Span {
        int lo, hi;
    };
    // Makes `row`'s span reach [lo, hi), clearing what it newly takes in.
    void widen(int row, int lo, int hi);
    // The cloud's pixels in `rgb` over columns [lo, hi) of `row`, into `out`.
    void colorSpan(int row, int lo, int hi, Uint32 rgb, Uint32* out) const;
    bool blendIntoFrame(Uint32 rgb);
    bool copyThroughTexture(Uint32 rgb);

    SDL_Renderer* renderer_;
    // Per picture, its masks by width; a cloud asks for one picture particle after particle, so
    // the last one's is kept at hand.
    using Widths = std::map<int, Mask>;
    Widths& masksOf(const std::string& picture);
    std::map<std::string, Widths> masks_;
    std::map<std::string, Widths>::iterator lastPicture_ = masks_.end();
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0, textureHeight_ = 0;
    SDL_Rect bounds_{};
    // What the cloud lets through, per pixel of its bounds; only the spans hold anything.
    std::vector<Uint8> through_;
    std::vector<Span> spans_;     // per row of the bounds
    std::vector<Uint32> pixels_;  // the cloud's colour, a row or (through a texture) all of it
    long frame_ = 0;
    int madeThisFrame_ = 0;
    long clouds_ = 0;
    long cloudsIntoFrame_ = 0;
};

}  // namespace engine
