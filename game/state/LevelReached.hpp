#pragma once
// A world's level-reached value as the game uses it: the highest open level index of that world,
// kept to 0 .. the world's last level when read. A save edited by hand (or by another program) can
// hold any int there; 30,000,000 once showed as "-143885248%" in the world's completion.

namespace engine {
class Store;
}

namespace game {

// The last level index of a world by its letter: 9 for the forest (F), 8 for the cave, ice and
// desert (C, I, D); -1 for any other letter.
int lastLevel(char world);

// The stored level-reached value of `world`, within 0..lastLevel(world); 0 for an unknown world.
int levelReached(engine::Store& store, char world);

}  // namespace game
