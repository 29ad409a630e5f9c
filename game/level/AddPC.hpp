#pragma once
// On loose parts of a vehicle or driver: once the run is lost the part gets a polygon collider
// shaped from its picture, so it tumbles against the track instead of through it.
#include "core/Component.hpp"
#include "core/Registry.hpp"

namespace game {

class AddPC : public engine::Behaviour {
    TT_COMPONENT(AddPC)
  public:
    void fields(engine::FieldVisitor& v) override;
    void update() override;

    bool IsAdded = false;
};

}  // namespace game
