#pragma once
// A frame drawn by a GPU (or one emulated on the CPU): filtered scaling, triangles as cheap as
// copies, turns to a fraction of a pixel.
#include "render/FramePainter.hpp"

namespace engine {

class AcceleratedPainter : public FramePainter {
  public:
    SDL_ScaleMode scaling() const override { return SDL_ScaleModeLinear; }
    float straightWithin(float) const override;
    bool copiesBeatTriangles() const override { return false; }

  protected:
    bool turnsOnWholePixels() const override { return false; }
};

}  // namespace engine
