/*
 * Keeps one render-target texture per owner and redraws it through the caller's callback when its
 * look or size differs from what is stored. get stamps the entry with the current frame, and
 * endFrame advances that count and frees entries left unasked for too long. The cache owns the
 * textures, so a returned pointer holds only until a later resize or expiry.
 */
#include "render/caches/FillCache.hpp"

namespace engine {

FillCache::~FillCache() {
    for (auto& [owner, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
}

bool FillCache::remake(Entry& e, int width, int height) {
    if (e.texture && e.width == width && e.height == height) return true;
    if (e.texture) SDL_DestroyTexture(e.texture);
    e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                  width, height);
    e.width = width;
    e.height = height;
    e.look = 0;
    if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    return e.texture != nullptr;
}

SDL_Texture* FillCache::get(const void* owner, std::uint64_t look, int width, int height,
                            const std::function<void()>& draw) {
    if (width < 1 || height < 1) return nullptr;
    Entry& e = entries_[owner];
    e.lastUsed = frame_;
    if (e.texture && e.width == width && e.height == height && e.look == look) return e.texture;
    if (!remake(e, width, height)) {
        entries_.erase(owner);
        return nullptr;
    }
    SDL_Texture* before = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, e.texture) != 0) return nullptr;
    Uint8 r, g, b, a;
    SDL_BlendMode blend;
    // The callback may change the draw colour and blend mode, so both are saved here and put back
    // with the old target for whatever is drawn next.
    SDL_GetRenderDrawColor(renderer_, &r, &g, &b, &a);
    SDL_GetRenderDrawBlendMode(renderer_, &blend);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    draw();
    SDL_SetRenderDrawColor(renderer_, r, g, b, a);
    SDL_SetRenderDrawBlendMode(renderer_, blend);
    SDL_SetRenderTarget(renderer_, before);
    e.look = look;
    ++redraws_;
    return e.texture;
}

void FillCache::endFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // An owner last asked for at frame 10 stays through frame 130 and is freed when the count
        // reaches 131.
        if (frame_ - it->second.lastUsed > KeepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
