#pragma once

namespace game {

// Fluids, particles driven by the vehicle, the backdrop and the sound-effect helper; and the
// report's "events" section.
void registerWorld();

}  // namespace game
