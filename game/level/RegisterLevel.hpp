#pragma once

namespace game {

// The level rules' behaviour classes, the "run" report section and the headless stop rule.
void registerLevel();

}  // namespace game
