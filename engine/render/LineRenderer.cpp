/*
 * Turns points into a ribbon: draw() gives each point two vertices, one either side along its
 * mitre offset, and joins neighbouring pairs with two triangles, all in one batch.
 */
#include "render/LineRenderer.hpp"

#include "core/SceneObject.hpp"
#include "render/ColorUtil.hpp"
#include "render/DrawnSizes.hpp"
#include "render/PolylineMath.hpp"
#include "render/RenderContext.hpp"

namespace engine {

void LineRenderer::fields(FieldVisitor& v) {
    Renderer::fields(v);
    v("points", points);
    v("width", width);
    requireDrawnSize("LineRenderer.width", width);
    v("color", color);
    v("loop", loop);
    v("useWorldSpace", useWorldSpace);
}

void LineRenderer::draw(RenderContext& ctx) {
    if (points.size() < 2 || width <= 0) return;
    std::vector<Vec2> world(points);
    if (!useWorldSpace)
        for (auto& p : world) p = object().transformPoint({p.x, p.y, 0}).xy();
    // Worked out after the transform, so scaling the object spreads its points but leaves the
    // line's width alone.
    std::vector<Vec2> offsets = mitreOffsets(world, loop);
    SDL_Color c = toSdl(color);
    float half = width * 0.5f;
    GeometryBatch& b = ctx.batch;
    for (std::size_t i = 0; i < world.size(); ++i) {
        b.vertex(ctx.view.worldToScreen(world[i] + offsets[i] * half), c);
        b.vertex(ctx.view.worldToScreen(world[i] - offsets[i] * half), c);
    }
    int n = int(world.size());
    int segments = loop ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        // Point i owns vertices 2i and 2i + 1. With four points in a loop, the last segment (i =
        // 3) joins 6 and 7 back to 0 and 1.
        int a = 2 * i, d = 2 * ((i + 1) % n);
        b.triangle(a, a + 1, d + 1);
        b.triangle(a, d + 1, d);
    }
    b.draw(ctx.renderer, nullptr);
}

}  // namespace engine
