#if __has_include("audio/AudioSource.hpp")  // until the sound module lands
#include "level/GameCanvas.hpp"

namespace game {

void GameCanvas::start() {
    InLevelMenu::start();
    setAudioPaused(false);
}

}  // namespace game
#endif
