// What moves in physics steps is drawn between its last two step poses, by the share of a step
// the frame has reached; game logic keeps the step poses, and a teleport shows at once.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "core/Content.hpp"
#include "core/DrawnPoses.hpp"
#include "core/Engine.hpp"
#include "core/Time.hpp"
#include "engine/core/Recorder.hpp"
#include "physics/CircleCollider.hpp"
#include "physics/PhysicsSystem.hpp"
#include "physics/PhysicsWorld.hpp"
#include "physics/RigidBody.hpp"
#include "render/Camera.hpp"

using namespace engine;

namespace {

// Notes where the watched object is while the frame is drawn.
class DrawProbe : public System {
  public:
    // Both pointers may stay null, and what is null is not recorded. A test sets them through the
    // rig and can change them between frames.
    SceneObject* watched = nullptr;
    Camera* camera = nullptr;
    // One entry for each frame drawn while something is watched, so an index counts from the first
    // such frame, not from the start of the engine.
    std::vector<Vec3> drawnAt;
    std::vector<float> drawnTurn, drawnZoom;
    void render(Scene&) override {
        // Ahead of the early return below, so a test can follow a zoom without watching an object.
        if (camera) drawnZoom.push_back(camera->orthographicSize);
        if (!watched) return;
        drawnAt.push_back(watched->position());
        drawnTurn.push_back(watched->eulerZ());
    }
};

// Runs a hook of the test in a fixed step or in an update.
class Script : public Behaviour {
    TT_COMPONENT(Script)
  public:
    // An empty hook is skipped, so assigning nullptr switches one off in the middle of a test.
    std::function<void()> onFixed, onUpdate, whileDrawn;
    void fixedUpdate() override {
        if (onFixed) onFixed();
    }
    void update() override {
        if (onUpdate) onUpdate();
    }
    void drawnUpdate() override {
        if (whileDrawn) whileDrawn();
    }
};

// An engine with physics (no gravity) and the probe, in a scene of its own.
struct Rig {
    // The clock is reset before the engine runs, so steps are counted from zero and a test can
    // work out how many fall in a frame.
    Rig() {
        enginetest::registerRecorder();
        Time::reset();
        engine.addSystem(std::make_unique<PhysicsSystem>());
        auto p = std::make_unique<DrawProbe>();
        // Ownership moves to the engine two lines on, so the plain pointer is taken first; it is
        // good for as long as the engine keeps the system.
        probe = p.get();
        engine.addSystem(std::move(p));
        // An EXPECT, because gtest's ASSERT macros return from the function and cannot be used in
        // a constructor.
        EXPECT_TRUE(engine.loadSceneNow("Good"));
        scene().service<PhysicsWorld>().setGravity({0, 0});
    }
    Scene& scene() { return *engine.scene(); }

    // A ball gliding along x at `speed` units a second, turning `spin` degrees a second.
    RigidBody* glidingBall(float speed, float spin = 0) {
        SceneObject* o = scene().createObject("Ball");
        auto* rb = o->add<RigidBody>();
        o->add<CircleCollider>()->setRadius(0.5f);
        rb->setVelocity({speed, 0});
        // Without drag the spin stays constant, and the angle is simply `spin` times the time
        // passed.
        rb->setAngularDrag(0);
        rb->setAngularVelocity(spin);
        // The new ball becomes the watched object; a test that wants to watch something else must
        // say so after this call.
        probe->watched = o;
        return rb;
    }
    Script* script() { return scene().createObject("Script")->add<Script>(); }
    void frames(int n, float dt) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }

    // Declared before the engine, which is built from it and has to be destroyed first.
    Content content{std::string(TT_FIXTURES_DIR) + "/content"};
    Engine engine{content};
    DrawProbe* probe = nullptr;
};

class DrawnPosesTest : public ::testing::Test {
  protected:
    // The switch is static and one test turns it off. It is set again at both ends, since a failed
    // ASSERT leaves that test early.
    void SetUp() override { DrawnPoses::enabled = true; }
    void TearDown() override { DrawnPoses::enabled = true; }
};

