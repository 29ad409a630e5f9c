#pragma once
// One on every garage card: opens the shared upgrade panel under its card and sells the four
// upgrades of its own vehicle, one level at a time. All ten cards listen to the same four buttons
// and the same upgrade button; only the card of the selected, bought vehicle gets past its checks.
// Scene fields: "Upg_panel", "SB" (a scroller set to the vehicle's place when the panel opens),
// "MotorUpg", "GripUpg" (jump), "SuspensionUpg", "BoostUpg" (buttons; child 0 shows the next
// price, or "MAX" at the last level, when the button cannot be pressed; child 1 the level "n/10"),
// "Button_AS", "LevelUp_AS", "Moto_Select" (the garage, whose bars follow a purchase), "Notice"
// (says why a purchase was refused).
#include "core/Component.hpp"
#include "core/Registry.hpp"
#include "garage/GarageMenu.hpp"
#include "garage/GarageRules.hpp"

namespace engine {
class AudioSource;
class ScrollBar;
class SceneObject;
}  // namespace engine

namespace game {

class GarageNotice;
class MotoSelect;

class Upgrades : public engine::Behaviour {
    TT_COMPONENT(Upgrades)
  public:
    void fields(engine::FieldVisitor& v) override;
    void operations(engine::Operations& ops) override;
    void start() override;
    void update() override;

    // The upgrade button: opens the panel under this card, or closes it when it is open.
    void Upgrade();
    void UpgradeBoost() { buy(garage::Boost); }
    void UpgradeSuspension() { buy(garage::Suspension); }
    void UpgradeMotor() { buy(garage::Motor); }
    void UpgradeJump() { buy(garage::Jump); }
    // The four levels and next prices into the eight labels.
    void Update_Lvls();
    void CLose_UPgPanel();

    engine::ObjectRef Upg_panel;
    engine::Ref<engine::ScrollBar> SB;
    engine::ObjectRef MotorUpg;
    engine::ObjectRef GripUpg;
    engine::ObjectRef SuspensionUpg;
    engine::ObjectRef BoostUpg;
    int MotorUpg_Price = 0;
    int Jump_Price = 0;
    int SuspensionUpg_Price = 0;
    int BoostUpg_Price = 0;
    engine::Ref<GarageMenu> mainMenuCanvas;  // found on "MainCamera" at start
    engine::Ref<engine::AudioSource> Button_AS;
    engine::Ref<engine::AudioSource> LevelUp_AS;
    engine::Ref<MotoSelect> Moto_Select;
    engine::Ref<GarageNotice> Notice;

    // What a level's price label shows: the price, or "MAX" for the last level.
    static std::string priceLabel(const garage::UpgradeKind& kind, int storedLevel);

  private:
    struct Slot;
    static const Slot& slot(const garage::UpgradeKind& kind);
    void buy(const garage::UpgradeKind& kind);
    // This card's vehicle is the selected one and is bought.
    bool ownsPanel() const;
    int code() const;
    int& priceField(const garage::UpgradeKind& kind);
    engine::SceneObject* button(const garage::UpgradeKind& kind) const;
    void setExhaust(bool on) const;
    void placePanel(float scrolled);
};

}  // namespace game
