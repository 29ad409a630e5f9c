#pragma once
// The main menu, on the menu scene's object tagged "MainCamera". This first slice runs the menu's
// start (time scale, first-launch set-up and the gold label, the garage scroll positions) and the
// forest world's first level; the panels, worlds, garage and reward offer come with the front end.
#include <vector>

#include "core/Component.hpp"
#include "core/Registry.hpp"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class MainMenuCanvas : public engine::Behaviour {
    TT_COMPONENT(MainMenuCanvas)
  public:
    // Runs ended since the last interstitial advert / rating prompt; they live for the
    // program run and no scene load resets them.
    static inline int looseCounter = 0;
    static inline int RateUsCounter = 0;
    // Garage scroll position per vehicle index; rebuilt each time the main menu starts.
    static inline std::vector<float> ScrollBarValue;

    void fields(engine::FieldVisitor& v) override;
    void operations(engine::Operations& ops) override;
    void start() override;

    // First-launch initialisation when it is due, then the balance in the gold label.
    void Gold();
    // The first level of the forest world.
    void LoadF0();

    engine::Ref<engine::Text> CurrentGold;
};

}  // namespace game
