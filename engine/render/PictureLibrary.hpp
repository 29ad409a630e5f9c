#pragma once
// Textures of pictures by name, made once per renderer and resolution step. Vector art is
// rasterised at the step at or above the size it is drawn at, so UI panels and text-like icons stay
// sharp from a 720p window to a phone's 1080p screen without re-rasterising as a camera zooms.
#include <map>
#include <set>
#include <string>
#include <utility>

#include <SDL.h>

#include "render/Picture.hpp"

namespace engine {

class PictureLibrary {
  public:
    explicit PictureLibrary(SDL_Renderer* renderer);
    ~PictureLibrary();
    PictureLibrary(const PictureLibrary&) = delete;
    PictureLibrary& operator=(const PictureLibrary&) = delete;

    // The picture drawn at about `scale` screen pixels per design pixel; nullptr (and one log line
    // per name) for an unknown or broken picture.
    const Picture* get(const std::string& name, float scale = 1);
    // The resolution step used for a wanted scale: the smallest step that is not smaller.
    static float resolutionStep(float scale);
    // Sizes and pivot of a picture without making a texture (layout); nullptr when unknown.
    static const Picture* describe(const std::string& name);

    // A texture from a surface (freed here), linear filtering, blending only when needed.
    SDL_Texture* upload(SDL_Surface* surface, bool* opaque = nullptr);
    SDL_Renderer* renderer() const { return renderer_; }

  private:
    Picture* load(const std::string& name, float step);

    SDL_Renderer* renderer_;
    std::map<std::pair<std::string, float>, Picture> cache_;
    std::set<std::string> failed_;
};

}  // namespace engine
