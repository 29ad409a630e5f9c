/*
 * Checks how the two camera follow scripts move and zoom, by calling their physics step directly
 * and comparing the camera with values worked out by hand. A Rig builds the vehicle and the camera
 * and fixes the time step; a test then places both, sets the race signals and steps. Those signals
 * (win, loss, probe distances, wheels on the ground) are statics shared by the process, and the
 * Rig's constructor resets them. They must therefore be set after the Rig is built and before
 * step().
 */
#include <gtest/gtest.h>

#include "core/Scene.hpp"
#include "core/Time.hpp"
#include "level/WinFlag.hpp"
#include "level/lose.hpp"
#include "physics/RigidBody.hpp"
#include "render/Camera.hpp"
#include "state/RaceSignals.hpp"
#include "ui/UIInputSystem.hpp"
#include "vehicle/BackWheel.hpp"
#include "vehicle/FrontWheel.hpp"
#include "vehicle/FrontWheelRaycaster.hpp"
#include "vehicle/RayCaster.hpp"
#include "world/CameraFollow.hpp"
#include "world/CameraFollowDemo.hpp"

using namespace engine;
using game::CameraFollow;
using game::CameraFollowDemo;
using game::CameraTracking;

namespace {

// A vehicle (root with a rigid body, a body picture and a back wheel) and a camera carrying one of
// the two follow scripts, stepped by calling the script's physics step directly.
template <class Follow>
class Rig {
  public:
    Rig() {
        Time::reset();
        // No engine loop runs here to set the frame times, so both are fixed at the physics step,
        // which makes every expected value exact.
        Time::deltaTime = Time::fixedDeltaTime;
        Time::smoothDeltaTime = Time::fixedDeltaTime;
        game::resetRaceSignals();
        vehicle = scene.createObject("Jeep");
        body = vehicle->add<RigidBody>();
        body->setGravityScale(0);
        // The script finds the vehicle by the tag on this child but follows the root above it, as
        // the m_Player checks below show.
        scene.createObject("Body", vehicle)->tag = "VehicleBody";
        scene.createObject("BackWheel", vehicle)->tag = "BackWheel";
        SceneObject* cam = scene.createObject("Main Camera");
        cam->tag = "MainCamera";
        camera = cam->add<Camera>();
        follow = cam->add<Follow>();
        // Half the size of the dead zone: within 2 units of the vehicle on an axis, the camera
        // does not ease towards it.
        follow->xMargin = 2;
        follow->yMargin = 2;
    }
    // Keeps a win or a loss set by one test from reaching the next.
    ~Rig() { game::resetRaceSignals(); }
    void place(Vec2 cam, Vec2 car) {
        follow->object().setPosition({cam.x, cam.y, -10});
        vehicle->setPosition({car.x, car.y, 0});
    }
    Vec3 cam() const { return follow->object().position(); }
    // Only the script is stepped, not the physics, so the vehicle stays where it was placed and
    // keeps the velocity it was given.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) follow->fixedUpdate();
    }

    // The scene owns what the pointers below refer to. They are plain pointers, so they dangle
    // once their object is destroyed.
    Scene scene{"CameraTest", nullptr};
    SceneObject* vehicle;
    RigidBody* body;
    Camera* camera;
    Follow* follow;
};

// Where the camera and the vehicle start, and where the camera should be after a single step.
struct TrackCase {
    const char* what;
    Vec2 cam, car;
    Vec2 expected;  // camera after one step
};

TEST(CameraFollowTest, DeadZoneEasingAndPushAlongEachAxis) {
    // xSmooth = ySmooth = 8 and a 0.02 s step: the easing factor is 0.16.
    for (const TrackCase& c : {
             // Outside the zone, an axis moves by 0.16 of the distance, and x gets a push of 1.5
             // on top in every case. Ahead and above: x is 10 * 0.16 + 1.5 = 3.1 and y is 5 * 0.16
             // = 0.8. Behind and below: x is 10 - 1.6 + 1.5 = 9.9 and y is 8.4.
             TrackCase{"inside the zone: only the push", {0, 0}, {1, 1}, {1.5f, 0}},
             TrackCase{"at the zone's edge: still inside", {0, 0}, {2, -2}, {1.5f, 0}},
             TrackCase{"ahead and above", {0, 0}, {10, 5}, {1.6f + 1.5f, 0.8f}},
             TrackCase{"behind and below", {10, 10}, {0, 0}, {8.4f + 1.5f, 8.4f}},
         }) {
        SCOPED_TRACE(c.what);
        Rig<CameraFollow> rig;
        rig.place(c.cam, c.car);
        rig.step();
        EXPECT_NEAR(rig.cam().x, c.expected.x, 1e-4);
        EXPECT_NEAR(rig.cam().y, c.expected.y, 1e-4);
        EXPECT_EQ(rig.cam().z, -10);
    }
}

