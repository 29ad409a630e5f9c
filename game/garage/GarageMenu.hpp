#pragma once
// What the garage asks of the menu it sits in (the main menu's canvas): to show the gold again
// after a purchase, and whether the hourly reward is on offer. The garage is a layer below the
// menu, so it holds the menu by this rather than by the menu's own class.
#include "core/Component.hpp"

namespace game {

class GarageMenu : public engine::Behaviour {
  public:
    // Shows the stored gold count again.
    virtual void Gold() = 0;
    // Whether the hourly reward can be taken now.
    virtual bool rewardOffered() const = 0;
};

}  // namespace game
