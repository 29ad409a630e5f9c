/*
 * Draws the UI layout's list in order and describes that same list for the frame key. Both steps
 * compute the layout for the given size themselves, so neither relies on the other having run. The
 * text cache belongs to this pass and is lent to the graphics through the context.
 */
#include "ui/CanvasPass.hpp"

#include "core/Scene.hpp"
#include "render/FieldFingerprint.hpp"
#include "render/RenderContext.hpp"
#include "ui/Graphic.hpp"
#include "ui/UILayout.hpp"

namespace engine {

namespace {
void describeGraphic(Graphic& graphic, const UINode& node, DrawKey& key) {
    key.look.add(&graphic);
    FieldFingerprint fields(key.look);
    graphic.fields(fields);
    key.look.add(graphic.drawColor());
    key.look.add(node.rectMin);
    key.look.add(node.rectSize);
    key.look.add(node.toScreen);
    // The clip rectangle counts only when drawing would use it.
    key.look.add(node.clipped);
    if (node.clipped) key.look.add(node.clip);
}
}  // namespace

void CanvasPass::resetCaches(RenderContext& ctx) {
    // The old cache goes before its successor is built, and the context must then be given the new
    // pointer.
    texts_.reset();
    texts_ = std::make_unique<TextCache>(ctx.renderer);
    ctx.texts = texts_.get();
}

void CanvasPass::describe(Scene& scene, RenderContext&, DrawKey& key, int width, int height) {
    auto& layout = scene.service<UILayout>();
    layout.compute(width, height);
    for (const auto& item : layout.drawList()) describeGraphic(*item.graphic, *item.node, key);
}

void CanvasPass::draw(Scene& scene, RenderContext& ctx, int width, int height) {
    SDL_Renderer* r = ctx.renderer;
    auto& layout = scene.service<UILayout>();
    layout.compute(width, height);
    bool clipping = false;
    for (const auto& item : layout.drawList()) {
        if (item.node->clipped) {
            SDL_RenderSetClipRect(r, &item.node->clip);
            clipping = true;
        } else if (clipping) {
            SDL_RenderSetClipRect(r, nullptr);
            clipping = false;
        }
        item.graphic->draw(ctx, *item.node);
        ctx.batch.clear();
    }
    // Leaves no clip behind when the last item was clipped.
    if (clipping) SDL_RenderSetClipRect(r, nullptr);
}

void CanvasPass::endFrame() {
    // Needs resetCaches to have run first, since that makes the cache.
    texts_->sweep();
}

}  // namespace engine
