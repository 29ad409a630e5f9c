/*
 * Adds to the base menu's start and update, copying the shared mute flags after the base has run
 * and showing the lose panel on a loss.
 */
#include "level/DemoGameCanvas.hpp"

#include "core/SceneObject.hpp"
#include "level/lose.hpp"

namespace game {

void DemoGameCanvas::fields(engine::FieldVisitor& v) {
    InLevelMenu::fields(v);
    v("LosePanel", LosePanel);
}

void DemoGameCanvas::start() {
    InLevelMenu::start();
    if (LosePanel) LosePanel->setActive(false);
}

void DemoGameCanvas::update() {
    InLevelMenu::update();
    Mute_SE = GameCanvas::Mute_SE;
    Mute_Music = GameCanvas::Mute_Music;
    // Once shown, the panel is not hidden again here until the next start.
    if (LosePanel && lose::Lose) LosePanel->setActive(true);
}

}  // namespace game
