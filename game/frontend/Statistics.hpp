#pragma once
// The statistics panel of the main menu: five lifetime totals from the store, filled once when
// the panel first starts. Only level scenes change them, so nothing is refreshed while the menu
// stays.
#include "core/Component.hpp"
#include "core/Registry.hpp"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class Statistics : public engine::Behaviour {
    TT_COMPONENT(Statistics)
  public:
    void fields(engine::FieldVisitor& v) override;
    void start() override;

    engine::Text* TimeSpent = nullptr;        // "12 mins"
    engine::Text* FrontFlipsCount = nullptr;  // "3"
    engine::Text* BackFlipsCount = nullptr;
    engine::Text* MaxSpeedReached = nullptr;  // "57 Km/H": stored units per second, unconverted
    engine::Text* Attempts = nullptr;
};

}  // namespace game
