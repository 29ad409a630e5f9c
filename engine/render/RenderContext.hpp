#pragma once
// What a drawing component gets to draw with in one frame.
#include <SDL.h>

#include "render/CameraView.hpp"
#include "render/GeometryBatch.hpp"

namespace engine {

class PictureLibrary;
class TextCache;
class TerrainTileCache;
class FillCache;
class ParticleCanvas;

struct RenderContext {
    SDL_Renderer* renderer = nullptr;
    PictureLibrary* pictures = nullptr;
    TextCache* texts = nullptr;
    TerrainTileCache* terrainTiles = nullptr;  // nullptr: terrain is drawn directly
    FillCache* fills = nullptr;                // nullptr: partly filled images are drawn directly
    ParticleCanvas* particleCanvas = nullptr;  // nullptr: particles are drawn one by one
    CameraView view;
    // The software renderer blits upright quads far faster than it fills triangles, so some
    // components draw differently on it.
    bool software = false;
    GeometryBatch batch;  // scratch, empty between components
};

}  // namespace engine