TEST_F(DrawnPosesTest, ABodyIsDrawnOneStepBehindTheFramesTimeAndLogicKeepsItsStepPose) {
    struct Case {
        double rate;
        bool on;
    } cases[] = {{30, true}, {60, true}, {90, true}, {120, true}, {144, true}, {60, false}};
    for (const Case& c : cases) {
        DrawnPoses::enabled = c.on;
        Rig r;
        RigidBody* ball = r.glidingBall(10, 90);
        const float dt = float(1 / c.rate);
        double frameTime = 0;
        int steps = 0;
        for (int f = 0; f < int(c.rate); ++f) {
            // A frame may hold no step, one or two, depending on its rate, so the steps are
            // counted and not assumed.
            const long before = r.scene().service<PhysicsWorld>().stepCount();
            r.engine.frame(dt);
            frameTime += dt;
            steps += int(r.scene().service<PhysicsWorld>().stepCount() - before);
            // Between frames the object is where the physics step left it, to the bit.
            ASSERT_EQ(ball->object().position().x, ball->position().x);
            // One step lasts 0.02 s, so 10 units a second make 0.2 a step.
            ASSERT_NEAR(ball->object().position().x, 10 * steps * 0.02, 1e-3);
            // Drawing between poses needs two steps. At 60 Hz the third frame ends at 0.05 s with
            // two steps done: half way from 0.2 to 0.4 is 0.3, which is 10 * (0.05 - 0.02).
            if (steps < 2) continue;
            // Drawn: where it was a step before the frame's time; without, at the step.
            const double shown = c.on ? frameTime - 0.02 : steps * 0.02;
            ASSERT_NEAR(r.probe->drawnAt.back().x, 10 * shown, 2e-3)
                << c.rate << " Hz, frame " << f;
            ASSERT_NEAR(r.probe->drawnTurn.back(), 90 * shown, 0.05)
                << c.rate << " Hz, frame " << f;
            // Asked after the frame, the scene still gives the drawn pose, although the object
            // itself is back at the step's.
            ASSERT_NEAR(r.scene().drawnPoses().position(ball->object()).x, 10 * shown, 2e-3);
        }
    }
}

TEST_F(DrawnPosesTest, WhatAScriptMovesInFixedStepsIsDrawnBetweenThemAndItsChildrenWithIt) {
    Rig r;
    SceneObject* follower = r.scene().createObject("Follower");
    SceneObject* child = r.scene().createObject("Child", follower);
    child->setLocalPosition({1, 0, 0});
    r.script()->onFixed = [&] {
        follower->setLocalPosition(follower->localPosition() + Vec3{1, 0, 0});
    };
    r.probe->watched = child;
    r.frames(12, 0.03f);  // every other frame ends half way through a step
    std::vector<float> moves;
    // Skips the first frames, before the motion is steady. Frames hold one step and two by turns,
    // yet each drawn move should be 0.03 / 0.02 = 1.5.
    for (std::size_t i = 4; i < r.probe->drawnAt.size(); ++i)
        moves.push_back(r.probe->drawnAt[i].x - r.probe->drawnAt[i - 1].x);
    for (float m : moves) EXPECT_NEAR(m, 1.5f, 1e-4) << "50 steps a second, 33 frames";
    EXPECT_EQ(follower->localPosition().x, 18) << "its own pose is the step's";
}

TEST_F(DrawnPosesTest, AZoomEasedInStepsIsDrawnBetweenThemAndOneSetOutsideShowsAtOnce) {
    Rig r;
    auto* camera = r.scene().createObject("Camera")->add<Camera>();
    camera->orthographicSize = 10;
    r.probe->camera = camera;
    Script* s = r.script();
    // From 10, eighteen steps of 1 lead to the 28 expected below.
    s->onFixed = [&] { camera->orthographicSize += 1; };
    r.frames(12, 0.03f);  // 18 steps
    for (std::size_t i = 4; i < r.probe->drawnZoom.size(); ++i)
        EXPECT_NEAR(r.probe->drawnZoom[i] - r.probe->drawnZoom[i - 1], 1.5f, 1e-4) << i;
    EXPECT_EQ(camera->orthographicSize, 28) << "the step's own value between frames";
    s->onFixed = nullptr;
    s->onUpdate = [&] { camera->orthographicSize = 40; };
    r.frames(3, 0.03f);
    EXPECT_EQ(r.probe->drawnZoom.back(), 40);
    // The first of the three frames: the new size shows at once, not eased in from 28.
    EXPECT_EQ(r.probe->drawnZoom[r.probe->drawnZoom.size() - 3], 40);
}

