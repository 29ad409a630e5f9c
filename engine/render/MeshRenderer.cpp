/*
 * Draws an indexed triangle mesh with the object's transform and tint, as one batch. fields()
 * refuses a bad mesh from a scene file. draw() checks again, because scripts may have changed the
 * mesh since.
 */
#include "render/MeshRenderer.hpp"

#include "core/ContentError.hpp"
#include "core/Log.hpp"
#include "core/SceneObject.hpp"
#include "render/ColorUtil.hpp"
#include "render/RenderContext.hpp"
#include "render/caches/PictureLibrary.hpp"

namespace engine {

void MeshRenderer::fields(FieldVisitor& v) {
    Renderer::fields(v);
    v("vertices", mesh.vertices);
    v("uvs", mesh.uvs);
    v("triangles", mesh.triangles);
    v("color", color);
    v("picture", picture);
    if (!mesh.valid())
        throw ContentError("MeshRenderer.triangles: every index must name one of the " +
                           std::to_string(mesh.vertices.size()) + " vertices, three per triangle");
}

void MeshRenderer::draw(RenderContext& ctx) {
    if (mesh.triangles.empty()) return;
    if (!mesh.valid()) {
        // Shared by all MeshRenderers, so only the first bad mesh is logged, instead of a line
        // every frame.
        static bool told = false;
        if (!told)
            engine::log("render: a MeshRenderer on '" + object().path() +
                        "' has bad triangles; not drawn");
        told = true;
        return;
    }
    const Picture* pic = picture.empty() ? nullptr : ctx.pictures->get(picture);
    // A list whose length differs from the vertices is ignored whole, as indexing it could run
    // past its end: 4 vertices with 3 uvs get none.
    bool hasUv = mesh.uvs.size() == mesh.vertices.size();
    bool hasColor = mesh.colors.size() == mesh.vertices.size();
    GeometryBatch& b = ctx.batch;
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        Vec2 p = object().transformPoint({mesh.vertices[i].x, mesh.vertices[i].y, 0}).xy();
        Color c = hasColor ? color * mesh.colors[i] : color;
        b.vertex(ctx.view.worldToScreen(p), toSdl(c), hasUv ? mesh.uvs[i] : Vec2());
    }
    for (std::size_t i = 0; i < mesh.triangles.size(); i += 3)
        b.triangle(mesh.triangles[i], mesh.triangles[i + 1], mesh.triangles[i + 2]);
    b.draw(ctx.renderer, pic ? pic->texture : nullptr);
}

}  // namespace engine
