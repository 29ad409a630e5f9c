#pragma once
// Fonts by name and pixel size. Names map to files in content/settings/fonts.json
// ({"regular": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "bold": "...-Bold.ttf"}).
#include <map>
#include <set>
#include <string>
#include <tuple>

#include <SDL_ttf.h>

namespace engine {

class FontLibrary {
  public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The font at `pixelSize`, drawn with an outline of `outline` pixels; nullptr (one log line per
    // name) when the font cannot be opened.
    TTF_Font* get(const std::string& name, int pixelSize, int outline = 0);
    // The file a font name stands for ("" when unknown).
    static std::string file(const std::string& name);

  private:
    std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts_;
    std::set<std::string> failed_;
    bool ready_ = false;
};

}  // namespace engine
