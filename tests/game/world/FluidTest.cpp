// Spring-column fluid surfaces: the columns on their own, and mud and water pools in a scene with
// their cells, triggers, splashes, the loss and the pause.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "core/SceneEvents.hpp"
#include "core/Time.hpp"
#include "fx/ParticleEffect.hpp"
#include "game/level/LevelHarness.hpp"
#include "level/lose.hpp"
#include "physics/BoxCollider.hpp"
#include "physics/Collision.hpp"
#include "physics/RigidBody.hpp"
#include "render/LineRenderer.hpp"
#include "render/MeshRenderer.hpp"
#include "world/FluidColumns.hpp"
#include "world/FluidDetector.hpp"
#include "world/Mud.hpp"
#include "world/MudDetector.hpp"
#include "world/Water.hpp"
#include "world/WaterDetector.hpp"

using game::FluidColumns;
using leveltest::LevelHarness;

namespace {

// The edge count is the width rounded to a whole number, with exact halves going to the even
// neighbour: 2.5 gives 2 where rounding up would give 3, and 3.5 gives 4. A width of 0.4 leaves no
// edge at all.
TEST(FluidColumnsTest, EdgeCountRoundsHalvesToEven) {
    struct Case {
        float width;
        int edges;
    } cases[] = {{0.4f, 0}, {0.6f, 1}, {2.5f, 2}, {3.5f, 4}, {10.2f, 10}, {24, 24}};
    for (auto c : cases) EXPECT_EQ(FluidColumns::edgeCount(c.width), c.edges) << c.width;
}

TEST(FluidColumnsTest, WithoutASplashTheSurfaceStaysExactlyFlat) {
    FluidColumns f;
    // The arguments are left end, width, surface height and bottom. The comparisons below are
    // exact on purpose: at rest the spring must yield precisely zero, or tiny errors would build
    // up over the 500 steps.
    f.build(-3, 12, 1.5f, -2);
    for (int s = 0; s < 500; ++s) f.step();
    for (int i = 0; i < f.nodeCount(); ++i) {
        EXPECT_EQ(f.ypositions[i], 1.5f);
        EXPECT_EQ(f.velocities[i], 0.0f);
        EXPECT_EQ(f.accelerations[i], 0.0f);
    }
}

TEST(FluidColumnsTest, ASplashDipsItsNodeSpreadsBothWaysAndDiesAway) {
    FluidColumns f;
    f.build(0, 20, 0, -3);
    const auto xs = f.xpositions;
    // Node 10 is the middle of the 21 nodes, so both halves of the wave have equal room and nodes
    // 8 and 12 can be compared. The splash is added to the velocity; the height changes only with
    // the next step.
    f.velocities[10] += -0.5f;
    f.step();
    EXPECT_LT(f.ypositions[10], 0);
    for (int s = 0; s < 10; ++s) f.step();
    EXPECT_NE(f.ypositions[8], 0);
    EXPECT_NE(f.ypositions[12], 0);
    EXPECT_NEAR(f.ypositions[8], f.ypositions[12], 1e-5) << "a wave spreads alike both ways";
    for (int s = 0; s < 3000; ++s) f.step();
    for (int i = 0; i < f.nodeCount(); ++i) {
        EXPECT_NEAR(f.ypositions[i], 0, 1e-4) << i;
        EXPECT_EQ(f.xpositions[i], xs[i]);
    }
}

// The place is measured from the left end and rounded with halves to even: 4.5 is 1.5 along and
// goes to node 2, and 5.5 is 2.5 along and goes to node 2 as well. Both ends count as inside;
// anything beyond them gives -1.
TEST(FluidColumnsTest, TheNearestNodeOfAPlaceOnTheSurface) {
    FluidColumns f;
    f.build(3, 10, 0, -1);  // nodes at 3, 4, ..., 13
    struct Case {
        float x;
        int node;
    } cases[] = {{3, 0},    {13, 10},  {2.999f, -1}, {13.001f, -1}, {3.5f, 0},
                 {4.5f, 2}, {5.5f, 2}, {7.4f, 4},    {7.6f, 5},     {12.5f, 10}};
    for (auto c : cases) EXPECT_EQ(f.nodeAt(c.x), c.node) << c.x;
}

// The mud pool, the water pool and the ball of Pools.json. A frame runs before the lookups, so the
// pools have built their columns and triggers by the time a test reads them. The pointers belong
// to this load of the scene and must be looked up again after another.
struct PoolScene {
    LevelHarness h;
    game::Mud* mud = nullptr;
    game::Water* water = nullptr;
    engine::SceneObject* ball = nullptr;

