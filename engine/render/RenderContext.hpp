#pragma once
// What a drawing component gets to draw with in one frame.
#include <SDL.h>

#include "render/CameraView.hpp"
#include "render/FramePainter.hpp"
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
    // SDL's software renderer draws the frame (the render system's own choices hang on it;
    // drawers ask the painter).
    bool software = false;
    // How pictures go onto this frame.
    const FramePainter& painter() const { return FramePainter::forRenderer(software); }
    GeometryBatch batch;  // scratch, empty between components
};

}  // namespace engine
