// The moving and loose track pieces of the level generator (tools/levelgen/pieces.py), each in
// its own fixture (written by piecestrack.py), driven by the Jeep through the real physics: what
// each piece does to the vehicle, and that the vehicle gets through where a driver would.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/SceneEvents.hpp"
#include "game/level/LevelHarness.hpp"
#include "level/Trampoline.hpp"
#include "level/WinFlag.hpp"
#include "level/lose.hpp"
#include "physics/RigidBody.hpp"
#include "vehicle/BackWheel.hpp"

using leveltest::LevelHarness;

namespace {

constexpr int Second = 50;  // frames, one physics step each

// One drive of the vehicle through one fixture. Tests build a PieceRun, look up the bodies they
// watch, call drive() with a callback that samples them after each frame, then check the samples
// and the WIN and Lose flags. Those flags are static, so a test reads the outcome from the game
// classes and not from the run.
struct PieceRun {
    LevelHarness h;
    engine::RigidBody* vehicle = nullptr;

    // A constructor cannot use ASSERT_ macros, because they return from the function, so a failed
    // load is recorded here as a plain expectation.
    explicit PieceRun(const std::string& fixture) {
        EXPECT_TRUE(h.loadFixture(fixture + ".json"));
        h.frame();
        // The vehicle is found through its back wheel, so the tests need not know what the object
        // is called; the first frame has to run before this lookup.
        vehicle = h.tagged("BackWheel")->parent()->get<engine::RigidBody>();
    }
    engine::Vec2 at() const { return vehicle->position(); }
    // A wrong path is recorded as a failure and gives null, so a caller that goes on to use the
    // body needs its own ASSERT_NE.
    engine::RigidBody* body(const std::string& path) {
        engine::SceneObject* o = h.find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->get<engine::RigidBody>() : nullptr;
    }
    static bool decided() { return game::WinFlag::WIN || game::lose::Lose; }
    // Gas held until the run is decided (or `seconds` pass), lifted while the vehicle is faster
    // than `topSpeed`; `each` runs after every frame.
    void drive(
        float seconds, const std::function<void()>& each = [] {}, float topSpeed = 1e9f) {
        h.runUntil(
            [&] {
                // The callback comes first, so it also samples the frame on which the run is
                // decided. The gas chosen after it acts from the next frame on.
                each();
                // Nothing brakes here: at or above topSpeed the vehicle only coasts. The default
                // of 1e9 keeps the gas down throughout.
                h.gas = vehicle->velocity().x < topSpeed;
                return decided();
            },
            int(seconds * Second));
    }
    long events(const char* name) { return engine::SceneEvents::of(h.scene()).count(name); }
};

TEST(TrackPiecesTest, ABridgeOfHingedPlanksSagsUnderTheVehicleAndCarriesItOverThePit) {
    PieceRun run("PieceBridge");
    engine::RigidBody* middle = run.body("Bridge0/Plank6");
    ASSERT_NE(middle, nullptr);
    // Where it hangs before the vehicle reaches it (it sways a little on its hinges).
    float rest = 0;
    // Each of the 50 frames adds a fiftieth of the height, so rest ends up as the mean over one
    // second and a single sway does not set it.
    for (int i = 0; i < Second; ++i) {
        run.h.frame();
        rest += middle->position().y / Second;
    }
    float lowest = rest, vehicleLowest = 1e9f;
    // Taken steadily: at full speed the dip throws the vehicle off the far end.
    run.drive(
        30,
        [&] {
            lowest = std::min(lowest, middle->position().y);
            // Only heights within 4 units of the middle plank count, which leaves out the approach
            // and the far bank.
            if (std::fabs(run.at().x - middle->position().x) < 4)
                vehicleLowest = std::min(vehicleLowest, run.at().y);
        },
        18);
    EXPECT_TRUE(game::WinFlag::WIN);
    // With rest at 0, the plank must dip below -0.3, the vehicle must stay above -1.5, and the
    // plank must end between -0.2 and 0.2.
    EXPECT_LT(lowest, rest - 0.3f) << "the middle plank sags under the load, from " << rest;
    EXPECT_GT(vehicleLowest, rest - 1.5f) << "and holds it up over a pit 12 deep";
    EXPECT_NEAR(middle->position().y, rest, 0.2f) << "and springs back once it has passed";
}

TEST(TrackPiecesTest, ASeesawTipsOverOnceTheVehicleIsPastItsPivot) {
    PieceRun run("PieceSeesaw");
    engine::SceneObject* board = run.h.find("Seesaw0/Board");
    ASSERT_NE(board, nullptr);
    auto angle = [&] { return board->get<engine::RigidBody>()->rotation(); };
    // Half a second lets the board settle before its starting angle is read.
    run.h.frames(Second / 2);
    float start = angle();
    float pivotX = board->position().x;
    float beforePivot = 0;
    run.drive(30, [&] {
        // Overwritten every frame until the vehicle is within 3 units of the pivot, so it keeps
        // the last angle seen before the crossing.
        if (run.at().x < pivotX - 3) beforePivot = angle();
    });
    EXPECT_TRUE(game::WinFlag::WIN);
    EXPECT_GT(start, 8) << "waits with its near end down";
    EXPECT_NEAR(beforePivot, start, 1.5f) << "holds while the vehicle climbs it";
    EXPECT_LT(angle(), -8) << "and lies the other way once it has passed";
}

TEST(TrackPiecesTest, LooseRocksLogsAndCratesAreShovedAndRolledByTheWheels) {
    PieceRun run("PieceLoose");
    run.h.frames(Second / 2);
    std::vector<std::pair<engine::RigidBody*, engine::Vec2>> things[3];
    const char* groups[] = {"Rocks0", "Logs1", "Crates2"};
    for (int g = 0; g < 3; ++g)
        for (engine::SceneObject* o : run.h.find(groups[g])->children()) {
            EXPECT_EQ(o->tag, "GroundStuff") << o->path();
            things[g].push_back(
                {o->get<engine::RigidBody>(), o->get<engine::RigidBody>()->position()});
        }
    // One frame with GroundPS false turns this false for good, so brief contact with a loose thing
    // is enough.
    bool offGroundStuff = true;
    run.drive(40, [&] { offGroundStuff = offGroundStuff && game::BackWheel::GroundPS; });
    EXPECT_TRUE(game::WinFlag::WIN);
    EXPECT_FALSE(offGroundStuff) << "the back wheel rolled on loose things";
    for (int g = 0; g < 3; ++g) {
        std::size_t moved = 0;
        // The comparison adds 0 or 1, and a shift in any direction counts.
        for (auto& [body, start] : things[g]) moved += (body->position() - start).length() > 0.3f;
        // Doubling avoids rounding a half down: of 5 things, 2 moved gives 4 and fails, while 3
        // gives 6 and passes.
        EXPECT_GE(moved * 2, things[g].size())
            << "most of " << groups[g] << " were moved by the vehicle";
    }
}

TEST(TrackPiecesTest, TheBoulderWaitsUntilTheVehicleClimbsThenRollsDownAtIt) {
    PieceRun run("PieceBoulder");
    engine::RigidBody* boulder = run.body("Boulder0/Boulder");
    ASSERT_NE(boulder, nullptr);
    engine::Vec2 start = boulder->position();
    float releaseX = run.h.find("Boulder0/Release")->position().x;
    float xAtRelease = 0, lowestX = start.x;
    bool stillBefore = true;
    run.drive(20, [&] {
        // Until the event appears, the boulder must stay at its start and xAtRelease follows the
        // vehicle, so it ends as the vehicle's position one frame before the release was seen.
        if (run.events("boulderRelease") == 0) {
            stillBefore = stillBefore && (boulder->position() - start).length() < 1e-3f;
            xAtRelease = run.at().x;
        }
        lowestX = std::min(lowestX, boulder->position().x);
    });
    EXPECT_TRUE(stillBefore) << "it does not roll off on its own";
    EXPECT_EQ(run.events("boulderRelease"), 1);
    EXPECT_NEAR(xAtRelease, releaseX, 6) << "let go once the vehicle reaches the climb";
    EXPECT_LT(lowestX, start.x - 15) << "and comes down the climb";
}

TEST(TrackPiecesTest, ALowCeilingIsACrashForAHeadThrownUpIntoItOnly) {
    struct Case {
        const char* fixture;
        bool crash;
    } cases[] = {
        {"PieceCeiling", false}, {"PieceThrowInTheOpen", false}, {"PieceThrowUnderCeiling", true}};
    // The three fixtures separate the causes: a ceiling alone and a throw alone must both be
    // survived, and only the two together crash.
    for (auto c : cases) {
        PieceRun run(c.fixture);
        float highest = -1e9f;
        run.drive(20, [&] { highest = std::max(highest, run.at().y); });
        EXPECT_EQ(game::lose::Lose, c.crash) << c.fixture << ", highest " << highest;
        // Checking WIN as well as Lose means a run that merely times out fails in every case.
        EXPECT_EQ(game::WinFlag::WIN, !c.crash) << c.fixture;
    }
}

TEST(TrackPiecesTest, APusherFacingBackwardsSlowsTheVehicleWhereOneFacingAheadSpeedsItUp) {
    struct Case {
        const char* fixture;
        float sign;
    } cases[] = {{"PiecePusherAhead", 1}, {"PiecePusherBack", -1}};
    for (auto c : cases) {
        PieceRun run(c.fixture);
        // Speeds just before the first shove and a quarter second after it.
        float before = 0, after = 0;
        // The frame that first shows a shove raises this to 0, so the later speed is taken 12
        // frames on (50 / 4 in whole numbers), or 0.24 seconds.
        int since = -1;
        run.drive(20, [&] {
            if (run.events("pusherShove") == 0)
                before = run.vehicle->velocity().x;
            else if (++since == Second / 4)
                after = run.vehicle->velocity().x;
        });
        EXPECT_GT(run.events("pusherShove"), 0) << c.fixture;
        // The sign lets one check serve both directions: slowing from 20 to 15 gives -5 * -1 = 5,
        // which passes.
        EXPECT_GT((after - before) * c.sign, 2) << c.fixture << ": " << before << " -> " << after;
    }
}

// Whether the vehicle gets `beyond` past the trampoline with it as the fixture has it and with it
// disarmed.
void expectOnlyTheTrampolineGetsThrough(const char* fixture, float beyond) {
    for (bool armed : {true, false}) {
        PieceRun run(fixture);
        float pastX = run.h.find("Trampoline0")->position().x + beyond;
        // With no force the trampoline stays in place but does not throw, so the second run shows
        // that the track cannot be passed without it.
        if (!armed) run.h.find("Trampoline0")->get<game::Trampoline>()->FroceFactor = 0;
        float furthest = -1e9f;
        run.drive(25, [&] { furthest = std::max(furthest, run.at().x); });
        EXPECT_EQ(game::WinFlag::WIN, armed) << fixture << (armed ? " armed" : " disarmed");
        // Distance is checked apart from winning: the disarmed run must also stop short of pastX.
        EXPECT_EQ(furthest > pastX, armed) << fixture << ": furthest " << furthest;
    }
}

TEST(TrackPiecesTest, OnlyTheTrampolinesThrowGetsTheVehicleUpTheLedge) {
    expectOnlyTheTrampolineGetsThrough("PieceLedge", 3 + 16 + 2);  // the ledge's foot and a bit
}

TEST(TrackPiecesTest, OnlyTheTrampolinesThrowCarriesTheVehicleOverTheGap) {
    expectOnlyTheTrampolineGetsThrough("PieceGap", 3 + 4 + 42);  // the gap's far side
}

TEST(TrackPiecesTest, IceOnAClimbTurnsBackAVehicleFromAStandButNotOneWithARunUp) {
    struct Case {
        const char* fixture;
        bool top;
    } cases[] = {{"PieceIceStanding", false}, {"PieceIceRunUp", true}};
    for (auto c : cases) {
        PieceRun run(c.fixture);
        float highest = -1e9f;
        run.drive(25, [&] { highest = std::max(highest, run.at().y); });
        // Contact is required in both cases, so the standing start cannot pass by failing before
        // it ever reaches the ice.
        EXPECT_GT(run.events("iceContact"), 0) << c.fixture;
        EXPECT_EQ(game::WinFlag::WIN, c.top) << c.fixture << ", highest " << highest;
    }
}

}  // namespace
