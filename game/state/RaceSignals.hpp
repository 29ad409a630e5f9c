#pragma once
// The run state every script shares, in one place for the --report line and for tests that need
// a clean program-start state.
#include <nlohmann/json.hpp>

namespace game {

// Every class-wide value under its written name ("lose.Lose").
nlohmann::json raceSignalsJson();
// Back to program start: false, 0, 0.0, empty.
void resetRaceSignals();

}  // namespace game
