#pragma once

namespace game {

// The pedals, the level camera and the advertising script.
void registerControls();

}  // namespace game
