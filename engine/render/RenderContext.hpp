#pragma once
// What a drawing component gets to draw with in one frame.
#include <SDL.h>

#include "render/CameraView.hpp"
#include "render/GeometryBatch.hpp"

namespace engine {

class PictureLibrary;
class TextCache;

struct RenderContext {
    SDL_Renderer* renderer = nullptr;
    PictureLibrary* pictures = nullptr;
    TextCache* texts = nullptr;
    CameraView view;
    GeometryBatch batch;  // scratch, empty between components
};

}  // namespace engine
