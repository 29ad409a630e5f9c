#include "GameModule.hpp"

#include "core/Report.hpp"
#include "state/RaceSignals.hpp"

namespace game {

void registerGame() {
    engine::Report::add("signals", [] { return raceSignalsJson(); });
}

}  // namespace game
