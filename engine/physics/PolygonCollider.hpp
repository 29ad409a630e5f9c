#pragma once
// A polygon outline "points" (object space, around "offset"), in either winding. Box2D takes convex
// pieces of at most 8 points, so a concave or larger outline is split into triangles (or fan pieces
// when convex). Without points the collider takes the default shape: what the shape provider says
// for the object (the drawing module can set one from the picture), else a unit square.
#include <functional>
#include <vector>

#include "core/Registry.hpp"
#include "physics/Collider.hpp"

namespace engine {

class PolygonCollider : public Collider {
    TT_COMPONENT(PolygonCollider)
  public:
    using ShapeProvider = std::function<std::vector<Vec2>(const SceneObject&)>;

    void fields(FieldVisitor& v) override;
    const std::vector<Vec2>& points() const { return points_; }
    void setPoints(std::vector<Vec2> points);
    // The outline of a polygon collider given no points; an empty answer means a unit square.
    static void setDefaultShape(ShapeProvider provider);

  protected:
    void makeShapes(ShapeSink& sink) override;

  private:
    std::vector<Vec2> points_;
};

}  // namespace engine
