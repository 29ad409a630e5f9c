#pragma once
// A fixed joint (weld): the connected body keeps its place and angle relative to this body.
// Scene fields, besides those of Joint: "frequency" (= 0, rigid; above 0 the angle springs at that
// many Hz) and "dampingRatio" (= 0).
#include "core/Registry.hpp"
#include "physics/Joint.hpp"

namespace engine {

class FixedJoint : public Joint {
    TT_COMPONENT(FixedJoint)
  public:
    void fields(FieldVisitor& v) override {
        Joint::fields(v);
        v("frequency", frequency_);
        v("dampingRatio", dampingRatio_);
        checkSpring("", frequency_, dampingRatio_);
    }

  protected:
    b2Joint* create(b2World& world, const Frame& frame) override;
    void massesChanged() override;

  private:
    void applySpring();
    float frequency_ = 0;
    float dampingRatio_ = 0;
};

}  // namespace engine
