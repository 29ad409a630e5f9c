/*
 * Lifts any audio pause once the base menu has started.
 */
#include "level/GameCanvas.hpp"

namespace game {

void GameCanvas::start() {
    InLevelMenu::start();
    setAudioPaused(false);
}

}  // namespace game
