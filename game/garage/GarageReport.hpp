#pragma once
// The "garage" section of the --report line, while the garage shows: the three stat bars as drawn
// (mid-ease after an upgrade), the play control ("play" or "testDrive"), whether the upgrade
// button can be pressed, the cards that show their lock, the card centred in the viewport and the
// scroller's value, and the refusal shown (null for none). null while no garage shows.
#include <nlohmann/json.hpp>

namespace engine {
class Scene;
}

namespace game {

struct GarageReport {
    static nlohmann::json describe(engine::Scene* scene);
    static void addToReport();
};

}  // namespace game
