// The endless drive in its scene: chunks dropped behind the vehicle take everything they made
// with them, an empty tank ends the run once and pays once, cans refill, a crash pays nothing,
// and the best distance is kept only when beaten.
#include <gtest/gtest.h>

#include <cmath>

#include "endless/EndlessRun.hpp"
#include "endless/EndlessTrack.hpp"
#include "endless/FuelCan.hpp"
#include "game/level/LevelHarness.hpp"
#include "level/GoldCoin.hpp"
#include "level/SliperyIce.hpp"
#include "level/WinFlag.hpp"
#include "level/lose.hpp"
#include "physics/EdgeCollider.hpp"
#include "physics/PhysicsWorld.hpp"
#include "physics/WheelJoint.hpp"
#include "render/TerrainRenderer.hpp"
#include "state/Gold.hpp"
#include "ui/Text.hpp"
#include "world/Mud.hpp"

#include <box2d/box2d.h>

using game::EndlessRun;
using game::EndlessTrack;

namespace {

template <class T>
std::vector<T*> live(engine::Scene& scene) {
    std::vector<T*> out;
    for (engine::Component* c : scene.liveComponents())
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
}

int bodies(engine::Scene& scene) {
    return scene.service<engine::PhysicsWorld>().box2d().GetBodyCount();
}

bool underAChunk(const engine::SceneObject& o) {
    const engine::SceneObject* p = o.parent();
    return p && p->name.rfind("Chunk", 0) == 0 && !p->isDestroyed();
}

EndlessRun* runOf(leveltest::LevelHarness& h) {
    return h.find("Endless")->get<EndlessRun>();
}

bool wheelsAttached(leveltest::LevelHarness& h) {
    engine::SceneObject* root = h.tagged("BackWheel")->parent();
    for (auto* j : root->getAll<engine::WheelJoint>())
        if (!j->connectedBody()) return false;
    return true;
}

}  // namespace

// Everything a chunk made is under it: every such component alive lies in a chunk still held.
template <class T>
void expectAllUnderHeldChunks(engine::Scene& scene, const char* what) {
    for (auto* c : live<T>(scene))
        EXPECT_TRUE(underAChunk(c->object())) << what << " outlived its chunk";
}

TEST(EndlessRunTest, ChunksDroppedBehindTheVehicleFreeEverythingTheyMade) {
    // The forest's track has mud pools, the ice world's ice.
    for (const char* name : {"EndlessForest", "EndlessIce"}) {
        SCOPED_TRACE(name);
        leveltest::LevelHarness h;
        ASSERT_TRUE(h.load(name));
        h.frames(2);
        EndlessTrack* track = EndlessTrack::current();
        ASSERT_TRUE(track);
        const int startBodies = bodies(h.scene());
        const std::size_t startRoots = h.scene().roots().size();
        bool sawPool = false, sawIce = false;
        for (float x : {1000.0f, 4000.0f, 9000.0f, 20000.0f}) {
            SCOPED_TRACE(x);
            track->follow(x);
            h.frame();  // destruction happens at the end of the frame
            EXPECT_EQ(track->chunksMade() - track->chunksFreed(), track->chunksHeld());
            EXPECT_LE(track->chunksHeld(), 4);
            // One drawn ground and one collider per chunk held (besides the inactive look and
            // the stretches of ice, each a collider of its own).
            const int ice = static_cast<int>(live<game::SliperyIce>(h.scene()).size());
            EXPECT_EQ(static_cast<int>(live<engine::TerrainRenderer>(h.scene()).size()),
                      track->chunksHeld() + 1);
            EXPECT_EQ(static_cast<int>(live<engine::EdgeCollider>(h.scene()).size()),
                      track->chunksHeld() + ice);
            expectAllUnderHeldChunks<game::GoldCoin>(h.scene(), "a coin");
            expectAllUnderHeldChunks<game::FuelCan>(h.scene(), "a can");
            expectAllUnderHeldChunks<game::Mud>(h.scene(), "a pool");
            sawPool = sawPool || !live<game::Mud>(h.scene()).empty();
            sawIce = sawIce || ice > 0;
            // The chunks' ground and ice bodies and the coins' shared bodies (one per 1000-unit
            // square the coins held lie in) go with them.
            EXPECT_LE(bodies(h.scene()), startBodies + 4 + ice);
            // Nothing a chunk made (a pool's cells, a coin's sound) is left at the scene's root.
            EXPECT_LE(h.scene().roots().size(), startRoots + 2);
        }
        EXPECT_GE(track->chunksFreed(), 90);
        EXPECT_EQ(sawPool, std::string(name) == "EndlessForest");
        EXPECT_EQ(sawIce, std::string(name) == "EndlessIce");
    }
}

