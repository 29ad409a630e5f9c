#include <gtest/gtest.h>

#include <utility>

#include "fx/AnimationPlayer.hpp"
#include "game/controls/ControlsHarness.hpp"
#include "game/level/LevelHarness.hpp"
#include "level/WinFlag.hpp"
#include "level/lose.hpp"
#include "physics/RigidBody.hpp"
#include "render/Screen.hpp"
#include "render/SpriteRenderer.hpp"
#include "ui/Image.hpp"
#include "ui/PointerEvent.hpp"
#include "ui/UILayout.hpp"
#include "ui/UINode.hpp"
#include "vehicle/BoostPedal.hpp"
#include "vehicle/GasOnTouch.hpp"
#include "vehicle/JumpPedal.hpp"
#include "vehicle/reverseTouch.hpp"

using namespace engine;
using controlstest::Harness;
using game::BoostPedal;
using game::GasOnTouch;
using game::JumpPedal;
using game::reverseTouch;

namespace {

constexpr const char* GasPath = "GameCanvas/Pedals/GasPedal/Gas";
constexpr const char* ReversePath = "GameCanvas/Pedals/ReversePedal/Reverse";
constexpr const char* BoostPath = "GameCanvas/Pedals/BoostMeter/Boost";
constexpr const char* JumpPath = "GameCanvas/Pedals/JumpMeter/Jump";

class PedalsTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(h.loadRig()); }
    // A finger lands on the element's centre; the press is what the element under it receives.
    void fingerDown(int finger, const char* path) {
        ASSERT_EQ(h.input().pressAt(h.centreOf(path), finger), h.find(path)) << path;
    }
    void fingerUp(int finger, const char* path) { h.input().releaseAt(finger, h.centreOf(path)); }
    BoostPedal& boost() { return *h.find(BoostPath)->get<BoostPedal>(); }
    JumpPedal& jump() { return *h.find(JumpPath)->get<JumpPedal>(); }
    RigidBody& chassis() { return *h.find("Jeep")->get<RigidBody>(); }
    std::string picture(const char* path) { return h.find(path)->parent()->get<Image>()->picture; }

    Harness h;
};

struct HoldCase {
    const char* path;
    bool* flag;
    const char* held;
    const char* released;
};

TEST_F(PedalsTest, GasAndReverseFollowTheirFingersAndShowTheirPictures) {
    for (const HoldCase& c :
         {HoldCase{GasPath, &GasOnTouch::GasOn, "ui/pedals/gas_down", "ui/pedals/gas_up"},
          HoldCase{ReversePath, &reverseTouch::Reverse, "ui/pedals/reverse_down",
                   "ui/pedals/reverse_up"}}) {
        SCOPED_TRACE(c.path);
        fingerDown(3, c.path);
        h.frame();
        EXPECT_TRUE(*c.flag);
        EXPECT_EQ(picture(c.path), c.held);
        fingerUp(3, c.path);
        EXPECT_FALSE(*c.flag);
        EXPECT_EQ(picture(c.path), c.released);
    }
}

TEST_F(PedalsTest, TwoFingersHoldGasAndBoostAndAFingerReleasedElsewhereLetsGo) {
    fingerDown(1, GasPath);
    fingerDown(2, BoostPath);
    h.frame();
    EXPECT_TRUE(GasOnTouch::GasOn);
    EXPECT_TRUE(boost().boost);
    EXPECT_FLOAT_EQ(BoostPedal::BoostValue, 660);
    // Boost only listens to the press: lifting its finger leaves it on.
    fingerUp(2, BoostPath);
    h.frame();
    EXPECT_TRUE(boost().boost);
    // The gas finger slides to the middle of the screen before it lifts.
    h.input().releaseAt(1, {float(Screen::width) / 2, float(Screen::height) / 2});
    EXPECT_FALSE(GasOnTouch::GasOn);
    EXPECT_EQ(picture(GasPath), "ui/pedals/gas_up");
}

struct KeyCase {
    SDL_Keycode key;
    SDL_Scancode scancode;
    bool* flag;
};

TEST_F(PedalsTest, TheKeyMapReachesThePedalsOfTheTemplate) {
    for (const KeyCase& k : {KeyCase{SDLK_RIGHT, SDL_SCANCODE_RIGHT, &GasOnTouch::GasOn},
                             KeyCase{SDLK_d, SDL_SCANCODE_D, &GasOnTouch::GasOn},
                             KeyCase{SDLK_LEFT, SDL_SCANCODE_LEFT, &reverseTouch::Reverse},
                             KeyCase{SDLK_a, SDL_SCANCODE_A, &reverseTouch::Reverse}}) {
        SCOPED_TRACE(SDL_GetKeyName(k.key));
        ASSERT_TRUE(h.input().keyDown(h.scene(), k.key, k.scancode));
        EXPECT_TRUE(*k.flag);
        h.input().keyUp(k.scancode);
        EXPECT_FALSE(*k.flag);
    }
    ASSERT_TRUE(h.input().keyDown(h.scene(), SDLK_LSHIFT, SDL_SCANCODE_LSHIFT));
    EXPECT_TRUE(boost().boost);
    h.input().keyUp(SDL_SCANCODE_LSHIFT);
    ASSERT_TRUE(h.input().keyDown(h.scene(), SDLK_SPACE, SDL_SCANCODE_SPACE));
    h.frame();
    EXPECT_TRUE(jump().Chanelling);
    EXPECT_FLOAT_EQ(jump().JumpValue, 145);
}

