#pragma once
// The main menu.
#include <vector>

#include "core/Component.hpp"
#include "core/Registry.hpp"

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
};

}  // namespace game
