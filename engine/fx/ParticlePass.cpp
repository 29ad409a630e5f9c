/*
 * Owns the canvas lent to the render context, remaking it on each reset; endFrame needs a reset
 * first.
 */
#include "fx/ParticlePass.hpp"

#include "render/RenderContext.hpp"

namespace engine {

void ParticlePass::resetCaches(RenderContext& ctx) {
    canvas_.reset();
    canvas_ = std::make_unique<ParticleCanvas>(ctx.renderer);
    ctx.particleCanvas = canvas_.get();
}

void ParticlePass::endFrame() {
    canvas_->endFrame();
}

}  // namespace engine