TEST(EndlessRunTest, AnEmptyTankEndsTheRunOncePaysOnceAndKeepsTheVehicleWhole) {
    leveltest::LevelHarness h;
    ASSERT_TRUE(h.load("EndlessForest"));
    EndlessRun* run = runOf(h);
    run->IdleDrain = 20;  // five seconds of fuel
    h.gas = true;
    ASSERT_TRUE(h.runUntil([&] { return run->tank().empty(); }, 600));
    EXPECT_GT(run->distance(), 20) << "it drove while it had fuel";
    h.frame();
    EXPECT_FALSE(game::GasOnTouch::GasOn) << "a held pedal drives nothing on an empty tank";
    ASSERT_TRUE(h.runUntil([&] { return run->ending() != EndlessRun::Ending::None; }, 1000));
    EXPECT_EQ(run->ending(), EndlessRun::Ending::OutOfFuel);
    const long long paid = run->paid();
    EXPECT_EQ(paid, game::WinFlag::GoldCollected +
                        static_cast<long long>(std::floor(run->distance() / run->UnitsPerGold)));
    EXPECT_EQ(game::storedGold(h.store()), paid);
    h.frames(200);  // the gas still held
    EXPECT_EQ(game::storedGold(h.store()), paid) << "paid once";
    EXPECT_EQ(run->ending(), EndlessRun::Ending::OutOfFuel);
    EXPECT_FALSE(game::lose::Lose) << "running dry is no crash";
    EXPECT_TRUE(wheelsAttached(h));
    game::WinFlag* flag = game::WinFlag::current();
    ASSERT_TRUE(flag);
    EXPECT_TRUE(flag->panelFinished());
    EXPECT_EQ(flag->MissionStatusText->text, "Out of fuel");
    EXPECT_NE(flag->Status->text.find("New best!"), std::string::npos) << flag->Status->text;
    ASSERT_TRUE(run->newBest());
    const double best = run->distance();

    // A shorter run on the same track and vehicle keeps the best, and the marker stands there.
    ASSERT_TRUE(h.load("EndlessForest"));
    run = runOf(h);
    run->IdleDrain = 200;
    ASSERT_TRUE(h.runUntil([&] { return run->ending() != EndlessRun::Ending::None; }, 1000));
    EXPECT_FALSE(run->newBest());
    ASSERT_TRUE(run->best());
    EXPECT_DOUBLE_EQ(*run->best(), best);
    engine::SceneObject* marker = h.find("BestMarker(Clone)");
    ASSERT_TRUE(marker);
    EXPECT_NEAR(marker->position().x, best, 0.01);
}

TEST(EndlessRunTest, ACanRefillsAndACrashEndsTheRunWithoutPay) {
    leveltest::LevelHarness h;
    ASSERT_TRUE(h.load("EndlessCave"));
    EndlessRun* run = runOf(h);
    h.gas = true;
    h.frames(200);
    const float before = run->tank().level();
    ASSERT_LT(before, run->tank().capacity);
    h.scene().instantiate("endless/FuelCan", h.tagged("VehicleBody")->position());
    h.frames(3);
    EXPECT_EQ(run->cans(), 1);
    EXPECT_GT(run->tank().level(), before);

    game::lose::Lose = true;  // as the crash sensor declares it
    h.frames(80);
    EXPECT_EQ(run->ending(), EndlessRun::Ending::Crash);
    EXPECT_EQ(run->paid(), 0);
    EXPECT_EQ(game::storedGold(h.store()), 0);
    EXPECT_TRUE(run->newBest()) << "the distance of a crashed run still counts";
    game::WinFlag* flag = game::WinFlag::current();
    EXPECT_NE(flag->Status->text.find("Driver Down"), std::string::npos) << flag->Status->text;
}