// A finger and a key, or a finger and a pad, on the same pedal: the pedal stays down until both
// let go.
TEST_F(PedalsTest, AKeyLetGoNeverLetsGoOfAFingerOnTheSamePedal) {
    fingerDown(1, GasPath);
    ASSERT_TRUE(h.input().keyDown(h.scene(), SDLK_RIGHT, SDL_SCANCODE_RIGHT));
    h.input().keyUp(SDL_SCANCODE_RIGHT);
    h.frame();
    EXPECT_TRUE(GasOnTouch::GasOn);
    EXPECT_EQ(picture(GasPath), "ui/pedals/gas_down");
    fingerUp(1, GasPath);
    EXPECT_FALSE(GasOnTouch::GasOn);

    fingerDown(2, JumpPath);
    ASSERT_TRUE(h.input().keyDown(h.scene(), SDLK_SPACE, SDL_SCANCODE_SPACE));
    h.input().keyUp(SDL_SCANCODE_SPACE);
    h.frame();
    EXPECT_TRUE(jump().Chanelling);
    EXPECT_FLOAT_EQ(jump().JumpValue, 145);  // one press: charged once per frame, not twice
    fingerUp(2, JumpPath);
    EXPECT_FALSE(jump().Chanelling);
}

TEST_F(PedalsTest, AFingerOnGasAndAKeyOnBoostBothCount) {
    fingerDown(1, GasPath);
    ASSERT_TRUE(h.input().keyDown(h.scene(), SDLK_LSHIFT, SDL_SCANCODE_LSHIFT));
    h.frame();
    EXPECT_TRUE(GasOnTouch::GasOn);
    EXPECT_TRUE(boost().boost);
    EXPECT_FLOAT_EQ(BoostPedal::BoostValue, 660);
    h.input().keyUp(SDL_SCANCODE_LSHIFT);
    h.frame();
    EXPECT_TRUE(GasOnTouch::GasOn);
    EXPECT_TRUE(boost().boost);
}

struct BoostLevelCase {
    int level;
    float boostValue, drainPerSecond, refillPerSecond;
};

TEST(BoostMeterTest, AmountDrainAndRefillFollowTheBoostLevel) {
    for (const BoostLevelCase& c :
         {BoostLevelCase{0, 660, 10.0f, 0.05f}, BoostLevelCase{5, 960, 7.5f, 5.0f / 150 + 0.05f},
          BoostLevelCase{9, 1200, 5.5f, 0.11f}}) {
        SCOPED_TRACE(c.level);
        Harness h;
        h.store().setInt("Jeep", 10000 + c.level * 1000);
        ASSERT_TRUE(h.loadRig());
        auto& pedal = *h.find(BoostPath)->get<BoostPedal>();
        pedal.CD = 10;
        h.input().pressAt(h.centreOf(GasPath), 1);
        h.input().pressAt(h.centreOf(BoostPath), 2);
        h.frames(10);
        EXPECT_FLOAT_EQ(BoostPedal::BoostValue, c.boostValue);
        EXPECT_NEAR(pedal.CD, 10 - 10 * 0.02f * c.drainPerSecond, 1e-4);
        // Off by a second press: the amount goes, the meter refills.
        h.input().release(2);
        h.input().pressAt(h.centreOf(BoostPath), 2);
        EXPECT_FALSE(pedal.boost);
        EXPECT_EQ(BoostPedal::BoostValue, 0);
        float before = pedal.CD;
        h.frames(50);
        EXPECT_NEAR(pedal.CD, before + 50 * 0.02f * c.refillPerSecond, 1e-4);
    }
}

TEST_F(PedalsTest, BoostWithoutGasShowsButNeitherPushesNorDrains) {
    boost().CD = 6;
    fingerDown(2, BoostPath);
    h.frames(20);
    EXPECT_TRUE(boost().boost);
    EXPECT_EQ(h.find(BoostPath)->get<Image>()->color.a, 1);
    EXPECT_EQ(BoostPedal::BoostValue, 0);
    EXPECT_FLOAT_EQ(boost().CD, 6);
    // After some boosting, letting go of the gas keeps the amount and the meter where they were.
    fingerDown(1, GasPath);
    h.frames(5);
    fingerUp(1, GasPath);
    float cd = boost().CD;
    h.frames(20);
    EXPECT_FLOAT_EQ(BoostPedal::BoostValue, 660);
    EXPECT_FLOAT_EQ(boost().CD, cd);
}

