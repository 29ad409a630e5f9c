#pragma once
// The game's part of start-up: its behaviour classes, report sections and developer options.

namespace game {

void registerGame();

}  // namespace game
