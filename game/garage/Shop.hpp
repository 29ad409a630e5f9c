#pragma once
// One on every garage card: keeps the card's lock overlay (child 1) in step with the stored code,
// sells the vehicle for the price on the overlay's price label (the overlay's child 1), and on the
// Trucktor's card gives the Trucktor for sharing the game.
// Scene fields: "MainMenu_Canvas", "Moto_Select", "AS" (the buy button's sound), "UpgradeButton",
// "Notice" (says why a purchase was refused; the buy button is the overlay's "<Key>Buy").
#include "core/Component.hpp"
#include "core/Registry.hpp"
#include "garage/GarageMenu.hpp"

namespace engine {
class AudioSource;
class Button;
class SceneObject;
}  // namespace engine

namespace game {

class GarageNotice;
class MotoSelect;

class Shop : public engine::Behaviour {
    TT_COMPONENT(Shop)
  public:
    void fields(engine::FieldVisitor& v) override;
    void operations(engine::Operations& ops) override;
    void start() override;
    void update() override;

    // The lock overlay's buy button.
    void Unlock();
    // The share button on the Trucktor's lock overlay.
    void ShareGameAndUnlockTrucktor();
    // Shows the card as the store holds it now: the garage runs it each time it shows, so a
    // vehicle given elsewhere (the main menu's share) never keeps its lock.
    void Refresh();

    engine::Ref<GarageMenu> MainMenu_Canvas;
    engine::Ref<MotoSelect> Moto_Select;
    engine::Ref<engine::AudioSource> AS;
    engine::Ref<engine::Button> UpgradeButton;
    engine::Ref<GarageNotice> Notice;

  private:
    engine::SceneObject* lockOverlay() const;
    void showPlayStatus() const;
    int code() const;
    bool selected() const;
};

}  // namespace game