TEST(CameraFollowTest, CameraSettlesAheadOfAStandingVehicle) {
    Rig<CameraFollow> rig;
    rig.place({0, 0}, {0, 0});
    rig.step(400);
    // The camera rests where the easing back equals the push forward: 0.16 * d = 1.5. The demo
    // camera's push is 2, so it rests 12.5 ahead.
    EXPECT_NEAR(rig.cam().x, 1.5f / 0.16f, 1e-2);  // 9.375 ahead
    Rig<CameraFollowDemo> demo;
    demo.place({0, 0}, {0, 0});
    demo.step(400);
    EXPECT_NEAR(demo.cam().x, 2.0f / 0.16f, 1e-2);
}

// Vertical speed, the rear and front probes' distances, the two wheel contacts, and the camera's
// size before and after one step.
struct ZoomCase {
    const char* what;
    float vy, rear, front;
    bool backOnGround, frontOnGround;
    float size, expected;
};

constexpr float Z = 8 * 0.02f;  // one step of zoom

// Sets every input of the zoom rules, so a case takes nothing over from the one before it.
template <class Follow>
void checkZoom(Rig<Follow>& rig, const ZoomCase& c) {
    SCOPED_TRACE(c.what);
    game::RayCaster::Distance = c.rear;
    game::FrontWheelRaycaster::FrontWheelDistance = c.front;
    game::BackWheel::BWIsCollided = c.backOnGround;
    game::FrontWheel::FWIsCollided = c.frontOnGround;
    rig.body->setVelocity({0, c.vy});
    rig.camera->orthographicSize = c.size;
    rig.step();
    EXPECT_NEAR(rig.camera->orthographicSize, c.expected, 1e-4);
}

TEST(CameraFollowTest, ZoomRules) {
    for (const ZoomCase& c : {
             // Zooming out needs all of these together: rising, rear probe above 10, front probe
             // above 5, both wheels off the ground and a size below 40. The cases after the first
             // each spoil one of them. The clamp to 17..40 comes before the zoom, so 55 becomes 40
             // and then 39.84, and 5 becomes 17 and then 17.16.
             ZoomCase{"climbing high in the air: out", 1, 12, 6, false, false, 20, 20 + Z},
             ZoomCase{"rear probe exactly 10: no change", 1, 10, 6, false, false, 20, 20},
             ZoomCase{"already at 40: no zoom out", 1, 12, 6, false, false, 40, 40},
             ZoomCase{"falling high up: neither", -1, 12, 6, false, false, 20, 20},
             ZoomCase{"back wheel on the ground", 1, 12, 6, true, false, 20, 20},
             ZoomCase{"front wheel on the ground", 1, 12, 6, false, true, 20, 20},
             ZoomCase{"front wheel only 5 up", 1, 12, 5, false, false, 20, 20},
             ZoomCase{"near the ground: in", 1, 5, 0, true, true, 20, 20 - Z},
             ZoomCase{"near the ground at 17: stays", 0, 5, 0, true, true, 17, 17},
             ZoomCase{"too wide: clamped, then in", 0, 5, 0, true, true, 55, 40 - Z},
             ZoomCase{"too narrow: clamped, then out", 1, 12, 6, false, false, 5, 17 + Z},
         }) {
        Rig<CameraFollow> rig;
        rig.place({0, 0}, {0, 0});
        checkZoom(rig, c);
    }
}

TEST(CameraFollowDemoTest, ZoomRules) {
    for (const ZoomCase& c : {
             // The demo camera ignores the wheels and the front probe, and its smallest size is 13
             // instead of 17. So 15 still shrinks to 14.84, where the other camera would not go.
             ZoomCase{"height alone zooms out, wheels or not", 1, 12, 0, true, true, 20, 20 + Z},
             ZoomCase{"falling: no zoom out", -1, 12, 0, false, false, 20, 20},
             ZoomCase{"near the ground: in below 17", 0, 5, 0, true, true, 15, 15 - Z},
             ZoomCase{"near the ground at 13: stays", 0, 5, 0, true, true, 13, 13},
             ZoomCase{"too narrow: clamped to 13", 0, 10, 0, true, true, 5, 13},
         }) {
        Rig<CameraFollowDemo> rig;
        rig.place({0, 0}, {0, 0});
        checkZoom(rig, c);
    }
}

// How the run ended, and whether the camera may still follow and zoom after it.
struct EndCase {
    bool won, lost;
    bool follows, zooms;
};

TEST(CameraFollowTest, TheEndOfARunStopsFollowingAndALossStopsZooming) {
    for (const EndCase& c : {EndCase{true, false, false, true}, EndCase{false, true, false, false},
                             EndCase{false, false, true, true}}) {
        SCOPED_TRACE(::testing::Message() << "won " << c.won << " lost " << c.lost);
        Rig<CameraFollow> rig;
        rig.place({0, 0}, {10, 0});
        game::WinFlag::WIN = c.won;
        game::lose::Lose = c.lost;
        game::RayCaster::Distance = 5;  // near the ground: zooms in when it may
        rig.camera->orthographicSize = 20;
        rig.step();
        // A following camera would be at 3.1 after this step. Exactly 0 means that the forward
        // push has stopped too, not just the easing.
        EXPECT_EQ(rig.cam().x != 0, c.follows);
        EXPECT_EQ(rig.camera->orthographicSize < 20, c.zooms);
    }
}

