#pragma once
// The replays of one level, opened from a level button's replay button (LevelReplay): watch the
// player's own best in the chosen vehicle, watch the friend's imported run, or remove that run.
// One list per menu canvas, shown over the world panels; its buttons show only for the runs the
// store holds.
#include <string>

#include "core/Component.hpp"
#include "core/Registry.hpp"

namespace engine {
class Text;
}

namespace game {

class ReplayList : public engine::Behaviour {
    TT_COMPONENT(ReplayList)
  public:
    void fields(engine::FieldVisitor& v) override;
    void operations(engine::Operations& ops) override;
    // Shows the list for `level` ("F3").
    void open(const std::string& level);

    // Button actions.
    void ReplayBest();
    void ReplayFriend();
    void RemoveFriendRun();
    void CloseReplays();

    // Whether the chosen vehicle has a best or a friend's run of `level` to watch.
    static bool hasReplays(const std::string& level);

    engine::Ref<engine::Text> Title;  // "F3": the level's name as its button shows it
    engine::ObjectRef BestButton;
    engine::ObjectRef FriendButton;
    engine::ObjectRef RemoveButton;
    std::string TitleText = "REPLAYS: LEVEL";

  private:
    void refresh();
    void click();

    std::string level_;
};

}  // namespace game
