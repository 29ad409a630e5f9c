#pragma once
// The canvases' part of a frame: every shown graphic in the UI layout's order, clipped where its
// node is, over the world; and the labels' text cache, made with the display's renderer.
#include <memory>

#include "render/FramePass.hpp"
#include "ui/TextCache.hpp"

namespace engine {

class CanvasPass : public FramePass {
  public:
    void resetCaches(RenderContext& ctx) override;
    void describe(Scene& scene, RenderContext& ctx, DrawKey& key, int width, int height) override;
    void draw(Scene& scene, RenderContext& ctx, int width, int height) override;
    void endFrame() override;

  private:
    std::unique_ptr<TextCache> texts_;
};

}  // namespace engine
