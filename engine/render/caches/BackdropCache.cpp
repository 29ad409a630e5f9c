/*
 * Decides each frame whether the backdrop is copied from a texture, drawn straight to the screen
 * or drawn into the texture. begin compares the frame's key and size with the cached ones, and
 * counts matching frames before it spends a redraw on the cache. After DrawInto the render target
 * stays on the texture until finish restores the previous one and copies the rows above the
 * ground.
 */
#include "render/caches/BackdropCache.hpp"

#include <algorithm>

namespace engine {

BackdropCache::~BackdropCache() {
    if (texture_) SDL_DestroyTexture(texture_);
}

BackdropCache::Use BackdropCache::begin(const DrawKey& key, int width, int height,
                                        int coveredFrom) {
    fromCache_ = false;
    coveredFrom_ = coveredFrom;
    if (!renderer_ || broken_ || !key.cacheable) {
        pendingFrames_ = 0;
        unused();
        return Use::DrawDirect;
    }
    if (valid_ && width == width_ && height == height_ && coveredFrom <= rows_ &&
        key.matches(cached_, Tolerance)) {
        copy();
        fromCache_ = true;
        unusedFrames_ = 0;
        return Use::Copied;
    }
    // With SettleFrames at 3, the first two matching frames are drawn directly and the third fills
    // the cache; a key that differs starts the count at 1 again.
    if (pendingFrames_ > 0 && key.matches(pending_, Tolerance)) {
        ++pendingFrames_;
    } else {
        pending_ = key;
        pendingFrames_ = 1;
    }
    if (pendingFrames_ < SettleFrames) {
        unused();
        return Use::DrawDirect;
    }
    unusedFrames_ = 0;
    int rows = rowsFor(coveredFrom, height);
    if (!texture_ || width != width_ || height != height_ || rows > rows_) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                     width, rows);
        width_ = width;
        height_ = height;
        rows_ = rows;
    }
    previous_ = SDL_GetRenderTarget(renderer_);
    if (!texture_ || SDL_SetRenderTarget(renderer_, texture_) != 0) {
        // Nothing clears this flag, so later frames take the direct path at the top.
        broken_ = true;
        valid_ = false;
        return Use::DrawDirect;
    }
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    cached_ = key;
    pendingFrames_ = 0;
    valid_ = true;
    return Use::DrawInto;
}

void BackdropCache::unused() {
    if (!texture_ || ++unusedFrames_ < DropFrames) return;
    SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    valid_ = false;
    unusedFrames_ = 0;
}

void BackdropCache::finish() {
    SDL_SetRenderTarget(renderer_, previous_);
    copy();
    fromCache_ = true;
}

int BackdropCache::rowsFor(int coveredFrom, int height) {
    // With coveredFrom 400 and height 720 this gives 432 rows, so the ground's top may sink to row
    // 432 before a taller texture is needed; from 700 it stops at 720.
    return std::clamp(coveredFrom + SlackRows, 1, std::max(height, 1));
}

void BackdropCache::copy() {
    SDL_Rect rows{0, 0, width_, std::min(coveredFrom_, rows_)};
    if (rows.h > 0) SDL_RenderCopy(renderer_, texture_, &rows, &rows);
}

}  // namespace engine
