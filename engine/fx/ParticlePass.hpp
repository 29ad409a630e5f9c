#pragma once
// The particles' shared canvas (see ParticleCanvas), made with the display's renderer and freed of
// what no effect drew at a frame's end; the particles themselves draw in the world's order.
#include <memory>

#include "fx/ParticleCanvas.hpp"
#include "render/FramePass.hpp"

namespace engine {

class ParticlePass : public FramePass {
  public:
    void resetCaches(RenderContext& ctx) override;
    void endFrame() override;

  private:
    std::unique_ptr<ParticleCanvas> canvas_;
};

}  // namespace engine
