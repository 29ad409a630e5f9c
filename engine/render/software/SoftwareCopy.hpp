#pragma once
// Copies a picture pixel for pixel onto the frame of SDL's software renderer without SDL's
// blitters, which blend (and, onto the window's alpha-less pixels, copy) one pixel at a time
// through a loop the compiler cannot widen: that was about half of a software frame. Here four
// pixels go at a time, clear and opaque runs skip the arithmetic, and blending uses the same
// integer steps as SDL, so the frame comes out the same to the bit.
//
// Only what SDL would do the plain way is taken: a copy onto the frame itself (no drawing into a
// texture), unturned, unmirrored, without a colour or alpha mod, from a texture whose pixels can
// be read (made by makeTexture on a software renderer), at its size or scaled with nearest
// sampling, tinted or mirrored (the pixels SDL's scaling picks, tinted and blended by the steps SDL
// takes for that copy, so to the bit as SDL's; SDL scales a blended copy crossing the frame's edge
// into a scratch picture of the whole destination on every draw).
// Anything else goes to SDL as before.
#include <functional>

#include <SDL.h>

namespace engine {

// Whether `renderer` is SDL's own software renderer.
bool isSoftwareRenderer(SDL_Renderer* renderer);

// The frame a software renderer draws into (the window's surface, an off-screen frame, a
// browser canvas's frame), asked for at each copy since a resized window gets a new one.
void setSoftwareFrame(SDL_Renderer* renderer, std::function<SDL_Surface*()> frame);
void clearSoftwareFrame(SDL_Renderer* renderer);

// SDL_RenderCopy, done here when it can be; SDL's return value otherwise.
int renderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src,
               const SDL_Rect* dst);
// The same for a destination in fractions of a pixel: done here when it falls on whole pixels,
// or when it is scaled (SDL cuts a scaled destination to whole pixels too).
int renderCopyF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src,
                const SDL_FRect* dst);
// SDL_RenderCopyExF unturned, mirrored by `flip`: done here when it is scaled (SDL mirrors a
// scaled copy through scratch pictures too).
int renderCopyMirroredF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src,
                        const SDL_FRect* dst, SDL_RendererFlip flip);

// SDL_RenderFillRect in an opaque colour (the draw blend mode is not looked at), done here when
// the frame is the software renderer's own: SDL fills large areas with stores that go past the
// processor's cache, so every picture blended over them next (a sky) reads them back from memory.
int fillOpaque(SDL_Renderer* renderer, const SDL_Rect& area, SDL_Color color);

// A texture of `format` holding `pixels`, whose pixels this copy can read where the renderer is
// the software one (the software renderer keeps a readable texture's pixels in place, at no cost).
SDL_Texture* makeTexture(SDL_Renderer* renderer, Uint32 format, int w, int h, const void* pixels,
                         int pitch);

// Where a draw over `area` lands on the software renderer's own frame, for drawing into it
// directly: false when it cannot be (a texture drawn into, a scale, a frame of another layout),
// otherwise SDL's queued draws have landed and `shown` is the part of `area` left after the
// frame, viewport and clip cut it (empty when none is).
struct FramePart {
    Uint32* pixels = nullptr;  // the top-left pixel of `shown`
    int pitch = 0;             // pixels from one row to the next
    SDL_Rect shown{};
    bool hasAlpha = false;  // the frame's pixels keep an alpha of their own
};
bool framePart(SDL_Renderer* renderer, const SDL_Rect& area, FramePart& out);

// A copy drawn here rather than by SDL: the texture's pixels, the frame, and how one goes onto
// the other. For copies that place their pixels themselves (turned ones).
struct FrameCopy {
    int width = 0, height = 0;  // the texture's
    bool blend = false;         // blended by its alpha; else copied through the masks below
    Uint32 andMask = 0xFFFFFFFFu, orMask = 0;
    SDL_Surface* frame = nullptr;
    SDL_Rect bounds{};  // where draws land on the frame: cut to the viewport and clip rectangle
    const Uint8* pixels = nullptr;
    int pitch = 0;
    // The texture's colour and alpha mod, for copies that take one (see canCopyHere).
    SDL_Color tint{255, 255, 255, 255};

    const Uint32* sourceRow(int y) const;
    Uint32* frameRow(int y) const;
    // `n` source pixels onto the frame as SDL would put them there.
    void put(const Uint32* src, Uint32* dst, int n) const;
};

// Whether a copy of `texture` can be done here: its pixels readable, without a colour or alpha
// mod (or, with `tinted`, blended with one, which the copy multiplies in), copied or blended,
// onto the renderer's own frame drawn into plainly. Fills in the texture's side of `copy`.
bool canCopyHere(SDL_Renderer* renderer, SDL_Texture* texture, FrameCopy& copy,
                 bool tinted = false);
// Lands what SDL still holds of earlier draws and opens the frame and the texture's pixels;
// false leaves the copy to SDL. Bounds may come out empty (nothing shows). Close it after.
bool openFrameCopy(SDL_Renderer* renderer, SDL_Texture* texture, FrameCopy& copy);
void closeFrameCopy(SDL_Texture* texture);

}  // namespace engine
