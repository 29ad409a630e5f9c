/*
 * Holds the steps of placing a picture that both renderers share. forRenderer gives one of two
 * painters kept for the whole run, and put fixes position and tint before choosing a copy routine.
 * The virtual turnsOnWholePixels lets each painter decide whether a turned picture is snapped too.
 */
#include "render/FramePainter.hpp"

#include <cmath>

#include "render/AcceleratedPainter.hpp"
#include "render/Picture.hpp"
#include "render/QuadDraw.hpp"
#include "render/software/SoftwareCopy.hpp"
#include "render/software/SoftwarePainter.hpp"

namespace engine {

const FramePainter& FramePainter::forRenderer(bool software) {
    static const SoftwarePainter inSoftware;
    static const AcceleratedPainter accelerated;
    if (software) return inSoftware;
    return accelerated;
}

void FramePainter::put(SDL_Renderer* renderer, const Picture& pic, SDL_FPoint center,
                       double degrees, SDL_RendererFlip flip, SDL_Color mod,
                       const SDL_Rect& screen) const {
    const bool turned = std::abs(degrees) > 1e-3;
    // A 5 pixel wide picture centred at x = 100 starts at 97.5, which the rounding below moves to
    // 98.
    SDL_FRect dst{center.x - pic.textureWidth * 0.5f, center.y - pic.textureHeight * 0.5f,
                  float(pic.textureWidth), float(pic.textureHeight)};
    // Straight copies land on whole pixels, so nearest sampling gives exactly the rasterised
    // pixels.
    if (!turned || turnsOnWholePixels()) dst.x = std::round(dst.x), dst.y = std::round(dst.y);
    SDL_SetTextureColorMod(pic.texture, mod.r, mod.g, mod.b);
    SDL_SetTextureAlphaMod(pic.texture, mod.a);
    // Alpha below 255 makes even solid pixels blend, so a faded picture takes the plain copy.
    if (!turned && flip == SDL_FLIP_NONE && mod.a == 255 && !pic.solidParts.empty())
        drawPictureParts(renderer, pic, int(dst.x), int(dst.y));
    else if (!turned && flip == SDL_FLIP_NONE)
        renderCopyF(renderer, pic.texture, nullptr, &dst);
    else if (!turned)
        copyMirrored(renderer, pic, int(dst.x), int(dst.y), flip, screen);
    else
        copyTurned(renderer, pic, dst, degrees, flip);
    // Modulation stays with the texture, so without this reset the next user would inherit the
    // tint.
    SDL_SetTextureColorMod(pic.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(pic.texture, 255);
}

}  // namespace engine
