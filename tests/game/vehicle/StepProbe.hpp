#pragma once
// A test behaviour added last to an object, so that in each fixed step it runs after the vehicle's
// scripts and before the physics step: it sees exactly what they set. It also sees the object's
// contact events after the scripts have handled them.
#include <functional>

#include "core/Component.hpp"
#include "core/Registry.hpp"
#include "physics/Collision.hpp"

namespace vehicletest {

class StepProbe : public engine::Behaviour {
    TT_COMPONENT(StepProbe)
  public:
    std::function<void()> onStep;
    std::function<void(const engine::Collision&)> onEnter, onStay, onExit;

    void fixedUpdate() override {
        if (onStep) onStep();
    }
    void onCollisionEnter(const engine::Collision& c) override {
        if (onEnter) onEnter(c);
    }
    void onCollisionStay(const engine::Collision& c) override {
        if (onStay) onStay(c);
    }
    void onCollisionExit(const engine::Collision& c) override {
        if (onExit) onExit(c);
    }
};

}  // namespace vehicletest