TEST_F(PedalsTest, APressNeedsMoreThanATenthOfTheMeter) {
    boost().CD = 0.1f;
    fingerDown(2, BoostPath);
    EXPECT_FALSE(boost().boost);
    boost().CD = 0.11f;
    fingerUp(2, BoostPath);
    fingerDown(2, BoostPath);
    EXPECT_TRUE(boost().boost);
}

TEST_F(PedalsTest, AnEmptyMeterSwitchesBoostOff) {
    boost().CD = 10;
    fingerDown(1, GasPath);
    fingerDown(2, BoostPath);
    int frames = 0;
    while (boost().boost && frames < 100) {
        h.frame();
        ++frames;
    }
    // 1 s of gas at level 0, then the frame that sees the meter empty (the float sum of fifty
    // drains may leave a crumb that takes one more frame).
    EXPECT_NEAR(frames, 51, 1);
    EXPECT_EQ(boost().CD, 0.0f);
    EXPECT_EQ(BoostPedal::BoostValue, 0);
    EXPECT_EQ(h.find(BoostPath)->get<Image>()->color.a, 0);
    // Still held by the finger: nothing until it is pressed again with charge in the meter.
    fingerUp(2, BoostPath);
    fingerDown(2, BoostPath);
    EXPECT_FALSE(boost().boost);
}

TEST_F(PedalsTest, ADecidedRunFreezesTheBoostMeter) {
    for (bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        boost().CD = 8;
        fingerDown(1, GasPath);
        if (!boost().boost) fingerDown(2, BoostPath);
        h.frame();
        float cd = boost().CD;
        game::WinFlag::WIN = won;
        game::lose::Lose = !won;
        h.frames(30);
        EXPECT_FLOAT_EQ(boost().CD, cd);
        EXPECT_FLOAT_EQ(BoostPedal::BoostValue, 660);
        fingerUp(1, GasPath);
        h.frames(30);
        EXPECT_FLOAT_EQ(boost().CD, cd);
        game::WinFlag::WIN = game::lose::Lose = false;
    }
}

TEST_F(PedalsTest, ATappedJumpPushesWithItsOneFrameOfCharge) {
    fingerDown(4, JumpPath);
    h.frame();
    EXPECT_FLOAT_EQ(jump().JumpValue, 145);
    fingerUp(4, JumpPath);
    h.frame();  // fires: the force waits for the next physics step
    EXPECT_EQ(jump().JumpValue, 0);
    Vec2 before = chassis().velocity();
    h.frame();
    Vec2 dv = chassis().velocity() - before;
    Vec2 force = JumpPedal::jumpForce(145);
    EXPECT_FLOAT_EQ(force.x, 36.25f);
    EXPECT_FLOAT_EQ(force.y, 145);
    float perForce = Harness::Step / chassis().mass();
    EXPECT_NEAR(dv.x, 36.25f * perForce, 1e-4);
    EXPECT_NEAR(dv.y, 145 * perForce, 1e-4);
}

TEST_F(PedalsTest, AJumpHeldForAWholeMeterFiresByItselfOnce) {
    jump().CD = 10;
    fingerDown(4, JumpPath);
    int frames = 0;
    float charged = 0;
    while (chassis().velocity().y <= 0 && frames < 200) {
        charged = std::max(charged, jump().JumpValue);
        h.frame();
        ++frames;
    }
    // Level 0 drains 7 a second: 10 / 7 = 1.43 s of charge, then the jump and its step.
    EXPECT_NEAR(frames * Harness::Step, 10.0f / 7.0f, 0.07f);
    EXPECT_NEAR(chassis().velocity().y, charged * Harness::Step / chassis().mass(), 1e-2);
    EXPECT_EQ(jump().CD, 0.0f);
    // Still held: nothing more charges and nothing fires again.
    float vy = chassis().velocity().y;
    h.frames(30);
    EXPECT_EQ(jump().JumpValue, 0);
    EXPECT_EQ(jump().CD, 0.0f);
    EXPECT_FLOAT_EQ(chassis().velocity().y, vy);
    EXPECT_EQ(h.find(JumpPath)->get<Image>()->color.a, 1);
}

TEST_F(PedalsTest, TheJumpOutlivesTheVehicleBodyItCharges) {
    // The pedal keeps the body it shakes while charging; the body goes (a lost vehicle, a failed
    // build) and is freed at the end of the frame, while the pedal resets it every frame.
    h.scene().destroy(h.find("Jeep/Body"));
    h.frames(3);
    fingerDown(4, JumpPath);
    h.frames(2);
    fingerUp(4, JumpPath);
    h.frame();
    Vec2 before = chassis().velocity();
    h.frame();
    EXPECT_GT(chassis().velocity().y, before.y);
}

