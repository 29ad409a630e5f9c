/*
 * Opens fonts by name, pixel size and outline, and keeps them open until the library is destroyed.
 * A request is answered from the cache first; otherwise the name becomes a path, through the
 * content's settings or the DejaVu fallbacks, and the opened font is stored.
 */
#include "ui/FontLibrary.hpp"

#include <algorithm>

#include "core/Content.hpp"
#include "core/Excerpt.hpp"
#include "core/Log.hpp"

namespace engine {

FontLibrary::FontLibrary() {
    ready_ = TTF_WasInit() > 0 || TTF_Init() == 0;
    if (!ready_) engine::log("ui: no text: " + std::string(TTF_GetError()));
}

// Callers only borrow what get() returns: those pointers dangle once the library is gone.
FontLibrary::~FontLibrary() {
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
}

std::string FontLibrary::file(const std::string& name) {
    if (Content* c = Content::current()) {
        try {
            const auto& doc = c->json("settings/fonts.json");
            if (doc.contains(name) && doc[name].is_string()) return doc[name].get<std::string>();
        } catch (const std::exception&) {
        }
    }
    // A content folder without the setting still gets Debian's DejaVu.
    if (name == "bold") return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    if (name == "regular") return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    return {};
}

TTF_Font* FontLibrary::get(const std::string& name, int pixelSize, int outline) {
    if (!ready_) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 512);
    // The outline is set on the font itself, so plain and outlined text of one size need separate
    // entries.
    auto key = std::make_tuple(name, pixelSize, outline);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    // Failure is remembered by name alone: after one size fails, no uncached size of that name is
    // tried.
    if (failed_.count(name)) return nullptr;
    std::string path = file(name);
    TTF_Font* f = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), pixelSize);
    if (!f) {
        engine::log("ui: font '" + excerpt(name) + "' (" +
                    (path.empty() ? "not in settings/fonts.json" : path) +
                    ") cannot be opened; its labels are not drawn");
        failed_.insert(name);
        return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    if (outline > 0) TTF_SetFontOutline(f, outline);
    fonts_[key] = f;
    return f;
}

}  // namespace engine
