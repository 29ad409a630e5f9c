// The finish's payout and unlocking by level name, and the level manager's vehicle and dust.
#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "game/level/LevelHarness.hpp"
#include "level/GameManeger.hpp"
#include "level/GoldCoin.hpp"
#include "level/WinFlag.hpp"
#include "level/lose.hpp"
#include "physics/CircleCollider.hpp"
#include "physics/RigidBody.hpp"
#include "ui/Button.hpp"
#include "ui/Text.hpp"

using game::WinFlag;
using leveltest::LevelHarness;

namespace {

TEST(FinishAndBootstrapTest, TheFinishPaysAndUnlocksByTheLevelName) {
    struct Case {
        const char* scene;
        const char* key;
        int reachedBefore, reachedAfter;
        bool nextShown, nextInteractable;
    };
    const Case cases[] = {
        {"F3", "ForestLVLReached", 3, 4, true, true},
        {"C2", "CaveLVLReached", 2, 3, true, true},
        {"C2", "CaveLVLReached", 5, 5, true, true},    // replaying an older level
        {"C8", "CaveLVLReached", 8, 8, false, false},  // the world's last level
        {"F9", "ForestLVLReached", 9, 9, false, false},
        {"D8", "DesertLVLReached", 8, 8, false, false},
        {"I0", "IceLVLReached", 0, 1, true, true},
        // A stored value past the world reads as its ends: below zero the first level is the
        // furthest open one, and winning it opens the next.
        {"F0", "ForestLVLReached", -5, 1, true, true},
        {"F3", "ForestLVLReached", 30000000, 30000000, true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.scene) + " reached " + std::to_string(k.reachedBefore));
        LevelHarness h;
        h.addFixture(k.scene, "Finish.json");
        h.store().setInt(k.key, k.reachedBefore);
        h.store().setInt("GoldCount", 100);
        ASSERT_TRUE(h.load(k.scene));
        h.gas = true;
        ASSERT_TRUE(h.runUntil([] { return WinFlag::WIN; }, 600));
        WinFlag* flag = WinFlag::current();
        int i = k.scene[1] - '0';
        EXPECT_EQ(WinFlag::GoldCollected, 50);
        EXPECT_EQ(h.store().getInt("GoldCount"),
                  100 + 50 + i * 110 + static_cast<int>(std::trunc(flag->AcctualTime * 100)));
        EXPECT_EQ(h.store().getInt(k.key), k.reachedAfter);
        EXPECT_EQ(flag->NextButton->object().activeSelf(), k.nextShown);
        if (k.nextShown) EXPECT_EQ(flag->NextButton->interactable, k.nextInteractable);
        // The vehicle is slowed after the flag.
        engine::SceneObject* vehicle = h.tagged("VehicleBody")->parent();
        EXPECT_FLOAT_EQ(vehicle->get<engine::RigidBody>()->linearDrag(), 2);
        // A run is won or lost, never both: a crash after the finish keeps the win.
        h.tagged("Player")->get<game::lose>()->crash();
        EXPECT_FALSE(game::lose::Lose);
        h.frame();
        EXPECT_EQ(flag->MissionStatusText->text, "Mission Completed");
    }
}

// Gold is an int in the store: the sums are taken wide and kept within 0..2^31-1, so a big coin or
// a balance near the limit cannot wrap into a negative balance, and gold saved as text still
// counts.
TEST(FinishAndBootstrapTest, ThePayoutStaysWithinAnInt) {
    struct Case {
        const char* name;
        void (*save)(engine::Store&);
        int coin;
        long long before;  // the balance the payout adds to
    };
    const Case cases[] = {
        {"a balance near the limit", [](engine::Store& s) { s.setInt("GoldCount", INT_MAX - 100); },
         50, INT_MAX - 100},
        {"a coin worth the whole range", [](engine::Store& s) { s.setInt("GoldCount", 100); },
         INT_MAX, 100},
        // A balance is never below 0: one saved so reads as 0, and the payout adds to that.
        {"a balance below zero", [](engine::Store& s) { s.setInt("GoldCount", -100000); }, 50, 0},
        {"gold saved as text", [](engine::Store& s) { s.setString("GoldCount", "1234"); }, 50,
         1234},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelHarness h;
        h.addFixture("F1", "Finish.json");
        c.save(h.store());
        ASSERT_TRUE(h.load("F1"));
        h.find("Coin0")->get<game::GoldCoin>()->GoldAmount = c.coin;
        h.frame();
        WinFlag::GoldCollected = 25;  // a flip before the coin
        h.gas = true;
        ASSERT_TRUE(h.runUntil([] { return WinFlag::WIN; }, 600));
        const long long collected = std::min<long long>(25LL + c.coin, INT_MAX);
        EXPECT_EQ(WinFlag::GoldCollected, collected);
        const long long paid =
            c.before + collected + 110 +
            static_cast<long long>(std::trunc(WinFlag::current()->AcctualTime * 100));
        EXPECT_EQ(h.store().getInt("GoldCount"), std::clamp<long long>(paid, 0, INT_MAX));
    }
}

