#include "frontend/RegisterFrontend.hpp"

#include "core/Engine.hpp"
#include "core/Registry.hpp"
#include "core/Report.hpp"
#include "frontend/FrontendOptions.hpp"
#include "frontend/LevelsButtons.hpp"
#include "frontend/MainMenuCanvas.hpp"
#include "frontend/Statistics.hpp"
#include "garage/MotoSelect.hpp"
#include "level/LearnToPlay_Lesson.hpp"

namespace game {

void registerFrontend() {
    auto& r = engine::Registry::instance();
    r.add<MainMenuCanvas>();
    r.add<LevelsButtons>();
    r.add<Statistics>();
    r.add<MotoSelect>();
    r.add<LearnToPlay_Lesson>();
    engine::Report::add("levels", [] {
        engine::Engine* e = engine::Engine::current();
        return LevelsButtons::describe(e ? e->scene() : nullptr);
    });
    addStoreOption();
    addClickOption();
}

}  // namespace game