TEST_F(DrawnPosesTest, ATeleportShowsAtOnceAndIsNeverSmeared) {
    enum class How { ScriptInUpdate, RigidBodyInStep, NewParent };
    for (How how : {How::ScriptInUpdate, How::RigidBodyInStep, How::NewParent}) {
        Rig r;
        RigidBody* ball = r.glidingBall(10);
        SceneObject* far = r.scene().createObject("Far");
        far->setPosition({100, 0, 0});
        Script* s = r.script();
        // Gives the ball step poses to blend from. It is then near x = 1.7, so a smeared jump
        // would be drawn well short of 99.
        r.frames(10, 1.0f / 60);
        bool go = true;
        auto once = [&](const std::function<void()>& fn) {
            // `fn` is captured by copy because the parameter refers to a temporary that ends with
            // the call; `go` is shared, so the move happens once.
            return [&, fn] {
                if (std::exchange(go, false)) fn();
            };
        };
        if (how == How::ScriptInUpdate)
            s->onUpdate = once([&] { ball->object().setPosition({100, 0, 0}); });
        else if (how == How::RigidBodyInStep)
            s->onFixed = once([&] { ball->setPosition({100, 0}); });
        else
            s->onFixed = once([&] { ball->object().setParent(far, false); });
        // The next frame must already show the jump. It ends at 11/60 = 0.183 s and so contains
        // the ninth step, at 0.18 s, in which the onFixed cases fire.
        const std::size_t from = r.probe->drawnAt.size();
        r.frames(10, 1.0f / 60);
        for (std::size_t i = from; i < r.probe->drawnAt.size(); ++i)
            EXPECT_GT(r.probe->drawnAt[i].x, 99) << "case " << int(how) << ", frame " << i - from;
    }
}

TEST_F(DrawnPosesTest, AnObjectMadeInAStepStartsWhereItWasPutNotFromTheOrigin) {
    Rig r;
    SceneObject* made = nullptr;
    r.script()->onFixed = [&] {
        // Later steps only nudge the object; the first one falls through and creates it.
        if (made) return made->setLocalPosition(made->localPosition() + Vec3{0.1f, 0, 0});
        made = r.scene().createObject("Made");
        made->setPosition({50, 0, 0});
        r.probe->watched = made;
    };
    r.frames(10, 1.0f / 60);
    ASSERT_FALSE(r.probe->drawnAt.empty());
    // Blending from the origin would give an x below 50 in the first frames.
    for (const Vec3& at : r.probe->drawnAt) EXPECT_GE(at.x, 50);
}

TEST_F(DrawnPosesTest, PartsCalledWhileDrawnSeeTheDrawnPosesAndKeepTheirMoves) {
    Rig r;
    RigidBody* ball = r.glidingBall(10);
    SceneObject* marker = r.scene().createObject("Marker");
    Script* s = r.script();
    std::vector<float> seen;
    s->whileDrawn = [&] {
        seen.push_back(ball->object().position().x);
        marker->setPosition(ball->object().position());
    };
    // Asks for the script to be called during drawing, when the ball stands at its drawn pose.
    r.scene().drawnPoses().callWhileDrawn(*s);
    // Must follow glidingBall(), which set the probe to watch the ball.
    r.probe->watched = marker;
    r.frames(10, 1.0f / 60);
    ASSERT_EQ(seen.size(), 10u);
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_FLOAT_EQ(r.probe->drawnAt[i].x, seen[i]) << "the marker is drawn where it was put";
    // After ten frames, 0.167 s, the body has done 8 steps and is at 1.6, while it was drawn at
    // about 1.47.
    EXPECT_LT(seen.back(), ball->position().x) << "a share of a step behind the body";
    EXPECT_EQ(marker->position().x, seen.back()) << "its move stays after the drawing";
}

}  // namespace
