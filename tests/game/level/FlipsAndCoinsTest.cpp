// Coins picked up by the Jeep, and the flip sensor's counting and latch.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "game/level/LevelHarness.hpp"
#include "level/FlipsEffect.hpp"
#include "level/GameManeger.hpp"
#include "level/WinFlag.hpp"
#include "level/lose.hpp"
#include "physics/CircleCollider.hpp"
#include "physics/Collision.hpp"
#include "physics/RigidBody.hpp"
#include "ui/UIRect.hpp"

using game::FlipsEffect;
using game::GameManeger;
using game::WinFlag;
using leveltest::LevelHarness;

namespace {

TEST(FlipsAndCoinsTest, ACoinAddsItsAmountOnceAndPlaysItsSound) {
    LevelHarness h;
    h.addFixture("F1", "Flat.json");
    ASSERT_TRUE(h.load("F1"));
    h.frame();
    ASSERT_NE(h.find("Coin0"), nullptr);
    h.gas = true;
    ASSERT_TRUE(h.runUntil([&] { return h.find("Coin0") == nullptr; }, 300));
    EXPECT_EQ(WinFlag::GoldCollected, 20);
    auto sounds = h.scene().findAllWithTag("Untagged");
    bool soundPlaying = false;
    for (auto* o : sounds)
        if (o->name == "CoinSound(Clone)") soundPlaying = true;
    EXPECT_TRUE(soundPlaying);
    h.frames(20);
    EXPECT_EQ(WinFlag::GoldCollected, 20);  // both wheels and the body went through it
    ASSERT_TRUE(h.runUntil([&] { return h.find("Coin1") == nullptr; }, 300));
    EXPECT_EQ(WinFlag::GoldCollected, 30);
    h.frames(110);
    for (auto* o : h.scene().findAllWithTag("Untagged"))
        EXPECT_NE(o->name, "CoinSound(Clone)") << "the sound object lives two seconds";
}

// The coin's spin is its picture's: the trigger's body in the physics world is never moved, so
// a long level's coins cost the physics step nothing while they spin.
TEST(FlipsAndCoinsTest, ACoinSpinsItsPictureAndLeavesItsBodyAlone) {
    LevelHarness h;
    h.addFixture("F1", "Flat.json");
    ASSERT_TRUE(h.load("F1"));
    h.frame();
    engine::SceneObject* coin = h.find("Coin0");
    ASSERT_NE(coin, nullptr);
    engine::SceneObject* picture = coin->find("Picture");
    ASSERT_NE(picture, nullptr);
    auto* body = coin->get<engine::CircleCollider>()->fixtures().at(0)->GetBody();
    b2Transform start = body->GetTransform();
    float narrowest = 1;
    for (int i = 0; i < 40; ++i) {
        h.frame();
        narrowest = std::min(narrowest, picture->localScale().x);
        EXPECT_EQ(coin->localScale().x, 1.0f);
    }
    EXPECT_LT(narrowest, 0.5f) << "the picture does not spin";
    EXPECT_EQ(body->GetTransform().p.x, start.p.x);
    EXPECT_EQ(body->GetTransform().q.c, start.q.c);
}

TEST(FlipsAndCoinsTest, ACoinTouchedByTheTrackOrTheDriverStays) {
    LevelHarness h;
    h.addFixture("F1", "Flat.json");
    ASSERT_TRUE(h.load("F1"));
    h.frame();
    engine::SceneObject* coin = h.find("Coin0");
    // A loose box on the default layer falls through the coin.
    engine::SceneObject* box = h.scene().createObject("Crate");
    box->setPosition({6, 4, 0});
    box->add<engine::RigidBody>();
    box->add<engine::CircleCollider>();
    h.frames(80);
    EXPECT_EQ(h.find("Coin0"), coin);
    EXPECT_EQ(WinFlag::GoldCollected, 0);
}

struct FlipRig {
    LevelHarness h;
    FlipsEffect* sensor = nullptr;
    engine::RigidBody* body = nullptr;
    engine::Collision frontWheelEnters;

    FlipRig() {
        h.addFixture("F1", "Flat.json");
        EXPECT_TRUE(h.load("F1"));
        h.frames(2);
        sensor = h.find("LevelManager/BackWheelCollider")->get<FlipsEffect>();
        body = h.tagged("BackWheel")->parent()->get<engine::RigidBody>();
        frontWheelEnters.other = h.tagged("FrontWheel");
        body->setKinematic(true);  // held where the test puts it
    }
    // The front wheel swings into the sensor while the body turns at `spin` degrees per second.
    void turn(float spin) {
        body->setAngularVelocity(spin);
        sensor->onTriggerEnter(frontWheelEnters);
    }
    // One frame with the vehicle at `angle` degrees.
    void holdAt(float angle) {
        body->setAngularVelocity(0);
        body->setRotation(angle);
        h.frame();
    }
};

TEST(FlipsAndCoinsTest, AFlipAddsGoldCountsByDirectionAndShowsItsPopup) {
    struct Case {
        float spin;
        const char* key;
        const char* popup;
    };
    const Case cases[] = {{150, "BackFlipsCount", "BackFlip(Clone)"},
                          {-150, "FrontFlipCount", "FrontFlip(Clone)"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.key);
        FlipRig r;
        r.turn(k.spin);
        EXPECT_EQ(WinFlag::GoldCollected, 25);
        EXPECT_EQ(r.h.store().getInt(k.key), 1);
        EXPECT_TRUE(GameManeger::Flip);
        engine::SceneObject* popup = r.h.find(std::string("GameCanvas/") + k.popup);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->get<engine::UIRect>()->anchoredPosition, (engine::Vec2{-140, 0}));
        r.h.frames(74);
        EXPECT_NE(r.h.find(std::string("GameCanvas/") + k.popup), nullptr);
        r.h.frames(2);
        EXPECT_EQ(r.h.find(std::string("GameCanvas/") + k.popup), nullptr);
    }
}

