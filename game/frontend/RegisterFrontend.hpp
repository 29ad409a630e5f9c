#pragma once

namespace game {

// The front end's behaviour classes.
void registerFrontend();

}  // namespace game
