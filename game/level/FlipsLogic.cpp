/*
 * Rewrites both labels from the shared flip counts at each physics step. The counts are static and
 * outlast the display, so start clears them.
 */
#include "level/FlipsLogic.hpp"

#include <string>

#include "ui/Text.hpp"

namespace game {

void FlipsLogic::fields(engine::FieldVisitor& v) {
    v("FrontFlipText", FrontFlipText);
    v("BackFlipesText", BackFlipesText);
}

void FlipsLogic::start() {
    ForntFlipsCount = 0;
    BackFlipsCount = 0;
}

void FlipsLogic::fixedUpdate() {
    if (FrontFlipText) FrontFlipText->text = std::to_string(ForntFlipsCount);
    if (BackFlipesText) BackFlipesText->text = std::to_string(BackFlipsCount);
}

}  // namespace game
