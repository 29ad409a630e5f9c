#pragma once
// The flip sensor: a trigger that follows the back wheel without turning. The front wheel enters
// it when the vehicle turns over; each such turn, once the vehicle has been level since the last
// one, counts as a flip worth 25 gold.
#include "core/Component.hpp"
#include "core/Math.hpp"
#include "core/Registry.hpp"

namespace game {

class FlipsEffect : public engine::Behaviour {
    TT_COMPONENT(FlipsEffect)
  public:
    void fields(engine::FieldVisitor& v) override;
    void update() override;
    void onTriggerEnter(const engine::Collision& c) override;

    engine::TemplateRef FrontFlipEffect;
    engine::TemplateRef BackFlipEffect;
    engine::Vec3 lOCATION;

  private:
    void followBackWheel();
    void clearLatchWhenLevel();
    void countFlip(bool front);
};

}  // namespace game
