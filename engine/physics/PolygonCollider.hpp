#pragma once
// A polygon outline "points" (object space, around "offset"), in either winding. Box2D takes convex
// pieces of at most 8 points, so a concave or larger outline is split into triangles (or fan pieces
// when convex). Without points the collider is a unit square.
#include <vector>

#include "core/Registry.hpp"
#include "physics/Collider.hpp"

namespace engine {

class PolygonCollider : public Collider {
    TT_COMPONENT(PolygonCollider)
  public:
    void fields(FieldVisitor& v) override;
    const std::vector<Vec2>& points() const { return points_; }
    void setPoints(std::vector<Vec2> points);

  protected:
    void makeShapes(ShapeSink& sink) override;

  private:
    std::vector<Vec2> points_;
};

}  // namespace engine