    PoolScene() {
        EXPECT_TRUE(h.loadFixture("Pools.json"));
        h.frame();
        mud = h.find("Mud")->get<game::Mud>();
        water = h.find("Water")->get<game::Water>();
        ball = h.find("Ball");
    }
    // The cell trigger of pool `pool` reports the ball falling in at `vy`.
    void fallInto(engine::SceneObject* pool, int cell, float vy) {
        // The velocity has to be set first, because the splash is worked out from the body's speed
        // when the trigger reports it. The handler is called directly, so no physics step changes
        // that speed in between.
        ball->get<engine::RigidBody>()->setVelocity({0, vy});
        engine::Collision c;
        c.other = ball;
        engine::SceneObject* trigger = pool->get<game::FluidSurface>()->colliders[cell].get();
        trigger->get<game::FluidDetector>()->onTriggerEnter(c);
    }
    int splashCopies() {
        int n = 0;
        h.scene().forEachObject([&](engine::SceneObject& o) {
            // Copies already marked destroyed are left out, so the count drops as soon as a splash
            // has ended.
            if (o.name.find("Splash(Clone)") != std::string::npos && !o.isDestroyed()) ++n;
        });
        return n;
    }
    engine::ParticleEffect* lastSplash() {
        engine::ParticleEffect* last = nullptr;
        h.scene().forEachObject([&](engine::SceneObject& o) {
            if (o.name.find("Splash(Clone)") != std::string::npos)
                last = o.get<engine::ParticleEffect>();
        });
        return last;
    }
};

TEST(FluidTest, APoolBuildsItsLineCellsAndTriggersAcrossItsWidth) {
    PoolScene s;
    const FluidColumns& c = s.mud->columns();
    // A pool 10 wide has 11 nodes with 10 cells between them: one line point for each node, one
    // mesh and one trigger for each cell.
    ASSERT_EQ(c.nodeCount(), 11);
    ASSERT_EQ(s.mud->meshes.size(), 10u);
    ASSERT_EQ(s.mud->colliders.size(), 10u);
    EXPECT_EQ(c.baseheight, 0);
    EXPECT_EQ(c.bottom, -3);
    EXPECT_EQ(s.mud->Body->sortingLayer, "Terrain");
    EXPECT_EQ(s.mud->Body->renderQueue, 3000);
    EXPECT_EQ(s.mud->Body->points.size(), 11u);
    for (int i = 0; i < 10; ++i) {
        engine::MeshRenderer* m = s.mud->meshes[i].get();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->sortingLayer, "Terrain");
        EXPECT_EQ(m->renderQueue, 3000);
        ASSERT_EQ(m->mesh.vertices.size(), 4u);
        EXPECT_FLOAT_EQ(m->mesh.vertices[0].x, float(i));
        EXPECT_FLOAT_EQ(m->mesh.vertices[2].y, -3);
        // The corners run top left, top right, bottom left, bottom right, so these two triangles
        // share the diagonal from 0 to 3 and fill the cell.
        EXPECT_EQ(m->mesh.triangles, (std::vector<int>{0, 1, 3, 3, 2, 0}));
        engine::SceneObject* t = s.mud->colliders[i].get();
        EXPECT_NEAR(t->position().x, i + 0.5f, 1e-5);
        EXPECT_NEAR(t->position().y, -0.5f, 1e-5);
        EXPECT_NEAR(t->lossyScale().x, 1, 1e-5);
        EXPECT_TRUE(t->get<engine::BoxCollider>()->isTrigger());
        EXPECT_EQ(t->parent(), &s.mud->object());
    }
    EXPECT_NE(s.water->colliders[0]->get<game::WaterDetector>(), nullptr);
    EXPECT_EQ(s.water->colliders[0]->get<game::MudDetector>(), nullptr);
}

