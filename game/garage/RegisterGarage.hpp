#pragma once

namespace game {

// The garage's behaviour classes.
void registerGarage();

}  // namespace game
