#pragma once
// A headless engine with every module installed and the game's content, running the pedal rig
// fixture (a vehicle body and the real pedals template on a canvas), one physics step per frame.
#include <memory>
#include <string>

#include "GameModule.hpp"
#include "app/Application.hpp"
#include "core/Content.hpp"
#include "core/Engine.hpp"
#include "core/Scene.hpp"
#include "core/Time.hpp"
#include "game/app/GameProcess.hpp"
#include "platform/Ads.hpp"
#include "platform/Store.hpp"
#include "render/Screen.hpp"
#include "state/RaceSignals.hpp"
#include "ui/UIInputSystem.hpp"
#include "ui/UILayout.hpp"

namespace controlstest {

class Harness {
  public:
    static constexpr float Step = 0.02f;

    Harness() : content_(engine::Content::defaultRoot()), engine_(content_) {
        static bool registered = false;
        if (!registered) {
            game::registerGame();
            registered = true;
        }
        engine::Time::reset();
        engine::ads::AdService::instance().reset();
        game::resetRaceSignals();
        store_ = engine::Store::open(dir_.str());
        engine::Store::setCurrent(store_.get());
        engine::Content::setCurrent(&content_);
        engine::AppOptions options;
        options.headless = true;
        engine::installModules(engine_, options);
        content_.addScene("PedalRig", std::string(TT_FIXTURES_DIR) + "/controls/PedalRig.json");
    }
    ~Harness() { engine::Store::setCurrent(nullptr); }

    // Loads the rig and runs its first frame, so every pedal has started.
    bool loadRig() {
        if (!engine_.loadSceneNow("PedalRig")) return false;
        frame();
        return true;
    }
    void frame(float dt = Step) { engine_.frame(dt); }
    void frames(int n, float dt = Step) {
        for (int i = 0; i < n; ++i) frame(dt);
    }

    engine::Engine& engine() { return engine_; }
    engine::Scene& scene() { return *engine_.scene(); }
    engine::Store& store() { return *store_; }
    engine::UIInputSystem& input() { return *engine::UIInputSystem::current(); }
    engine::SceneObject* find(const std::string& path) { return scene().find(path); }
    template <class T>
    T* pedal(const std::string& path) {
        engine::SceneObject* o = find("GameCanvas/Pedals/" + path);
        return o ? o->get<T>() : nullptr;
    }
    // The centre of a UI element on the screen, where a finger would land.
    engine::Vec2 centreOf(const std::string& path) {
        auto& layout = scene().service<engine::UILayout>();
        layout.compute(engine::Screen::width, engine::Screen::height);
        const engine::UINode* n = layout.node(find(path));
        return n ? n->screenCenter() : engine::Vec2{-1, -1};
    }

  private:
    gametest::TempDir dir_;
    std::unique_ptr<engine::Store> store_;
    engine::Content content_;
    engine::Engine engine_;
};

}  // namespace controlstest