TEST(FluidTest, AFallingBodySplashesFromItsSpeedAndTheCopyGoesAfterItsLifetime) {
    PoolScene s;
    s.fallInto(&s.mud->object(), 3, -8);  // cell 3's centre is 3.5: node 4 (halves to even)
    // Mud divides this ball's speed by 80: -8 / 80 = -0.1. The spray's speed below grows with the
    // square root of that result, not of the fall speed.
    EXPECT_NEAR(s.mud->columns().velocities[4], -0.1f, 1e-6);
    EXPECT_EQ(s.mud->columns().velocities[3], 0);
    engine::ParticleEffect* ps = s.lastSplash();
    ASSERT_NE(ps, nullptr);
    EXPECT_NEAR(ps->startSpeed.y, 9 + 2 * std::sqrt(0.1f), 1e-4);
    EXPECT_NEAR(ps->startLifetime.y, 0.937f, 1e-5);
    EXPECT_GT(ps->particleCount(), 0u);
    // Thrown from under the node, leaning towards the middle and up.
    EXPECT_NEAR(ps->object().position().y, -0.35f, 1e-5);
    EXPECT_LT(ps->object().right().y, 0)
        << "turned clockwise: the spray's +y leans towards the middle";
    EXPECT_EQ(engine::SceneEvents::of(s.h.scene()).count("mudSplash"), 1);

    // The copy lives 0.3 s longer than the 0.937 s lifetime. At 0.02 s a frame, 61 frames end just
    // before 1.237 s and 63 frames, 1.26 s, just after it.
    s.h.frames(61);  // 1.22 s
    EXPECT_EQ(s.splashCopies(), 1);
    s.h.frames(2);  // past 1.237 s
    EXPECT_EQ(s.splashCopies(), 0);
}

TEST(FluidTest, WaterTakesTheSameFallHarderThanMud) {
    PoolScene s;
    // Water divides by 75 instead of 80, so -7.5 is enough for the same -0.1. Cell 0's centre 0.5
    // rounds to node 0 and cell 9's centre 9.5 to node 10, so the two splashes do not add up in
    // one node.
    s.fallInto(&s.water->object(), 0, -7.5f);
    EXPECT_NEAR(s.water->columns().velocities[0], -0.1f, 1e-6);
    s.fallInto(&s.water->object(), 9, -8);
    EXPECT_NEAR(s.water->columns().velocities[10], -8 / 75.0f, 1e-6);
    EXPECT_EQ(engine::SceneEvents::of(s.h.scene()).count("waterSplash"), 2);
    EXPECT_EQ(engine::SceneEvents::of(s.h.scene()).count("mudSplash"), 0);
}

TEST(FluidTest, ASplashOutsideTheSurfaceOrFromAPartWithoutItsOwnBodyDoesNothing) {
    PoolScene s;
    s.mud->Splash(-0.001f, -1);
    s.mud->Splash(10.001f, -1);
    engine::Collision bodyless;
    bodyless.other = s.h.find("Ground");
    s.mud->colliders[2]->get<game::FluidDetector>()->onTriggerEnter(bodyless);
    for (float v : s.mud->columns().velocities) EXPECT_EQ(v, 0);
    EXPECT_EQ(s.splashCopies(), 0);
    // Splash takes the velocity as it is, without the detector's division. This call comes last
    // because the checks above need every node still at rest.
    s.mud->Splash(10, -1);
    EXPECT_EQ(s.mud->columns().velocities[10], -1) << "the right end counts as inside";
}

TEST(FluidTest, ABallDroppedInRipplesTheSurfaceUntilTheRunIsLost) {
    PoolScene s;
    auto* rb = s.ball->get<engine::RigidBody>();
    rb->setGravityScale(1);
    rb->setPosition({5.2f, 4});
    // The wait ends with the first splash copy, so the node is read while it is still moving down,
    // before the spring can turn it back.
    ASSERT_TRUE(s.h.runUntil([&] { return s.splashCopies() > 0; }, 100));
    // Cell 5's centre 5.5 goes to node 6.
    EXPECT_LT(s.mud->columns().velocities[6], 0);

    PoolScene lost;
    // The flag is static and outlives the scene. It is set once the pools are built, so the frame
    // after it has to switch existing triggers off, and it is cleared at the end so that later
    // tests do not start lost.
    game::lose::Lose = true;
    lost.h.frame();
    for (auto& t : lost.mud->colliders) EXPECT_FALSE(t->get<engine::BoxCollider>()->enabled());
    auto* lrb = lost.ball->get<engine::RigidBody>();
    lrb->setGravityScale(1);
    lrb->setPosition({5.2f, 4});
    lost.h.frames(80);
    EXPECT_EQ(lost.splashCopies(), 0);
    for (float y : lost.mud->columns().ypositions) EXPECT_EQ(y, 0);
    game::lose::Lose = false;
}

