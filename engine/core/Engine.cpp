/*
 * Runs the game frame by frame and swaps scenes. frame() sets the shared Time values, runs as many
 * fixed steps as the elapsed time allows, then the scene's updates and timers, and draws last.
 * Scene loads asked for by scripts wait in pendingScene_ until the frame is over, while
 * loadSceneNow() swaps on the spot. Systems are called at fixed points of the frame, in the order
 * they were added.
 */
#include "core/Engine.hpp"

#include <algorithm>

#include "core/ContentError.hpp"
#include "core/Excerpt.hpp"
#include "core/Log.hpp"
#include "core/SceneLoader.hpp"
#include "core/Time.hpp"

namespace engine {

namespace {
Engine* currentEngine = nullptr;
// A slow frame runs at most this many physics steps; the rest of the time is dropped so that one
// stall cannot snowball into ever longer frames.
constexpr int MaxStepsPerFrame = 8;
}  // namespace

Engine::Engine(Content& content) : content_(content) {
    currentEngine = this;
    Content::setCurrent(&content);
}

Engine::~Engine() {
    // Systems hear of the unloading while the scene still exists. The explicit reset also matters:
    // members are destroyed in reverse order, which would take systems_ before scene_.
    if (scene_) {
        for (auto& s : systems_) s->sceneUnloading(*scene_);
        scene_.reset();
    }
    // An engine created later has taken this place and keeps it.
    if (currentEngine == this) currentEngine = nullptr;
    // A later scene (a test's, a tool's) must not reach a content folder that is gone.
    if (Content::current() == &content_) Content::setCurrent(nullptr);
}

Engine* Engine::current() {
    return currentEngine;
}

void Engine::addSystem(std::unique_ptr<System> system) {
    systems_.push_back(std::move(system));
}

const std::string& Engine::activeSceneName() const {
    static const std::string none;
    return scene_ ? scene_->name() : none;
}

bool Engine::loadScene(const std::string& name) {
    if (!content_.isKnownScene(name)) {
        log("refused to load scene '" + excerpt(name) + "': not in the scene catalogue");
        return false;
    }
    // True means accepted, not loaded: the file is read at the swap and can still fail there. A
    // second call before then replaces the first.
    pendingScene_ = name;
    return true;
}

bool Engine::loadSceneNow(const std::string& name) {
    if (!content_.isKnownScene(name)) {
        log("refused to load scene '" + excerpt(name) + "': not in the scene catalogue");
        return false;
    }
    // Frees the running scene at once, so code belonging to that scene should use loadScene()
    // instead.
    return swapScene(name);
}

bool Engine::swapScene(const std::string& name) {
    // The new scene is built before the old one goes, so that a broken file leaves the game where
    // it was.
    auto next = std::make_unique<Scene>(name, &content_);
    double oldLevelTime = Time::timeSinceLevelLoad;
    // The new scene is built with its level clock at zero; a failed build puts the old scene's
    // time back.
    Time::timeSinceLevelLoad = 0;
    try {
        SceneLoader::buildScene(*next, content_.sceneJson(name), content_.sceneFile(name));
    } catch (const ContentError& e) {
        log(std::string("cannot load scene '") + excerpt(name) + "': " + e.what());
        Time::timeSinceLevelLoad = oldLevelTime;
        return false;
    }
    if (scene_) {
        for (auto& s : systems_) s->sceneUnloading(*scene_);
        scene_.reset();
    }
    scene_ = std::move(next);
    // Time left over from the old scene must not give the new one a step or a partly blended first
    // drawing.
    accumulator_ = 0;
    Time::stepFraction = 0;
    for (auto& s : systems_) s->sceneLoaded(*scene_);
    for (auto& hook : loadedHooks_) hook(*scene_);
    return true;
}

void Engine::runFixedSteps() {
    const double step = Time::fixedDeltaTime;
    // With a step of 0.02 s and a time scale of 1, a frame of 0.05 s runs two steps and keeps
    // 0.01, a stepFraction of 0.5.
    accumulator_ += static_cast<double>(Time::unscaledDeltaTime) * Time::timeScale;
    int steps = 0;
    // The small tolerance keeps a frame of exactly one step from sometimes running none or two.
    while (accumulator_ + 1e-7 >= step && steps < MaxStepsPerFrame) {
        accumulator_ -= step;
        ++steps;
        Time::inFixedStep = true;
        // Code run inside the step reads the step's length as deltaTime; frame() sets the frame's
        // own value again afterwards.
        Time::deltaTime = Time::fixedDeltaTime;
        // Comes before stepBegins(), so a placement made in a start counts as outside the step and
        // shows at once.
        scene_->runStarts();
        scene_->drawnPoses().stepBegins();
        scene_->fixedUpdate();
        for (auto& s : systems_) s->physicsStep(*scene_, Time::fixedDeltaTime);
        scene_->drawnPoses().stepEnded();
        Time::inFixedStep = false;
    }
    // At most one step is carried over: a 0.5 s frame runs 8 steps of 0.02, and the 0.34 left is
    // cut to 0.02.
    if (steps == MaxStepsPerFrame) accumulator_ = std::min(accumulator_, step);
    // The tolerance can let a step run slightly early, leaving a tiny negative rest.
    if (accumulator_ < 0) accumulator_ = 0;
    Time::stepFraction = static_cast<float>(std::min(1.0, accumulator_ / step));
}

void Engine::draw() {
    DrawnPoses& drawn = scene_->drawnPoses();
    drawn.apply(Time::stepFraction);
    // The step poses come back even when a drawing throws.
    struct Restore {
        DrawnPoses& drawn;
        ~Restore() { drawn.restore(); }
    } restore{drawn};
    // Runs before any rendering, so that parts following a drawn part are already in place.
    drawn.runWhileDrawn();
    for (auto& s : systems_) s->render(*scene_);
}

void Engine::frame(float realDelta) {
    if (!scene_) {
        if (!pendingScene_.empty()) swapScene(std::exchange(pendingScene_, {}));
        return;
    }
    Time::unscaledDeltaTime = realDelta;
    // Leaves before the clocks, steps, updates and scene swap, so a pending load waits until the
    // standstill ends.
    if (standStill_ && standStill_()) {
        for (auto& s : systems_) s->beginFrame(*scene_);
        for (auto& s : systems_) s->endFrame(*scene_);
        draw();
        return;
    }
    Time::deltaTime = realDelta * Time::timeScale;
    // Moves a fifth of the way to each new value: from 0.010 with a frame of 0.020 it becomes
    // 0.012. The first frame has no past to smooth with.
    Time::smoothDeltaTime =
        Time::frameCount == 0
            ? Time::deltaTime
            : Time::smoothDeltaTime + (Time::deltaTime - Time::smoothDeltaTime) * 0.2f;
    Time::time += Time::deltaTime;
    Time::timeSinceLevelLoad += Time::deltaTime;

    for (auto& s : systems_) s->beginFrame(*scene_);
    scene_->runStarts();
    runFixedSteps();
    Time::deltaTime = realDelta * Time::timeScale;
    scene_->update();
    scene_->lateUpdate();
    scene_->tickTimers();
    for (auto& s : systems_) s->endFrame(*scene_);
    // Before drawing, so that objects destroyed in this frame are not drawn once more.
    scene_->flushDestroyed();
    draw();
    ++Time::frameCount;
    // The name is emptied before the swap, so a scene that fails to load is not tried again every
    // frame, and a load requested by a hook during the swap is kept.
    if (!pendingScene_.empty()) swapScene(std::exchange(pendingScene_, {}));
}

void Engine::focusChanged(bool focused) {
    if (!scene_) return;
    scene_->focusChanged(focused);
    for (auto& s : systems_) s->focusChanged(*scene_, focused);
}

void Engine::requestQuit() {
    if (quit_) return;
    // Set before the scripts are told, so a handler that asks to quit again returns at once
    // instead of recursing.
    quit_ = true;
    focusChanged(false);
}

}  // namespace engine