TEST(JumpChargeTest, TheChargeCountsFramesNotSeconds) {
    struct Rate {
        float frameTime;
        int frames;
        float charge;
    };
    for (const Rate& r : {Rate{1.0f / 30, 15, 2175}, Rate{1.0f / 60, 30, 4350}}) {
        Harness h;
        ASSERT_TRUE(h.loadRig());
        h.input().pressAt(h.centreOf(JumpPath), 4);
        h.frames(r.frames, r.frameTime);
        EXPECT_FLOAT_EQ(h.find(JumpPath)->get<JumpPedal>()->JumpValue, r.charge) << r.frames;
    }
}

// Every vehicle shows the charge: the pedal plays the clip on whatever body carries the tag.
TEST(JumpChargeTest, EveryVehicleBodyGlowsWhileTheJumpCharges) {
    for (int vehicle : {0, 9}) {
        SCOPED_TRACE(vehicle == 9 ? "Train" : "Jeep");
        leveltest::LevelHarness h;
        h.addFixture("F1", "Flat.json");
        h.store().setInt("vehicle", vehicle);
        ASSERT_TRUE(h.load("F1"));
        h.frame();
        SceneObject* body = h.tagged("VehicleBody");
        auto* picture = body->get<SpriteRenderer>();
        auto* jump = h.find(JumpPath)->get<JumpPedal>();
        jump->onPointerDown({});
        h.frames(12);
        auto* anim = body->get<AnimationPlayer>();
        ASSERT_NE(anim, nullptr);
        EXPECT_TRUE(anim->isPlaying());
        EXPECT_NE(picture->color, (Color{1, 1, 1, 1}));
        jump->onPointerUp({});
        h.frame();
        EXPECT_EQ(picture->color, (Color{1, 1, 1, 1}));
    }
}

TEST_F(PedalsTest, TheBodyReturnsToItsRestPoseAndLookWhenTheChargeEnds) {
    SceneObject* body = h.find("Jeep/Body");
    auto* picture = body->get<SpriteRenderer>();
    Vec3 restPosition = body->localPosition();
    float restAngle = body->localEulerZ();
    fingerDown(4, JumpPath);
    h.frames(12);
    ASSERT_TRUE(body->get<AnimationPlayer>()->isPlaying());
    EXPECT_NE(picture->color, (Color{1, 1, 1, 1}));  // the charging glow
    // Knocked about while charging (nothing holds it in place then).
    body->setLocalEulerZ(30);
    body->setLocalScale({1.2f, 0.8f, 1});
    body->setLocalPosition({0.5f, 0, 0});
    fingerUp(4, JumpPath);
    h.frame();
    EXPECT_FALSE(body->get<AnimationPlayer>()->isPlaying());
    EXPECT_EQ(picture->color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(body->localScale().x, 1.0f);
    EXPECT_EQ(body->localScale().y, 1.0f);
    EXPECT_NEAR(body->localEulerZ(), restAngle, 1e-3);
    EXPECT_NEAR(body->localPosition().x, restPosition.x, 1e-6);
    EXPECT_NEAR(body->localPosition().y, restPosition.y, 1e-6);
}

}  // namespace

namespace {

// The level camera keeps the vehicle near the screen's middle row, closest at an orthographic size
// of 17 (34 units of height); the ground ahead runs at about that row, and a crest a few units
// over it must not hide behind a pedal.
TEST_F(PedalsTest, TheBoostButtonStaysClearOfTheGroundAheadAtADesktopsAndAPhonesSize) {
    constexpr float ClosestViewHeight = 34;
    constexpr float ClearOver = 3;  // world units over the vehicle's row that stay in view
    const int width = Screen::width, height = Screen::height;
    for (auto [w, hgt] : {std::pair{1280, 720}, std::pair{2340, 1080}}) {
        Screen::width = w;
        Screen::height = hgt;
        auto& layout = h.scene().service<UILayout>();
        layout.compute(w, hgt);
        for (const char* path : {"GameCanvas/Pedals/BoostMeter", "GameCanvas/Pedals/BoostTrack"}) {
            const UINode* n = layout.node(h.find(path));
            ASSERT_NE(n, nullptr) << path;
            SDL_Rect r = n->screenBounds();
            float clearRow = hgt / 2.0f - ClearOver * hgt / ClosestViewHeight;
            EXPECT_LE(r.y + r.h, clearRow) << path << " at " << w << "x" << hgt;
            EXPECT_GE(r.y, 0) << path << " stays on the screen";
        }
    }
    Screen::width = width;
    Screen::height = height;
}

}  // namespace
