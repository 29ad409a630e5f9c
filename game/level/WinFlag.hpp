#pragma once
// The finish flag: clock, finish trigger, payout and the end-of-run panel.
#include "core/Component.hpp"
#include "core/Registry.hpp"

namespace game {

class WinFlag : public engine::Behaviour {
    TT_COMPONENT(WinFlag)
public:
    // The run is won. Cleared at the flag's start and in the frame it first handles a loss.
    static inline bool WIN = false;
    // Gold picked up in this run (coins, flips). Cleared at the flag's start.
    static inline int GoldCollected = 0;
};

}  // namespace game
