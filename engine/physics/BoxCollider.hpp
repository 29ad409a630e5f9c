#pragma once
// A rectangle of "size" (= [1,1]) centred on "offset", turned and scaled with its object; an
// "edgeRadius" (= 0) rounds its corners and grows it by that much.
#include "core/Registry.hpp"
#include "physics/Collider.hpp"

namespace engine {

class BoxCollider : public Collider {
    TT_COMPONENT(BoxCollider)
  public:
    void fields(FieldVisitor& v) override;
    Vec2 size() const { return size_; }
    void setSize(Vec2 size);
    float edgeRadius() const { return edgeRadius_; }

  protected:
    void makeShapes(ShapeSink& sink) override;

  private:
    Vec2 size_{1, 1};
    float edgeRadius_ = 0;
};

}  // namespace engine
