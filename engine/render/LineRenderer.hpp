#pragma once
// A line of constant width through points. Scene fields: "points" ([[x, y], ...]), "width"
// (world units, = 0.1), "color", "loop" (closes the line), "useWorldSpace" (= true; false: the
// points are local to the object and move with it), plus the Renderer fields.
#include <vector>

#include "core/Registry.hpp"
#include "render/Renderer.hpp"

namespace engine {

class LineRenderer : public Renderer {
    TT_COMPONENT(LineRenderer)
  public:
    void fields(FieldVisitor& v) override;
    void draw(RenderContext& ctx) override;

    std::vector<Vec2> points;
    float width = 0.1f;
    Color color;
    bool loop = false;
    bool useWorldSpace = true;
};

}  // namespace engine
