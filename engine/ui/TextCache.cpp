/*
 * Turns label styles into textures and texts into widths, remembering both per owner pointer. get
 * renders again through renderSurface only when the owner's style differs from the kept one or no
 * texture is held; widestLine treats widths likewise through measureLines. Both mark their entry
 * as used, and sweep drops unmarked entries and clears the marks, so it belongs after a frame's
 * labels have asked.
 */
#include "ui/TextCache.hpp"

#include <algorithm>

namespace engine {

namespace {
bool same(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
}  // namespace

bool TextStyle::operator==(const TextStyle& o) const {
    return text == o.text && font == o.font && pixelSize == o.pixelSize && same(color, o.color) &&
           same(outlineColor, o.outlineColor) && outline == o.outline && wrapWidth == o.wrapWidth &&
           align == o.align;
}

// The cache has to go before its renderer: SDL_DestroyRenderer frees the renderer's textures
// itself, which would leave these pointers dangling.
TextCache::~TextCache() {
    for (auto& [k, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
}

// The caller owns the returned surface and must free it. If only the outline fails, the plain fill
// is returned. Both colours are rendered opaque, whatever alpha the style carries.
SDL_Surface* TextCache::renderSurface(const TextStyle& s) {
    TTF_Font* font = fonts_.get(s.font, s.pixelSize);
    if (!font) return nullptr;
    static const int aligns[] = {TTF_WRAPPED_ALIGN_LEFT, TTF_WRAPPED_ALIGN_CENTER,
                                 TTF_WRAPPED_ALIGN_RIGHT};
    // Wrapped alignment is state of the font, not an argument of the render call, so it is set
    // before rendering. s.align indexes the table unchecked and must be 0..2.
    TTF_SetFontWrappedAlign(font, aligns[s.align]);
    SDL_Color fill{s.color.r, s.color.g, s.color.b, 255};
    SDL_Surface* text =
        TTF_RenderUTF8_Blended_Wrapped(font, s.text.c_str(), fill, Uint32(s.wrapWidth));
    if (!text || s.outline <= 0) return text;
    // The outline is the same text drawn fattened underneath, the fill laid over it.
    TTF_Font* outlined = fonts_.get(s.font, s.pixelSize, s.outline);
    if (!outlined) return text;
    TTF_SetFontWrappedAlign(outlined, aligns[s.align]);
    SDL_Color edge{s.outlineColor.r, s.outlineColor.g, s.outlineColor.b, 255};
    // Outlined glyphs are wider by the outline on both sides: a wrap width of 300 with an outline
    // of 3 becomes 306. Zero stays zero, which SDL_ttf reads as breaking only at newlines.
    int wrap = s.wrapWidth > 0 ? s.wrapWidth + 2 * s.outline : 0;
    SDL_Surface* back =
        TTF_RenderUTF8_Blended_Wrapped(outlined, s.text.c_str(), edge, Uint32(wrap));
    if (!back) return text;
    // Shifting the fill by the outline's thickness centres it on the larger backing.
    SDL_Rect at{s.outline, s.outline, text->w, text->h};
    SDL_SetSurfaceBlendMode(text, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(text, nullptr, back, &at);
    SDL_FreeSurface(text);
    return back;
}

SDL_Texture* TextCache::get(const void* owner, const TextStyle& style, int& width, int& height) {
    Entry& e = entries_[owner];
    e.used = true;
    if (e.texture && e.style == style) {
        width = e.width;
        height = e.height;
        return e.texture;
    }
    // Entry holds a raw pointer, so the old texture must go before the entry is overwritten. A
    // texture handed out earlier for this owner is invalid from here on.
    if (e.texture) SDL_DestroyTexture(e.texture);
    // Texture and size restart at null and zero, so a failed render reports 0 x 0 and is tried
    // again on the next call.
    e = Entry{style};
    if (!style.text.empty() && style.pixelSize > 0) {
        if (SDL_Surface* s = renderSurface(style)) {
            e.texture = SDL_CreateTextureFromSurface(renderer_, s);
            e.width = s->w;
            e.height = s->h;
            SDL_FreeSurface(s);
            if (e.texture) {
                SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
            }
        }
    }
    width = e.width;
    height = e.height;
    return e.texture;
}

int TextCache::measure(const std::string& font, int pixelSize, const std::string& text) {
    TTF_Font* f = fonts_.get(font, pixelSize);
    int w = 0, h = 0;
    if (f) TTF_SizeUTF8(f, text.c_str(), &w, &h);
    return w;
}

int TextCache::widestLine(const void* owner, const std::string& font, int pixelSize,
                          const std::string& text) {
    Width& w = widths_[owner];
    w.used = true;
    if (w.pixelSize == pixelSize && w.font == font && w.text == text) return w.width;
    w.font = font;
    w.text = text;
    w.pixelSize = pixelSize;
    w.width = measureLines(font, pixelSize, text);
    return w.width;
}

int TextCache::measureLines(const std::string& font, int pixelSize, const std::string& text) {
    int widest = 0;
    std::string line;
    // For "ab\ncde" the passes measure "ab", then "cde": find gives npos the second time and min
    // turns it into the text's length. A trailing newline adds no further pass.
    for (std::size_t from = 0; from < text.size();) {
        std::size_t end = std::min(text.find('\n', from), text.size());
        line.assign(text, from, end - from);
        widest = std::max(widest, measure(font, pixelSize, line));
        from = end + 1;
    }
    return widest;
}

void TextCache::sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!it->second.used) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            // Clearing the mark means the label must ask again before the next sweep to keep its
            // texture.
            it->second.used = false;
            ++it;
        }
    }
    std::erase_if(widths_, [](const auto& kept) { return !kept.second.used; });
    for (auto& [owner, w] : widths_) w.used = false;
}

}  // namespace engine
