#pragma once
// A frame drawn by SDL's software renderer: it copies upright rectangles fast but fills
// triangles slowly, and filtering a scaled copy costs a second pass over every pixel (the
// pictures are rasterised near their drawn size, so nearest sampling looks almost the same).
#include "render/FramePainter.hpp"

namespace engine {

class SoftwarePainter : public FramePainter {
  public:
    SDL_ScaleMode scaling() const override { return SDL_ScaleModeNearest; }
    float straightWithin(float halfDiagonal) const override;
    bool copiesBeatTriangles() const override { return true; }

  protected:
    bool turnsOnWholePixels() const override { return true; }
};

}  // namespace engine
