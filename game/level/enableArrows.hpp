#pragma once
// A tutorial trigger that shows its hint arrow when the vehicle gets there.
#include "core/Component.hpp"
#include "core/Registry.hpp"

namespace game {

class enableArrows : public engine::Behaviour {
    TT_COMPONENT(enableArrows)
  public:
    void fields(engine::FieldVisitor& v) override { v("Arrow", Arrow); }
    void onTriggerEnter(const engine::Collision&) override {
        if (Arrow) Arrow->setActive(true);
    }

    engine::ObjectRef Arrow;
};

}  // namespace game