TEST(FinishAndBootstrapTest, TheTimeBonusCountsTheLevelAndTheRemainingMinutes) {
    LevelHarness h;
    h.addFixture("F3", "Finish.json");
    ASSERT_TRUE(h.load("F3"));
    h.gas = true;
    ASSERT_TRUE(h.runUntil([] { return WinFlag::WIN; }, 600));
    WinFlag* flag = WinFlag::current();
    ASSERT_TRUE(h.runUntil([&] { return flag->panelFinished(); }, 100));
    int bonus = static_cast<int>(std::trunc(3 * 110 + flag->AcctualTime * 100));
    EXPECT_EQ(flag->Status->text, "Gold Collected: 50\n+\nTime Bonus: " + std::to_string(bonus));
}

TEST(FinishAndBootstrapTest, NextLevelLoadsTheFollowingLevelOfTheWorld) {
    LevelHarness h;
    h.addFixture("F3", "Finish.json");
    h.addFixture("F4", "Finish.json");
    ASSERT_TRUE(h.load("F3"));
    h.frame();
    WinFlag::current()->NextLevel();
    h.frame();
    EXPECT_EQ(h.engine().activeSceneName(), "F4");
}

// The wheel dust follows the world letter of the scene's name.
TEST(FinishAndBootstrapTest, CheckTerainPicksTheDustByTheSceneLetter) {
    struct Case {
        const char* scene;
        const char* dust;  // nullptr: none
    };
    const Case cases[] = {{"I3", "SnowDust"},  {"F0x", "ForestDust"}, {"D8", "SandDust"},
                          {"C1", "RockyDust"}, {"eX", "RockyDust"},   {"LearnToPlay", nullptr},
                          {"f1", nullptr}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.scene);
        LevelHarness h;
        h.addFixture(k.scene, "Flat.json");
        ASSERT_TRUE(h.load(k.scene));
        engine::SceneObject* wheel = h.tagged("BackWheel");
        engine::SceneObject* body = wheel->parent();
        engine::SceneObject* last = body->child(body->childCount() - 1);
        if (!k.dust) {
            EXPECT_EQ(last->name.find("Dust"), std::string::npos) << last->name;
            continue;
        }
        EXPECT_EQ(last->name, std::string(k.dust) + "(Clone)");
        // At the bottom of the back wheel as it was when the level was created.
        float r = wheel->get<engine::CircleCollider>()->radius();
        engine::Vec3 expected = wheel->transformPoint({0, -r, 0});
        EXPECT_NEAR(last->position().x, expected.x, 1e-4f);
        EXPECT_NEAR(last->position().y, expected.y, 1e-4f);
    }
}

// A lost run leaves the loss flag set; the next level must open clean even without a vehicle (and
// so without the crash sensor that clears the flag too).
TEST(FinishAndBootstrapTest, ALevelWithoutAVehicleOpensClearOfTheLastLoss) {
    LevelHarness h;
    h.addFixture("F1", "NoVehicle.json");
    game::lose::Lose = true;
    ASSERT_TRUE(h.load("F1"));
    ASSERT_EQ(h.tagged("BackWheel"), nullptr);
    h.frames(5);
    WinFlag* flag = WinFlag::current();
    EXPECT_FALSE(game::lose::Lose);
    EXPECT_FALSE(flag->once);
    EXPECT_NE(flag->Status->text, "TIMES UP");
    EXPECT_NE(flag->MissionStatusText->text, "Mission Failed");
}

TEST(FinishAndBootstrapTest, TheStoredVehicleIndexChoosesTheVehicle) {
    struct Case {
        int stored;        // -1: absent
        const char* name;  // the vehicle's name, when it is known
    };
    // A stored index no vehicle has spawns the Jeep: a level without a vehicle cannot be won.
    const Case cases[] = {{-1, "Jeep"}, {0, "Jeep"},  {3, nullptr},      {9, nullptr},
                          {10, "Jeep"}, {-2, "Jeep"}, {INT_MAX, "Jeep"}, {INT_MIN, "Jeep"}};
    for (const Case& k : cases) {
        SCOPED_TRACE("vehicle " + std::to_string(k.stored));
        LevelHarness h;
        h.addFixture("F1", "Flat.json");
        if (k.stored != -1) h.store().setInt("vehicle", k.stored);
        ASSERT_TRUE(h.load("F1"));
        h.frame();
        engine::SceneObject* wheel = h.tagged("BackWheel");
        ASSERT_NE(wheel, nullptr);
        // Spawned at the level manager, with its copy suffix taken off.
        engine::SceneObject* vehicle = wheel->parent();
        EXPECT_NEAR(vehicle->position().x, h.find("LevelManager")->position().x, 0.2f);
        EXPECT_EQ(vehicle->name.rfind("(Clone)"), std::string::npos) << vehicle->name;
        if (k.name) {
            EXPECT_EQ(vehicle->name, k.name);
        }
        EXPECT_FALSE(game::GameManeger::Flip);
    }
}

}  // namespace
