#pragma once
// The upgrade panel's four description cards (children 0..3: boost, suspension, motor, jump),
// each turning over to its description text when tapped and back on the next tap. Children 4..7
// belong to the same four upgrades and show while their card shows its front.
// Scene fields: "BoostText", "SuspensionText", "MotorText", "JumpText" (labels, hidden at start),
// "TextFlip" (clip played on a turned card: back to its front), "CardFlip" (clip played on a card
// showing its front: over to its text).
#include <string>

#include "core/Component.hpp"
#include "core/Registry.hpp"

namespace engine {
class Text;
}

namespace game {

class UpgradeDescription : public engine::Behaviour {
    TT_COMPONENT(UpgradeDescription)
  public:
    void fields(engine::FieldVisitor& v) override;
    void operations(engine::Operations& ops) override;
    void start() override;

    void BoostDescription() { flip(0, BoostText); }
    void SusPensionDescription() { flip(1, SuspensionText); }
    void MotorDescription() { flip(2, MotorText); }
    void JumpDescription() { flip(3, JumpText); }

    engine::Ref<engine::Text> BoostText;
    engine::Ref<engine::Text> SuspensionText;
    engine::Ref<engine::Text> MotorText;
    engine::Ref<engine::Text> JumpText;
    std::string TextFlip;
    std::string CardFlip;

  private:
    void flip(int card, const engine::Ref<engine::Text>& text);
};

}  // namespace game
