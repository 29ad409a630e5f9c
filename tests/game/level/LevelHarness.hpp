#pragma once
// Runs level scenes in-process and headless, through the real scene files, physics and scripts,
// one physics step per frame, with a fresh store and fresh run-state values.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "GameModule.hpp"
#include "app/Application.hpp"
#include "audio/Audio.hpp"
#include "core/Content.hpp"
#include "core/Engine.hpp"
#include "core/Scene.hpp"
#include "core/SceneObject.hpp"
#include "core/Time.hpp"
#include "game/app/GameProcess.hpp"
#include "platform/Ads.hpp"
#include "platform/Store.hpp"
#include "state/RaceSignals.hpp"
#include "vehicle/GasOnTouch.hpp"
#include "vehicle/reverseTouch.hpp"

namespace leveltest {

inline std::string fixtureScene(const std::string& file) {
    return std::string(TT_FIXTURES_DIR) + "/level/" + file;
}

class LevelHarness {
  public:
    static constexpr float Step = 0.02f;

    // `contentRoot`: the game's content, or a changed copy of it.
    explicit LevelHarness(const std::string& contentRoot = engine::Content::defaultRoot())
        : content_(contentRoot), engine_(content_) {
        static bool registered = false;
        if (!registered) {
            game::registerGame();
            registered = true;
        }
        engine::Time::reset();
        engine::Audio::setPaused(false);
        engine::ads::AdService::instance().reset();
        game::resetRaceSignals();
        store_ = engine::Store::open(dir_.str());
        engine::Store::setCurrent(store_.get());
        engine::AppOptions options;
        options.headless = true;
        engine::installModules(engine_, options);
    }
    ~LevelHarness() {
        engine::Store::setCurrent(nullptr);
        engine::Time::timeScale = 1;
        engine::Audio::setPaused(false);
    }

    engine::Engine& engine() { return engine_; }
    engine::Scene& scene() { return *engine_.scene(); }
    engine::Store& store() { return *store_; }
    engine::Content& content() { return content_; }

    // A fixture scene from tests/fixtures/level, loadable like any level.
    void addFixture(const std::string& name, const std::string& file) {
        content_.addScene(name, fixtureScene(file));
    }
    bool load(const std::string& name) { return engine_.loadSceneNow(name); }
    // Adds the fixture under `name` and loads it.
    bool loadFixture(const std::string& file, const std::string& name = "F1") {
        addFixture(name, file);
        return load(name);
    }

    // Pedals held through the run; the pedal scripts clear them at their start, so they are set
    // again before every frame.
    bool gas = false;
    bool reverse = false;
    // A display's frame time (1 / 60 s) draws between physics steps.
    float frameTime = Step;

    void frame() {
        game::GasOnTouch::GasOn = gas;
        game::reverseTouch::Reverse = reverse;
        engine_.frame(frameTime);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Frames until `done` holds; false when it did not within `maxFrames`.
    bool runUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    engine::SceneObject* find(const std::string& path) { return scene().find(path); }
    engine::SceneObject* tagged(const std::string& tag) { return scene().findWithTag(tag); }

  private:
    gametest::TempDir dir_;
    std::unique_ptr<engine::Store> store_;
    engine::Content content_;
    engine::Engine engine_;
};

}  // namespace leveltest
