#pragma once
// The garage's vehicle selection, on the garage panel. This part holds what the main menu works
// against: the play status pair that tells its Play button whether the selected vehicle is
// bought, the upgrade button, and SetGarage, which the menu runs each time it shows the garage.
// The vehicle cards, selectors and stat bars come with the garage itself.
#include <vector>

#include "core/Component.hpp"
#include "core/Registry.hpp"

namespace engine {
class Button;
}  // namespace engine

namespace game {

class MotoSelect : public engine::Behaviour {
    TT_COMPONENT(MotoSelect)
  public:
    // The garage's per-vehicle particle effects, handed to the upgrade panel at the
    // garage's start.
    static inline std::vector<engine::Ref<engine::Component>> Ps_static;

    void fields(engine::FieldVisitor& v) override;
    void operations(engine::Operations& ops) override;

    // Puts the garage into the state of the stored selection.
    void SetGarage();

    engine::Ref<engine::Button> UpgradeButton;
    // Element 0 shown while the selected vehicle is locked (Play starts a test drive), element 1
    // while it is bought (Play opens level select).
    std::vector<engine::ObjectRef> PlayButton_Status;
};

}  // namespace game
