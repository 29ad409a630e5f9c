/*
 * Makes the front end's behaviour classes known to the registry, adds its "levels" report section
 * and ends with the store and click options. The section's callback looks up the engine and scene
 * each time it runs, so it describes the scene current at that moment.
 */
#include "frontend/RegisterFrontend.hpp"

#include "core/Engine.hpp"
#include "core/Registry.hpp"
#include "core/Report.hpp"
#include "frontend/FrontendOptions.hpp"
#include "frontend/LevelMedal.hpp"
#include "frontend/LevelReplay.hpp"
#include "frontend/ReplayList.hpp"
#include "frontend/LevelsButtons.hpp"
#include "frontend/MainMenuCanvas.hpp"
#include "frontend/SettingsPanel.hpp"
#include "frontend/Statistics.hpp"

namespace game {

void registerFrontend() {
    auto& r = engine::Registry::instance();
    r.add<MainMenuCanvas>();
    r.add<LevelsButtons>();
    r.add<Statistics>();
    r.add<SettingsPanel>();
    r.add<LevelMedal>();
    r.add<LevelReplay>();
    r.add<ReplayList>();
    // Medals go only to levels that describe() already listed: indexing the JSON with an unlisted
    // name would create a new entry holding nothing but a medal.
    engine::Report::add("levels", [] {
        engine::Engine* e = engine::Engine::current();
        nlohmann::json levels = LevelsButtons::describe(e ? e->scene() : nullptr);
        // Each button's medal as the player sees it: "gold", "silver", "bronze" or "none".
        if (e && e->scene())
            for (engine::Component* c : e->scene()->liveComponents())
                if (auto* medal = dynamic_cast<LevelMedal*>(c);
                    medal && levels.contains(medal->level()))
                    levels[medal->level()]["medal"] = LevelMedal::name(medal->kind());
        return levels;
    });
    addStoreOption();
    addClickOption();
}

}  // namespace game
