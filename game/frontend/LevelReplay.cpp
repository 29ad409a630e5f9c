/*
 * Shows or hides the button once, at start, by asking ReplayList about the parent's name, and
 * hands that same name to the list on a press.
 */
#include "frontend/LevelReplay.hpp"

#include "core/SceneObject.hpp"
#include "frontend/ReplayList.hpp"

namespace game {

namespace {
// Empty for an object without a parent.
std::string levelOf(const engine::SceneObject& o) {
    return o.parent() ? o.parent()->name : std::string();
}
}  // namespace

void LevelReplay::fields(engine::FieldVisitor& v) {
    v("List", List);
}

void LevelReplay::operations(engine::Operations& ops) {
    ops("OpenReplays", [this] { OpenReplays(); });
}

void LevelReplay::start() {
    object().setActive(ReplayList::hasReplays(levelOf(object())));
}

void LevelReplay::OpenReplays() {
    if (List) List->open(levelOf(object()));
}

}  // namespace game
