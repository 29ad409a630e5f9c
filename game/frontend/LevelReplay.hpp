#pragma once
// The replay button on a level button (its child, so the level is the parent's name): shown while
// the chosen vehicle has a best or a friend's run of that level, and opens the level's list of
// replays (ReplayList).
#include "core/Component.hpp"
#include "core/Registry.hpp"

namespace game {

class ReplayList;

class LevelReplay : public engine::Behaviour {
    TT_COMPONENT(LevelReplay)
  public:
    void fields(engine::FieldVisitor& v) override;
    void operations(engine::Operations& ops) override;
    void start() override;

    // Button action.
    void OpenReplays();

    engine::Ref<ReplayList> List;  // the menu's list of a level's replays
};

}  // namespace game
