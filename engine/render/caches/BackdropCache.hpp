#pragma once
// The sky and everything in the sorting layers up to "Backdrop" drawn once into a texture as wide
// as the screen and as tall as the rows above solid ground, then copied in one go while none of
// it moves on the screen. Backdrops usually ride
// with the camera, so they stand still on the screen but while it zooms; copying one opaque
// picture costs a fraction of shading the sky and blending two landscape layers over it. After
// a change the backdrop is drawn directly until it has held still for a few frames.
#include <SDL.h>

#include "render/DrawKey.hpp"

namespace engine {

class BackdropCache {
  public:
    static constexpr int SettleFrames = 3;
    // Frames the cache may go uncopied before its texture (a whole screen of pixels) is freed: a
    // backdrop in parallax moves every frame in play and would only hold it for nothing.
    static constexpr int DropFrames = 60;
    static constexpr float Tolerance = 0.25f;  // pixels a part may wobble and still match
    // Rows kept below the ground's top, so a bump coming into view need not make the cache anew.
    static constexpr int SlackRows = 32;

    enum class Use {
        Copied,      // drawn from the cache: nothing else to do
        DrawDirect,  // draw the backdrop onto the screen
        DrawInto,    // draw the backdrop now (into the cache), then call finish()
    };

    explicit BackdropCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~BackdropCache();
    BackdropCache(const BackdropCache&) = delete;
    BackdropCache& operator=(const BackdropCache&) = delete;

    // Starts the frame's backdrop, `key` describing it at the screen's size. Rows from
    // `coveredFrom` down are hidden under what is drawn next (solid ground) and are not copied.
    Use begin(const DrawKey& key, int width, int height, int coveredFrom);
    // After DrawInto: back to the screen, and the new cache copied onto it.
    void finish();
    bool drewFromCache() const { return fromCache_; }
    bool holdsTexture() const { return texture_ != nullptr; }
    // Rows of the screen the cache holds: only those above solid ground are ever copied.
    int rows() const { return texture_ ? rows_ : 0; }

  private:
    void copy();
    // Rows a cache made now holds for ground covering from `coveredFrom`.
    static int rowsFor(int coveredFrom, int height);
    // A frame drawn without the cache; after DropFrames of them its texture goes.
    void unused();
    int coveredFrom_ = 0;

    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    SDL_Texture* previous_ = nullptr;
    int width_ = 0, height_ = 0, rows_ = 0;
    DrawKey cached_, pending_;
    int pendingFrames_ = 0;
    int unusedFrames_ = 0;
    bool valid_ = false, fromCache_ = false;
    bool broken_ = false;  // the renderer cannot draw into textures
};

}  // namespace engine
