#pragma once
// Pictures of partly filled UI images (the round boost and jump meters) at their drawn size, one
// per image, remade only when the fill moves by a step that shows: a textured fan redrawn every
// frame costs more than all the rest of the UI, and a meter mostly stands still.
#include <cstdint>
#include <functional>
#include <unordered_map>

#include <SDL.h>

namespace engine {

class FillCache {
  public:
    explicit FillCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~FillCache();
    FillCache(const FillCache&) = delete;
    FillCache& operator=(const FillCache&) = delete;

    // The texture kept for `owner`, `width` x `height` pixels, showing what `look` fingerprints;
    // when it shows something else, `draw` draws it again with the texture as the target (cleared
    // to transparent, origin at its top left). nullptr when no such texture can be made.
    SDL_Texture* get(const void* owner, std::uint64_t look, int width, int height,
                     const std::function<void()>& draw);
    // Ends a frame: textures no image has used for a while are freed.
    void endFrame();
    std::size_t size() const { return entries_.size(); }
    // How many times get() has drawn (tests).
    long redraws() const { return redraws_; }

    static constexpr int KeepFrames = 120;

  private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::uint64_t look = 0;
        long lastUsed = 0;
    };
    bool remake(Entry& e, int width, int height);

    SDL_Renderer* renderer_;
    std::unordered_map<const void*, Entry> entries_;
    long frame_ = 0;
    long redraws_ = 0;
};

}  // namespace engine
