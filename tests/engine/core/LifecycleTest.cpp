#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "core/Content.hpp"
#include "core/Engine.hpp"
#include "core/Scene.hpp"
#include "core/SceneObject.hpp"
#include "core/Time.hpp"
#include "engine/core/Recorder.hpp"

using namespace engine;
using enginetest::Recorder;

namespace {

// Stands in for the physics module: notes where in the frame its step runs.
class StepRecorder : public System {
  public:
    void physicsStep(Scene&, float dt) override { Recorder::journal.push_back("physics"); }
    void render(Scene&) override { Recorder::journal.push_back("render"); }
};

class LifecycleTest : public ::testing::Test {
  protected:
    // The recorder type is registered before the load, whose scene uses it. The journal is cleared
    // before the load too, so the awake entries made by the load stay in it; a test that does not
    // want them takes the journal first.
    void SetUp() override {
        enginetest::registerRecorder();
        Recorder::journal.clear();
        Time::reset();
        engine.addSystem(std::make_unique<StepRecorder>());
        ASSERT_TRUE(engine.loadSceneNow("Lifecycle"));
    }
    std::vector<std::string> takeJournal() { return std::exchange(Recorder::journal, {}); }

    Content content{std::string(TT_FIXTURES_DIR) + "/content"};
    Engine engine{content};
};

TEST_F(LifecycleTest, HooksRunInFrameOrder) {
    // Creation hooks in file order, after every object exists.
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"A.awake", "B.awake", "C.awake"}));
    Recorder* b = engine.scene()->find("B")->get<Recorder>();
    // Even with no delay the timer waits for the frame, where it fires after C.late and before
    // C.destroy.
    b->invoke("Tick", 0);
    // C is only marked here: it still gets its start, fixed, update and late hooks in the coming
    // frame and goes just before render.
    engine.scene()->destroy(engine.scene()->find("B/C"));
    engine.frame(0.02f);  // exactly one fixed step
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"A.start", "B.start", "C.start", "A.fixed",
                                                       "B.fixed", "C.fixed", "physics", "A.update",
                                                       "B.update", "C.update", "A.late", "B.late",
                                                       "C.late", "B.tick", "C.destroy", "render"}));
    EXPECT_EQ(engine.scene()->find("B/C"), nullptr);
    EXPECT_EQ(engine.scene()->find("B")->childCount(), 0u);
}

// A scene calls only the per-frame hooks a class declares (or a class between it and Component
// does): one that declares its own over a base that has none still gets them, and the hooked
// ones run in creation order with those that have none in between.
struct UpdatesOnly : Behaviour {
    TT_COMPONENT(UpdatesOnly)
    void update() override { Recorder::journal.push_back(label + ".update"); }
    std::string label;
};
struct AlsoLate : UpdatesOnly {
    TT_COMPONENT(AlsoLate)
    void lateUpdate() override { Recorder::journal.push_back(label + ".late"); }
};
struct NoFrameHooks : Behaviour {
    TT_COMPONENT(NoFrameHooks)
};
static_assert(frameHooksOf<NoFrameHooks>() == 0);
static_assert(frameHooksOf<UpdatesOnly>() == Component::UpdateHook);
static_assert(frameHooksOf<AlsoLate>() == (Component::UpdateHook | Component::LateUpdateHook));
static_assert(frameHooksOf<Recorder>() == Component::AllFrameHooks);

TEST_F(LifecycleTest, OnlyTheHooksAClassDeclaresAreCalledInCreationOrder) {
    Scene& scene = *engine.scene();
    auto* first = scene.createObject("First")->add<AlsoLate>();
    first->label = "first";
    scene.createObject("Between")->add<NoFrameHooks>();
    auto* second = scene.createObject("Second")->add<UpdatesOnly>();
    second->label = "second";
    SceneObject* off = scene.createObject("Off");
    off->add<AlsoLate>()->label = "off";
    off->setActive(false);
    // The first frame also holds the start hooks; it is thrown away so that the second shows the
    // steady order.
    engine.frame(0.02f);
    takeJournal();
    engine.frame(0.02f);
    EXPECT_EQ(takeJournal(),
              (std::vector<std::string>{"A.fixed", "B.fixed", "C.fixed", "physics", "A.update",
                                        "B.update", "C.update", "first.update", "second.update",
                                        "A.late", "B.late", "C.late", "first.late", "render"}));
    // Switched on later, and destroyed: in and out of the lists in its place.
    off->setActive(true);
    // C is a child of B and goes with it, so neither appears below. The next frame still holds
    // their last hooks and is dropped.
    scene.destroy(scene.find("B"));
    engine.frame(0.02f);
    takeJournal();
    engine.frame(0.02f);
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{
                                 "A.fixed", "physics", "A.update", "first.update", "second.update",
                                 "off.update", "A.late", "first.late", "off.late", "render"}));
}

// Does what a test gives it in its update, once.
struct Switcher : Behaviour {
    TT_COMPONENT(Switcher)
    void update() override {
        Recorder::journal.push_back("switch");
        // Emptied before the call, so the action runs in one pass and the frame after it only
        // journals "switch".
        if (auto act = std::exchange(next, {})) act();
    }
    std::function<void()> next;
};

