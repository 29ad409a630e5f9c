#pragma once
// The garage panel: picks the vehicle ("vehicle" in the store), hops the tapped display vehicle,
// shows the three stat bars, the play control (play or test drive) and the upgrade button.
// Scene fields: "SelectMotoBar", "MotoSelected_SE_AS", "EngineStart", "TopSpeedBar",
// "StabilityBar", "SuspensionBar", "RB" (ten display-vehicle bodies, each a direct child of its
// card), "UpgradeButton", "PlayButton_Status" ([test drive, play]), "A_sources" (ten engine
// sounds), "i" (= 0), "Cd" (ten hop cooldowns, = zeros), "Upg_panel", "Ps" (ten exhausts). Every
// list holds ten entries in vehicle index order.
#include <array>
#include <vector>

#include "core/Component.hpp"
#include "core/Registry.hpp"
#include "garage/BarEase.hpp"
#include "garage/SelectorFamily.hpp"
#include "state/RaceSignals.hpp"

namespace engine {
class AudioSource;
class Button;
class Image;
class ParticleEffect;
class RigidBody;
class ScrollBar;
class SceneObject;
}  // namespace engine

namespace game {

class MotoSelect : public engine::Behaviour {
    TT_COMPONENT(MotoSelect)
  public:
    // The garage's exhausts, published at the garage's start for the upgrade panel, which stops a
    // card's exhaust while the panel is open under it.
    static inline std::vector<engine::Ref<engine::ParticleEffect>>& Ps_static =
        signals::MotoSelect.Ps_static;

    void fields(engine::FieldVisitor& v) override;
    void operations(engine::Operations& ops) override;
    void start() override;
    void update() override;
    void onDestroy() override;

    // Puts the garage into the state of the stored selection and every card into the state of
    // its stored code; the main menu calls it each time it shows the garage.
    void SetGarage();
    // The three stat bars of the stored selection, at once.
    void CheckBars();
    // The same, eased from where the bars are: an upgrade was bought.
    void EaseBars();
    // Taps on the ten cards.
    void select(int index);

    // Element 1 of the play status pair (play) while the vehicle is bought, element 0 (test drive)
    // while it is locked; the upgrade button follows.
    static void showPlayStatus(const std::vector<engine::ObjectRef>& pair,
                               const engine::Ref<engine::Button>& upgradeButton, bool bought);

    engine::Ref<engine::ScrollBar> SelectMotoBar;
    engine::Ref<engine::AudioSource> MotoSelected_SE_AS;
    engine::Ref<engine::AudioSource> EngineStart;
    engine::Ref<engine::Image> TopSpeedBar;
    engine::Ref<engine::Image> StabilityBar;
    engine::Ref<engine::Image> SuspensionBar;
    std::vector<engine::Ref<engine::RigidBody>> RB;
    engine::Ref<engine::Button> UpgradeButton;
    std::vector<engine::ObjectRef> PlayButton_Status;
    std::vector<engine::Ref<engine::AudioSource>> A_sources;
    int i = 0;  // 1: the next hop goes straight up; shared by all ten vehicles
    std::vector<float> Cd;
    engine::ObjectRef Upg_panel;
    std::vector<engine::Ref<engine::ParticleEffect>> Ps;

  private:
    std::array<garage::BarEase, 3> bars_;  // top speed, stability, suspension

    void setBars(bool ease);
    void stepBars();
    void refreshCards();
    void rewardTrucktor();
    void hop(int index);
    void switchVehicle(int index, const garage::Selector& selector);
    void closeUpgradePanel(int index);
    void showExhaust(int index, bool exhaust);
    engine::SceneObject* card(int index) const;
    void checkLists() const;
};

}  // namespace game
