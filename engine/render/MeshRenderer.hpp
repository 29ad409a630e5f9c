#pragma once
// Draws a run-time Mesh, plain or with a picture as its texture. Scene fields: "vertices",
// "uvs", "triangles" (the mesh's start-up contents), "color" (tint), "picture", plus the Renderer
// fields. Scripts rebuild `mesh` whenever they like; it is drawn as it is at the end of the frame.
#include <string>

#include "core/Registry.hpp"
#include "render/Mesh.hpp"
#include "render/Renderer.hpp"

namespace engine {

class MeshRenderer : public Renderer {
    TT_COMPONENT(MeshRenderer)
  public:
    void fields(FieldVisitor& v) override;
    void draw(RenderContext& ctx) override;

    Mesh mesh;
    Color color;
    std::string picture;
};

}  // namespace engine
