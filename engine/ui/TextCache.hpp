#pragma once
// Rendered text labels kept as textures until their text, size or colours change, and the widths
// that fit them to their rectangles until their text, font or size change: shaping a line of text
// to measure it costs more than drawing the label. Entries a frame did not use are dropped, so
// labels that were destroyed or hidden hold neither.
#include <string>
#include <unordered_map>

#include <SDL.h>

#include "core/Math.hpp"
#include "ui/FontLibrary.hpp"

namespace engine {

struct TextStyle {
    std::string text;
    std::string font;
    int pixelSize = 0;
    SDL_Color color{255, 255, 255, 255};
    SDL_Color outlineColor{0, 0, 0, 255};
    int outline = 0;    // pixels
    int wrapWidth = 0;  // pixels; 0 = only explicit line breaks
    int align = 0;      // 0 left, 1 centre, 2 right, for wrapped lines
    bool operator==(const TextStyle& o) const;
};

class TextCache {
  public:
    explicit TextCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The texture of a label (owned here); nullptr for empty text or a missing font.
    SDL_Texture* get(const void* owner, const TextStyle& style, int& width, int& height);
    // Width in pixels of one line of text at a size (no texture).
    int measure(const std::string& font, int pixelSize, const std::string& text);
    // Width in pixels of the widest line of a label's text (lines split at '\n'), kept for the
    // label until its text, font or size change.
    int widestLine(const void* owner, const std::string& font, int pixelSize,
                   const std::string& text);
    // Frees textures no label asked for since the last sweep.
    void sweep();
    FontLibrary& fonts() { return fonts_; }

  private:
    struct Entry {
        TextStyle style;
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        bool used = true;
    };
    struct Width {
        std::string font, text;
        int pixelSize = 0;
        int width = 0;
        bool used = true;
    };
    SDL_Surface* renderSurface(const TextStyle& style);
    int measureLines(const std::string& font, int pixelSize, const std::string& text);

    SDL_Renderer* renderer_;
    FontLibrary fonts_;
    std::unordered_map<const void*, Entry> entries_;
    std::unordered_map<const void*, Width> widths_;
};

}  // namespace engine