TEST(FluidTest, APauseFreezesTheSurfaceAndItsSplashAndALoadForgetsThem) {
    PoolScene s;
    s.fallInto(&s.mud->object(), 4, -20);
    // A few frames set the surface and the spray moving first; a pool still at rest would pass the
    // comparison even without a pause.
    s.h.frames(3);
    engine::ParticleEffect* ps = s.lastSplash();
    ASSERT_NE(ps, nullptr);
    auto heights = s.mud->columns().ypositions;
    auto particles = ps->particles();
    engine::Time::timeScale = 0;
    s.h.frames(30);
    EXPECT_EQ(s.mud->columns().ypositions, heights);
    ASSERT_EQ(ps->particles().size(), particles.size());
    for (std::size_t i = 0; i < particles.size(); ++i)
        EXPECT_EQ(ps->particles()[i].position, particles[i].position);
    engine::Time::timeScale = 1;

    ASSERT_TRUE(s.h.load("F1"));
    s.h.frame();
    EXPECT_EQ(engine::SceneEvents::of(s.h.scene()).count("mudSplash"), 0);
    EXPECT_EQ(engine::SceneEvents::of(s.h.scene()).count("particles"), 0);
    // The pool is looked up again because `s.mud` points into the scene that the load replaced.
    for (float v : s.h.find("Mud")->get<game::Mud>()->columns().velocities) EXPECT_EQ(v, 0);
}

}  // namespace

namespace {

// The ground of PoolInPit.json under x.
float pitGround(float x) {
    // Flat ground at 0 with a pit from 0 to 20: the walls drop one unit per unit of x, down to a
    // floor at -4 between 4 and 16.
    if (x <= 0 || x >= 20) return 0;
    if (x < 4) return -x;
    if (x > 16) return x - 20;
    return -4;
}

TEST(FluidTest, APoolFillsThePitUnderItAndEndsWhereItsWallsRiseOutOfIt) {
    LevelHarness h;
    ASSERT_TRUE(h.loadFixture("PoolInPit.json"));
    h.frame();
    auto* mud = h.find("Mud")->get<game::Mud>();
    const FluidColumns& c = mud->columns();
    ASSERT_EQ(c.nodeCount(), 21);
    const float top = -0.5f, bottom = -5.2f;  // Bot: 4.7 under the pool object
    for (int i = 0; i < c.nodeCount(); ++i) {
        float x = c.xpositions[i], ground = pitGround(x);
        // With the surface at -0.5, only nodes 0 and 20 are dry, as the ground there is at 0. Node
        // 1 already has its ground at -1 and is wet.
        bool dry = ground >= top;
        EXPECT_EQ(mud->dry(i), dry) << "node " << i;
        // Wet: down past the ground's top band, never past the bottom; dry: nothing under it.
        float expected = dry ? top : std::max(bottom, ground - game::FluidSurface::BedCover);
        EXPECT_NEAR(mud->bed()[i], expected, 1e-3) << "node " << i;
    }
    // The cells stand on that bed; a cell next to a dry node narrows to a point there.
    for (std::size_t i = 0; i < mud->meshes.size(); ++i) {
        const auto& v = mud->meshes[i]->mesh.vertices;
        EXPECT_NEAR(v[2].y, mud->bed()[i], 1e-4) << "cell " << i;
        EXPECT_NEAR(v[3].y, mud->bed()[i + 1], 1e-4) << "cell " << i;
        // Corner 1 is the surface and corner 3 the bed on the cell's right side. Only cell 19 gets
        // here, since its right node 20 is dry.
        if (mud->dry(int(i + 1))) EXPECT_FLOAT_EQ(v[1].y, v[3].y) << "cell " << i;
    }
    // The surface line stops at the last wet nodes instead of running into the ground.
    const auto& line = mud->Body->points;
    // The line keeps one point per node, and a dry end point is drawn in to the nearest wet node:
    // points 0 and 1 both lie at x = 1, while point 10 stays at 10.
    EXPECT_FLOAT_EQ(line.front().x, 1);
    EXPECT_FLOAT_EQ(line.back().x, 19);
    EXPECT_FLOAT_EQ(line[1].x, 1);
    EXPECT_FLOAT_EQ(line[10].x, 10);
}

}  // namespace