TEST_F(LifecycleTest, WhatAnUpdateSwitchesOnOffMakesOrDestroysCountsFromTheSamePass) {
    Scene& scene = *engine.scene();
    for (const char* name : {"A", "B"}) scene.destroy(scene.find(name));  // only the new ones
    // Made before x, y and z, so its update runs first and what it changes is still ahead in the
    // same pass.
    auto* switcher = scene.createObject("S")->add<Switcher>();
    std::map<std::string, UpdatesOnly*> parts;
    for (const char* name : {"x", "y", "z"}) {
        parts[name] = scene.createObject(name)->add<UpdatesOnly>();
        parts[name]->label = name;
    }
    engine.frame(0.02f);  // all started
    parts["y"]->setEnabled(false);
    engine.frame(0.02f);
    takeJournal();
    using Journal = std::vector<std::string>;
    struct Case {
        const char* what;
        std::function<void()> act;
        Journal pass, next;
    };
    // The cases build on each other, so their order matters. Starting from x and z on, they leave
    // y z, then x y, then x alone, then x n, then x z n. In the last one z takes its old place
    // ahead of n, although n was made while z was off.
    const Case cases[] = {
        {"one after it disabled, one after it enabled",
         [&] { parts["x"]->setEnabled(false), parts["y"]->setEnabled(true); },
         {"switch", "y.update", "z.update"},
         {"switch", "y.update", "z.update"}},
        {"one switched back on, one's object switched off",
         [&] { parts["x"]->setEnabled(true), parts["z"]->object().setActive(false); },
         {"switch", "x.update", "y.update"},
         {"switch", "x.update", "y.update"}},
        {"one destroyed: it goes at the end of the frame",
         [&] { scene.destroy(&parts["y"]->object()); },
         {"switch", "x.update", "y.update"},
         {"switch", "x.update"}},
        {"one made: it starts on the next frame",
         [&] { scene.createObject("n")->add<UpdatesOnly>()->label = "n"; },
         {"switch", "x.update"},
         {"switch", "x.update", "n.update"}},
        {"a switched-off object back on",
         [&] { parts["z"]->object().setActive(true); },
         {"switch", "x.update", "z.update", "n.update"},
         {"switch", "x.update", "z.update", "n.update"}},
    };
    auto updates = [&] {
        Journal j = takeJournal(), out;
        for (auto& e : j)
            if (e == "switch" || e.find(".update") != std::string::npos) out.push_back(e);
        return out;
    };
    for (const Case& c : cases) {
        switcher->next = c.act;
        engine.frame(0.02f);
        EXPECT_EQ(updates(), c.pass) << c.what;
        engine.frame(0.02f);
        EXPECT_EQ(updates(), c.next) << c.what << ", the frame after";
    }
}

TEST_F(LifecycleTest, FixedStepsFollowGameTime) {
    takeJournal();
    auto countFixed = [&] {
        auto j = takeJournal();
        return std::count(j.begin(), j.end(), std::string("physics"));
    };
    engine.frame(0.05f);  // two steps, 0.01 s carried over
    EXPECT_EQ(countFixed(), 2);
    engine.frame(0.01f);  // the carried time completes a third
    EXPECT_EQ(countFixed(), 1);
    // One step per frame: an error that built up in the carried time would in the end lose or add
    // a step.
    for (int i = 0; i < 500; ++i) engine.frame(0.02f);  // no drift from rounding
    EXPECT_EQ(countFixed(), 500);
    Time::timeScale = 0;
    engine.frame(0.02f);
    auto j = takeJournal();
    EXPECT_EQ(std::count(j.begin(), j.end(), std::string("physics")), 0);
    EXPECT_NE(std::find(j.begin(), j.end(), "A.update"), j.end());  // frames go on while paused
    EXPECT_NE(std::find(j.begin(), j.end(), "render"), j.end());
}

TEST_F(LifecycleTest, InactiveObjectsWaitForActivation) {
    takeJournal();
    SceneObject* b = engine.scene()->find("B");
    // Switched off before the first frame: B had its awake in the load but not yet its start.
    b->setActive(false);
    // Made under an inactive parent, D gets no awake yet, so its label is set by the time the hook
    // journals it.
    SceneObject* extra = engine.scene()->createObject("D", b);
    auto* r = extra->add<Recorder>();
    r->label = "D";
    engine.frame(0.02f);
    auto j = takeJournal();
    EXPECT_EQ(std::count_if(j.begin(), j.end(), [](auto& s) { return s[0] == 'B' || s[0] == 'D'; }),
              0);
    // D.awake runs inside this call, not in the next frame. B.awake does not come again, since the
    // load already ran it.
    b->setActive(true);
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"D.awake"}));
    engine.frame(0.02f);
    j = takeJournal();
    EXPECT_NE(std::find(j.begin(), j.end(), "B.start"), j.end());
    EXPECT_NE(std::find(j.begin(), j.end(), "D.start"), j.end());
}

