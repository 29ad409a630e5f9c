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

    engine::Ref<engine::Text> TimeSpent;        // "12 mins"
    engine::Ref<engine::Text> FrontFlipsCount;  // "3"
    engine::Ref<engine::Text> BackFlipsCount;
    engine::Ref<engine::Text> MaxSpeedReached;  // "57 Km/H": stored units per second, unconverted
    engine::Ref<engine::Text> Attempts;
};

}  // namespace game
