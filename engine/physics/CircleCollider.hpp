#pragma once
// A circle: "radius" (= 0.5) around "offset", scaled by the larger of the object's x and y scale.
#include "core/Registry.hpp"
#include "physics/Collider.hpp"

namespace engine {

class CircleCollider : public Collider {
    TT_COMPONENT(CircleCollider)
  public:
    void fields(FieldVisitor& v) override;
    float radius() const { return radius_; }
    void setRadius(float radius);

  protected:
    void makeShapes(ShapeSink& sink) override;

  private:
    float radius_ = 0.5f;
};

}  // namespace engine