TEST_F(LifecycleTest, SceneLoadHappensAtTheEndOfTheFrame) {
    takeJournal();
    ASSERT_TRUE(engine.loadScene("Lifecycle"));
    engine.frame(0.02f);
    auto j = takeJournal();
    // The old scene finishes its frame, is destroyed, then the new one is created.
    auto render = std::find(j.begin(), j.end(), "render");
    auto destroyed = std::find(j.begin(), j.end(), "A.destroy");
    auto created = std::find(j.begin(), j.end(), "A.awake");
    // Must hold first: with A.destroy absent its iterator would be the end, and the comparisons
    // below would pass for entries that are there.
    ASSERT_NE(destroyed, j.end());
    EXPECT_LT(render, destroyed);
    EXPECT_LT(created,
              destroyed);  // built before the old one goes, so a broken file cannot strand us
    EXPECT_DOUBLE_EQ(Time::timeSinceLevelLoad, 0);
}

class TimerTest : public LifecycleTest {
  protected:
    Recorder* a() { return engine.scene()->find("A")->get<Recorder>(); }
    void frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }
};

TEST_F(TimerTest, DelayFiresOnceAfterItsTime) {
    a()->invoke("Tick", 0.1f);
    frames(4);  // 0.08 s
    EXPECT_EQ(a()->ticks, 0);
    EXPECT_TRUE(a()->isInvoking("Tick"));
    // Two more frames bring 0.12 s, past the delay, so the result does not hang on whether five
    // rounded steps reach 0.1.
    frames(2);
    EXPECT_EQ(a()->ticks, 1);
    EXPECT_FALSE(a()->isInvoking("Tick"));
    frames(10);
    EXPECT_EQ(a()->ticks, 1);
}

TEST_F(TimerTest, RepeatRunsAtMostOncePerFrame) {
    a()->invokeRepeating("Tick", 0, 0.001f);  // far shorter than a frame
    frames(5, 0.1f);
    EXPECT_EQ(a()->ticks, 5);
}

TEST_F(TimerTest, RepeatKeepsItsInterval) {
    a()->invokeRepeating("Tick", 0.5f, 0.25f);
    // The third call is due just at the end of the fiftieth frame, so rounding in the summed time
    // must not push it to a later one.
    frames(50);  // 1 s: at 0.5 and 0.75 and 1.0
    EXPECT_EQ(a()->ticks, 3);
}

TEST_F(TimerTest, CancelStopsOnlyTheOwnersTimers) {
    Recorder* b = engine.scene()->find("B")->get<Recorder>();
    // Both timers carry the same method name, so a cancel that went by name alone would stop B's
    // as well.
    a()->invokeRepeating("Tick", 0, 0.02f);
    b->invokeRepeating("Tick", 0, 0.02f);
    frames(3);
    a()->cancelInvoke();
    int aTicks = a()->ticks, bTicks = b->ticks;
    frames(3);
    EXPECT_EQ(a()->ticks, aTicks);
    EXPECT_EQ(b->ticks, bTicks + 3);
}

TEST_F(TimerTest, TimeScaleZeroFreezesTimersAndLevelTime) {
    a()->invoke("Tick", 0.1f);
    frames(2);
    double levelTime = Time::timeSinceLevelLoad;
    Time::timeScale = 0;
    frames(100);
    EXPECT_EQ(a()->ticks, 0);
    EXPECT_DOUBLE_EQ(Time::timeSinceLevelLoad, levelTime);
    Time::timeScale = 1;
    // 0.04 s had passed before the pause; three frames of 0.02 s complete the 0.1 s, and the
    // hundred paused ones count for nothing.
    frames(3);
    EXPECT_EQ(a()->ticks, 1);
}

// A repeat shorter than a frame (the finish's gold count-up) falls behind game time on every frame;
// a pause must still stop it at once, not let it run on to catch up.
TEST_F(TimerTest, ARepeatStopsForAPauseAndGoesOnAfterIt) {
    for (float interval : {5e-5f, 0.02f}) {  // both due once in each 0.02 s frame
        SCOPED_TRACE("every " + std::to_string(interval) + " s");
        // Both rounds use the same recorder: ticks are zeroed here and the timer is cancelled at
        // the end, or the first round's repeat would add to the second's count.
        a()->ticks = 0;
        a()->invokeRepeating("Tick", 0, interval);
        frames(10);
        EXPECT_EQ(a()->ticks, 10);
        // At 5e-5 s about 400 calls fall due per frame and one is made, so nearly 4,000 are owed
        // by now. The paused frames must make none of them.
        Time::timeScale = 0;
        frames(50);
        EXPECT_EQ(a()->ticks, 10);
        Time::timeScale = 1;
        frames(10);
        EXPECT_EQ(a()->ticks, 20);
        a()->cancelInvoke();
    }
}

TEST_F(TimerTest, DestroyAfterADelay) {
    Scene& s = *engine.scene();
    s.destroy(s.find("A"), 0.1f);
    frames(4);
    EXPECT_NE(s.find("A"), nullptr);
    frames(2);
    EXPECT_EQ(s.find("A"), nullptr);
}

}  // namespace