// After a counted flip only a frame strictly between 0 and 10 degrees opens the next one.
TEST(FlipsAndCoinsTest, ASecondTurnBeforeTheVehicleIsLevelAddsNothing) {
    struct Case {
        float angle;
        bool opens;
    };
    const Case cases[] = {{5, true}, {0, false}, {10.5f, false}, {355, false}, {180, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE("level at " + std::to_string(k.angle));
        FlipRig r;
        r.turn(150);
        r.holdAt(90);
        r.turn(150);
        EXPECT_EQ(WinFlag::GoldCollected, 25);
        r.holdAt(k.angle);
        r.turn(150);
        EXPECT_EQ(WinFlag::GoldCollected, k.opens ? 50 : 25);
        EXPECT_EQ(r.h.store().getInt("BackFlipsCount"), k.opens ? 2 : 1);
    }
}

// Turns the whole vehicle rigidly about its back wheel, a few degrees a frame, so that the real
// flip sensor sees the front wheel swing round: the geometry of a flip without its jump.
struct TurnRig {
    LevelHarness h;
    engine::SceneObject* vehicle = nullptr;
    std::vector<std::pair<engine::SceneObject*, engine::Vec2>> parts;  // bodies at their rest place
    engine::Vec2 backWheel;

    explicit TurnRig(int vehicleIndex) {
        h.addFixture("F1", "Flat.json");
        h.store().setInt("vehicle", vehicleIndex);
        EXPECT_TRUE(h.load("F1"));
        vehicle = h.tagged("BackWheel")->parent();
        backWheel = h.tagged("BackWheel")->localPosition().xy();
        for (engine::SceneObject* c : vehicle->children())
            if (c->get<engine::RigidBody>()) parts.push_back({c, c->localPosition().xy()});
        vehicle->get<engine::RigidBody>()->setKinematic(true);
    }
    void turn(float degrees, engine::Vec2 pivot) {
        const float spin = degrees > 0 ? 300.0f : -300.0f;
        const int frames = static_cast<int>(std::abs(degrees / spin) / LevelHarness::Step + 0.5f);
        for (int i = 0; i <= frames; ++i) pose(spin * LevelHarness::Step * i, pivot, spin);
        for (int i = 0; i < 10; ++i) pose(degrees, pivot, 0);  // held there
    }

  private:
    // The wheels are bodies of their own, so each is put where the turned vehicle holds it.
    void pose(float angle, engine::Vec2 pivot, float spin) {
        const float a = angle * 3.14159265f / 180;
        auto turned = [&](engine::Vec2 p) {
            return engine::Vec2{p.x * std::cos(a) - p.y * std::sin(a),
                                p.x * std::sin(a) + p.y * std::cos(a)};
        };
        const engine::Vec2 origin = pivot - turned(backWheel);
        vehicle->setEulerZ(angle);
        vehicle->setPosition({origin.x, origin.y, 0});
        for (auto& [part, rest] : parts) {
            engine::Vec2 at = origin + turned(rest);
            part->setPosition({at.x, at.y, 0});
            part->get<engine::RigidBody>()->setVelocity({0, 0});
            part->get<engine::RigidBody>()->setAngularVelocity(0);
        }
        // The sensor tells front from back flips by the body's spin (the step turns the body on
        // by one frame's worth, which the next pose puts right).
        vehicle->get<engine::RigidBody>()->setAngularVelocity(spin);
        h.frame();
    }
};

// A wheelie or a quarter turn is no flip; about half a turn either way is, for the short Jeep and
// the long Train alike.
TEST(FlipsAndCoinsTest, OnlyAboutHalfATurnBringsTheFrontWheelIntoTheSensor) {
    const engine::Vec2 onTheGround{200, 1.0f}, inTheAir{200, 40};
    struct Case {
        const char* what;
        float degrees;
        engine::Vec2 pivot;
        int backFlips, frontFlips;
    };
    const Case cases[] = {{"wheelie", 90, onTheGround, 0, 0},
                          {"quarter turn nose down", -90, inTheAir, 0, 0},
                          {"quarter turn nose up", 90, inTheAir, 0, 0},
                          {"a third of a turn", 120, inTheAir, 0, 0},
                          {"half a back flip", 185, inTheAir, 1, 0},
                          {"half a front flip", -185, inTheAir, 0, 1}};
    for (int vehicleIndex : {0, 9}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.what) + (vehicleIndex == 9 ? ", Train" : ", Jeep"));
            TurnRig r(vehicleIndex);
            r.turn(k.degrees, k.pivot);
            EXPECT_FALSE(game::lose::Lose);
            EXPECT_EQ(r.h.store().getInt("BackFlipsCount"), k.backFlips);
            EXPECT_EQ(r.h.store().getInt("FrontFlipCount"), k.frontFlips);
            EXPECT_EQ(WinFlag::GoldCollected, 25 * (k.backFlips + k.frontFlips));
        }
    }
}

TEST(FlipsAndCoinsTest, NoFlipCountsAfterTheRunIsDecidedOrWithoutSpin) {
    struct Case {
        bool won, lost;
        float spin;
    };
    const Case cases[] = {{true, false, 150}, {false, true, 150}, {false, false, 0}};
    for (const Case& k : cases) {
        FlipRig r;
        WinFlag::WIN = k.won;
        game::lose::Lose = k.lost;
        r.turn(k.spin);
        EXPECT_EQ(WinFlag::GoldCollected, 0);
        EXPECT_FALSE(GameManeger::Flip);
    }
}

}  // namespace
