#pragma once
// The second ghost: a run imported from a friend's run file for this level and vehicle, raced
// beside the ghost of the player's own best, in a tint of its own and with its own time
// difference under the clock ("vs. friend -1.3"), until removed from the pause panel. Sits on the
// level's game canvas next to GhostRun, whose drive time it keeps step with and whose pause toggle
// hides it too.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Component.hpp"
#include "core/Registry.hpp"
#include "level/GhostCar.hpp"
#include "state/BestRuns.hpp"

namespace engine {
class Text;
}

namespace game {

class FriendGhost : public engine::Behaviour {
    TT_COMPONENT(FriendGhost)
  public:
    void fields(engine::FieldVisitor& v) override;
    void operations(engine::Operations& ops) override;
    void start() override;
    void update() override;

    // Button action of the pause panel: forgets the friend's run of this level and vehicle.
    void RemoveFriend();

    // The report's "importedGhost": {"time": s, "samples": N} of the current level and vehicle,
    // null without one (or outside a level).
    static nlohmann::json describe();

    bool racing() const { return run_.has_value(); }
    const GhostCar& car() const { return car_; }

    engine::Ref<engine::Text> FriendDiff;  // under the ghost's own difference
    engine::ObjectRef RemoveButton;        // on the pause panel, shown while there is a friend
    std::string Label = "vs. friend";
    engine::Color FriendTint{1.0f, 0.85f, 0.55f, 0.45f};
    engine::Color AheadColor{0.55f, 1.0f, 0.5f, 1.0f};
    engine::Color BehindColor{1.0f, 0.55f, 0.5f, 1.0f};
    int GhostOrder = -60;

  private:
    void begin();
    void showDifference(bool shown);

    std::optional<BestRun> run_;
    GhostCar car_;
    int shownTenths_ = -1000000;
    bool begun_ = false;
};

}  // namespace game