TEST(CameraFollowDemoTest, OnlyALossStopsTheDemoCamera) {
    for (bool lost : {false, true}) {
        Rig<CameraFollowDemo> rig;
        rig.place({0, 0}, {10, 0});
        // The win is set in both rounds, so the round without a loss shows that this camera takes
        // no notice of it.
        game::WinFlag::WIN = true;
        game::lose::Lose = lost;
        game::RayCaster::Distance = 5;
        rig.camera->orthographicSize = 20;
        rig.step();
        EXPECT_EQ(rig.cam().x != 0, !lost);
        EXPECT_EQ(rig.camera->orthographicSize < 20, !lost);
    }
}

TEST(CameraFollowTest, WaitsForAVehicleToAppear) {
    Rig<CameraFollow> rig;
    // Without the tag the script has no vehicle to find, although the vehicle is still in the
    // scene.
    rig.scene.findWithTag("VehicleBody")->tag = "Untagged";
    rig.place({0, 0}, {10, 0});
    rig.step(3);
    // Not even the forward push is applied while there is no vehicle.
    EXPECT_EQ(rig.cam().x, 0);
    EXPECT_TRUE(rig.follow->CheckOnce);
    rig.vehicle->find("Body")->tag = "VehicleBody";
    // One step is enough both to find the vehicle and to start moving towards it.
    rig.step();
    EXPECT_EQ(rig.follow->m_Player, rig.vehicle);
    EXPECT_GT(rig.cam().x, 0);
}

TEST(CameraFollowTest, AVehicleFreedUnderTheCameraLeavesItWhereItWas) {
    Rig<CameraFollow> rig;
    rig.place({0, 0}, {10, 0});
    rig.step();
    ASSERT_EQ(rig.follow->m_Player, rig.vehicle);
    Vec3 held = rig.cam();
    // destroy() is followed by a flush so that the vehicle is really gone before the next step.
    // The script's m_Player then tests as false, but rig.vehicle and rig.body dangle and must not
    // be used again.
    rig.scene.destroy(rig.vehicle);
    rig.scene.flushDestroyed();
    EXPECT_FALSE(rig.follow->m_Player);
    rig.step(3);
    EXPECT_EQ(rig.cam().x, held.x);
}

// Hands a made-up Tab press or release straight to the input system, without going through SDL's
// event queue.
void tab(UIInputSystem& input, Scene& scene, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = SDLK_TAB;
    e.key.keysym.scancode = SDL_SCANCODE_TAB;
    input.handleEvent(scene, e);
}

TEST(CameraFollowTest, TabHeldEasesTheViewOutAndLettingGoEasesItBack) {
    float settledX = 0;  // where the camera comes to rest over the standing vehicle
    {
        // Gives the resting place without Tab, so that the slide caused by the widening can be
        // measured apart from the usual push ahead.
        Rig<CameraFollow> still;
        still.place({0, 0}, {0, 0});
        still.step(400);
        settledX = still.cam().x;
    }
    Rig<CameraFollow> rig;
    UIInputSystem input;
    rig.place({0, 0}, {0, 0});
    // On the ground, near it: the camera's own rules hold it at its smallest size.
    game::RayCaster::Distance = 5;
    game::BackWheel::BWIsCollided = game::FrontWheel::FWIsCollided = true;
    rig.camera->orthographicSize = CameraFollow::MinSize;
    rig.step();
    const float base = rig.camera->orthographicSize;
    // The widening is a share of the current size, so it is worked out from the size the camera's
    // own rules arrive at.
    const float widest = base * (1 + CameraFollow::LookAheadShare);
    tab(input, rig.scene, true);
    rig.step();
    const float first = rig.camera->orthographicSize;
    EXPECT_GT(first, base);
    EXPECT_LT(first, base + (widest - base) * 0.5f);  // eased, not a jump
    // 200 steps are 4 seconds, long enough for both the widening and the camera's position to
    // settle within the tolerances.
    rig.step(200);
    EXPECT_NEAR(rig.camera->orthographicSize, widest, 1e-3);
    // Slid forward by what it grew, on top of where it would follow to anyway.
    EXPECT_NEAR(rig.cam().x - settledX, (widest - base) * CameraFollow::AheadShare, 1e-2);
    // The camera's own zoom rules still see the size they would have without the widening.
    tab(input, rig.scene, false);
    rig.step();
    // One step after the release the size lies strictly between the two, so the way back is eased
    // as well.
    EXPECT_LT(rig.camera->orthographicSize, widest);
    EXPECT_GT(rig.camera->orthographicSize, base);
    rig.step(200);
    EXPECT_NEAR(rig.camera->orthographicSize, base, 1e-3);
    // The forward slide goes away together with the widening, which brings the camera back to its
    // usual resting place.
    EXPECT_NEAR(rig.cam().x, settledX, 1e-2);
}

}  // namespace
