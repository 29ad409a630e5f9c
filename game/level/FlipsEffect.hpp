#pragma once
// The flip sensor: a trigger that follows the back wheel without turning. The front wheel enters
// it when the vehicle turns over; each such turn, once the vehicle has been level since the last
// one, counts as a flip worth 25 gold. The level manager's trigger is a thin strip behind the back
// wheel at its height, reaching from within the shortest wheelbase (the Jeep's) to past the
// longest (the Train's): only about half a turn either way brings the front wheel there, never a
// wheelie or a quarter turn.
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

  protected:
    // Runs for a flip that counts, before it is counted (the tutorial's flip lesson).
    virtual void flipCounting() {}

  private:
    void followBackWheel();
    void clearLatchWhenLevel();
    void countFlip(bool front);
};

}  // namespace game
