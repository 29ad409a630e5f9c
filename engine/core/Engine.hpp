#pragma once
// The frame loop and scene management. One Engine per program run; scripts reach it through
// Engine::current() for the active scene's name and scene loads.
#include <memory>
#include <string>
#include <vector>

#include "core/Content.hpp"
#include "core/Scene.hpp"
#include "core/System.hpp"

namespace engine {

class Engine {
  public:
    explicit Engine(Content& content);
    ~Engine();
    static Engine* current();

    void addSystem(std::unique_ptr<System> system);
    template <class T>
    T* findSystem() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // Loads now (before the first frame, or in tests); false and a log line when refused.
    bool loadSceneNow(const std::string& name);
    // Scripts: the old scene is destroyed at the end of this frame and the new one takes its place.
    // A name outside the catalogue is refused with a log line and never becomes a path.
    bool loadScene(const std::string& name);
    Scene* scene() const { return scene_.get(); }
    const std::string& activeSceneName() const;

    // One frame of `realDelta` seconds: hooks, fixed steps, timers, destruction, drawing.
    void frame(float realDelta);
    void focusChanged(bool focused);
    // Ends the loop after this frame. Leaving is the app's last focus loss, heard first, so what
    // scripts keep for one (the play statistics) is saved however the app is closed.
    void requestQuit();
    bool quitRequested() const { return quit_; }
    // While this says so (a full-screen advert covers the app) frames only take input and draw.
    void setStandStill(std::function<bool()> check) { standStill_ = std::move(check); }
    // Called after every scene load (the store checkpoints there).
    void onSceneLoaded(std::function<void(Scene&)> fn) { loadedHooks_.push_back(std::move(fn)); }

  private:
    bool swapScene(const std::string& name);
    void runFixedSteps();
    // Drawing, with what moves in fixed steps at its drawn pose (see DrawnPoses).
    void draw();

    Content& content_;
    std::unique_ptr<Scene> scene_;
    std::vector<std::unique_ptr<System>> systems_;
    std::vector<std::function<void(Scene&)>> loadedHooks_;
    std::function<bool()> standStill_;
    std::string pendingScene_;
    double accumulator_ = 0;
    bool quit_ = false;
};

}  // namespace engine
