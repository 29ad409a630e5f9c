// Particles driven by the vehicle and the ground: the wheel's spray, the exhaust and the debris
// bursts, each through the shared flags it reads.
#include <cmath>

#include <gtest/gtest.h>

#include "fx/ParticleEffect.hpp"
#include "game/level/LevelHarness.hpp"
#include "level/lose.hpp"
#include "physics/Collision.hpp"
#include "physics/FixedJoint.hpp"
#include "physics/RigidBody.hpp"
#include "vehicle/BackWheel.hpp"
#include "vehicle/GasOnTouch.hpp"
#include "vehicle/reverseTouch.hpp"
#include "world/ExhaustePs.hpp"
#include "world/GroundDust.hpp"
#include "world/GroundMudPS.hpp"

using game::BackWheel;
using leveltest::LevelHarness;

namespace {

// The defaults describe a vehicle at rest on plain ground with no pedal pressed, so a case names
// only what differs. The game keeps these flags as statics, and apply writes all six each time so
// that no case inherits one from the case before.
struct Flags {
    bool gas = false, reverse = false, onGround = true, inFluid = false, clear = true, lost = false;
    void apply() const {
        game::GasOnTouch::GasOn = gas;
        game::reverseTouch::Reverse = reverse;
        BackWheel::BWIsCollided = onGround;
        BackWheel::FluidsCollided = inFluid;
        BackWheel::GroundPS = clear;
        game::lose::Lose = lost;
    }
};

// The Jeep on flat ground in a forest level, held still, with its spray and exhaust found; the
// scripts are driven by hand with the flags each case sets.
struct JeepRig {
    LevelHarness h;
    game::GroundMudPS* spray = nullptr;
    game::ExhaustePs* exhaust = nullptr;
    engine::RigidBody* wheel = nullptr;

    // The spray and the exhaust are found by component instead of by name; if several objects
    // carried one, the last visited would be kept.
    JeepRig() {
        EXPECT_TRUE(h.loadFixture("Flat.json"));
        h.frames(2);
        h.scene().forEachObject([&](engine::SceneObject& o) {
            if (auto* s = o.get<game::GroundMudPS>()) spray = s;
            if (auto* e = o.get<game::ExhaustePs>()) exhaust = e;
        });
        wheel = h.tagged("BackWheel")->get<engine::RigidBody>();
        EXPECT_NE(spray, nullptr);
        EXPECT_NE(exhaust, nullptr);
    }
    // Puts the statics back to the resting defaults, so that the next test does not start with a
    // pedal down or a lost run.
    ~JeepRig() { Flags{}.apply(); }
    // Speed and flags must be in place before update reads them. The rate returned lives in the
    // particle effect and survives between calls, which lets a later case check that an update
    // left it alone.
    float sprayAt(float vx, const Flags& f) {
        wheel->setVelocity({vx, 0});
        f.apply();
        spray->update();
        return spray->GroundDustps->rateOverTime;
    }
    float exhaustWith(const Flags& f) {
        f.apply();
        exhaust->update();
        return exhaust->exhaustePs->rateOverTime;
    }
};

// With gas the rate is 100 - 5 * vx: 50 at 10 and 120 at -4. In reverse the sign turns, 100 + 5 *
// vx, so -10 gives 50. With both pedals at 5 the result is 125, where gas would have given 75.
TEST(VehicleParticlesTest, TheWheelSpraysHardestPullingAwaySlowlyOnPlainGround) {
    JeepRig r;
    Flags gas{.gas = true}, reverse{.reverse = true}, both{.gas = true, .reverse = true};
    EXPECT_FLOAT_EQ(r.sprayAt(0, gas), 100);
    EXPECT_EQ(r.spray->GroundDustps->shape.rotation, game::GroundMudPS::GasRotation);
    EXPECT_FLOAT_EQ(r.sprayAt(10, gas), 50);
    EXPECT_FLOAT_EQ(r.sprayAt(-4, gas), 120);
    EXPECT_FLOAT_EQ(r.sprayAt(-10, reverse), 50);
    EXPECT_EQ(r.spray->GroundDustps->shape.rotation, game::GroundMudPS::ReverseRotation);
    EXPECT_FLOAT_EQ(r.sprayAt(5, both), 125) << "reverse wins";
    EXPECT_FLOAT_EQ(r.sprayAt(0, Flags{}), 0);

    // In the air: nothing; landing at vx 5 with gas: 75.
    EXPECT_FLOAT_EQ(r.sprayAt(5, Flags{.gas = true, .onGround = false}), 0);
    // The 75 set here is the mark for the cases below. At vx 1 a fresh calculation would give 95,
    // so reading 75 again shows that the update did not touch the rate.
    EXPECT_FLOAT_EQ(r.sprayAt(5, gas), 75);
    // Touching but not plain ground, or too fast: the rate stays.
    EXPECT_FLOAT_EQ(r.sprayAt(1, Flags{.gas = true, .inFluid = true}), 75);
    EXPECT_FLOAT_EQ(r.sprayAt(1, Flags{.gas = true, .clear = false}), 75);
    // The formula would give -25 at this speed; the rate is kept instead.
    EXPECT_FLOAT_EQ(r.sprayAt(25, gas), 75);
    EXPECT_FLOAT_EQ(r.sprayAt(1, Flags{.gas = true, .lost = true}), 75);
}

TEST(VehicleParticlesTest, TheExhaustFollowsThePedalsTheFluidAndTheLoss) {
    JeepRig r;
    // The rate before each update is part of the case, because some combinations set it and others
    // leave it. One pedal lights the exhaust, and fluid puts it out as long as a pedal is down. A
    // loss puts it out with one pedal but leaves it as it was with both. With no pedal it goes out
    // on plain ground and is left alone in fluid.
    struct Case {
        Flags flags;
        float before, after;
    } cases[] = {
        {{.gas = true}, 0, 60},
        {{.reverse = true}, 0, 60},
        {{.gas = true, .reverse = true}, 0, 60},
        {{.gas = true, .inFluid = true}, 60, 0},
        {{.reverse = true, .lost = true}, 60, 0},
        {{.gas = true, .reverse = true, .inFluid = true}, 60, 0},
        {{.gas = true, .reverse = true, .lost = true}, 60, 60},
        {{.gas = true, .reverse = true, .lost = true}, 0, 0},
        {{}, 60, 0},
        {{.inFluid = true}, 60, 60},
        {{.inFluid = true, .lost = true}, 0, 0},
    };
    for (const auto& c : cases) {
        // Written straight to the effect, so each case starts from its own rate and not from the
        // result of the one before.
        r.exhaust->exhaustePs->rateOverTime = c.before;
        EXPECT_EQ(r.exhaustWith(c.flags), c.after)
            << "gas " << c.flags.gas << " reverse " << c.flags.reverse << " fluid "
            << c.flags.inFluid << " lost " << c.flags.lost << " from " << c.before;
    }
    // None of these cases may touch the stored rate that the exhaust is lit with.
    EXPECT_EQ(r.exhaust->em_rate, 60);
}

// The update sets the emission first and only then clears em_rate, so the first call still returns
// 60 and the second returns 0.
TEST(VehicleParticlesTest, AnExhaustOfTheTrucktorOffAFixedJointGoesOutForGood) {
    JeepRig r;
    r.exhaust->Trucktor->name = "Trucktor";
    EXPECT_EQ(r.exhaustWith(Flags{.gas = true}), 60) << "this frame still smokes";
    EXPECT_EQ(r.exhaust->em_rate, 0);
    EXPECT_EQ(r.exhaustWith(Flags{.gas = true}), 0);
    // Changing the name back does not help: em_rate is already 0 and nothing in the update
    // restores it.
    r.exhaust->Trucktor->name = "Jeep";
    EXPECT_EQ(r.exhaustWith(Flags{.gas = true}), 0) << "never back";

    JeepRig fixed;
    fixed.exhaust->Trucktor->name = "Trucktor";
    // The joint goes on the exhaust's parent, and its presence alone keeps em_rate at 60 under the
    // same name.
    fixed.exhaust->object().parent()->add<engine::FixedJoint>();
    fixed.exhaustWith(Flags{.gas = true});
    EXPECT_EQ(fixed.exhaust->em_rate, 60);
}

// The scene name decides which world's debris is thrown, so each list holds an effect of a
// different name. The last frame runs after the component and the ball are added, before any hit.
// The ball has no gravity, so only hit gives it speed.
struct DustRig {
    LevelHarness h;
    game::GroundDust* dust = nullptr;
    engine::SceneObject* ball = nullptr;

    explicit DustRig(const std::string& sceneName) {
        EXPECT_TRUE(h.loadFixture("Flat.json", sceneName));
        h.frame();
        engine::SceneObject* ground = h.scene().createObject("Dusty");
        dust = ground->add<game::GroundDust>();
        dust->ForestPS = {"effects/ForestBurst"};
        dust->SnowPS = {"effects/SnowBurst"};
        dust->DesertPS = {"effects/DesertBurst"};
        dust->RockyPS = {"effects/RockyBurst"};
        ball = h.scene().createObject("Ball");
        ball->add<engine::RigidBody>()->setGravityScale(0);
        h.frame();
    }
    // A hit at squared speed v2; the burst's start size, or -1 when none came.
    float hit(float v2) {
        // Splits the squared speed 0.36 to 0.64, so the two squares add up to v2 again: 20 becomes
        // 7.2 + 12.8. A rule that looked at one axis alone would give other sizes.
        ball->get<engine::RigidBody>()->setVelocity(
            {std::sqrt(v2 * 0.36f), -std::sqrt(v2 * 0.64f)});
        engine::Collision c;
        c.other = ball;
        c.points = {{3, 1}};
        std::size_t before = bursts().size();
        dust->onCollisionEnter(c);
        auto after = bursts();
        // Success is judged by a grown count, and -1 cannot be mistaken for a real size.
        return after.size() > before ? after.back()->startSize.x : -1;
    }
    // The name ending is common to all four effects, so one search serves every world; destroyed
    // copies are left out.
    std::vector<engine::ParticleEffect*> bursts() {
        std::vector<engine::ParticleEffect*> out;
        h.scene().forEachObject([&](engine::SceneObject& o) {
            if (o.name.find("Burst(Clone)") != std::string::npos && !o.isDestroyed())
                out.push_back(o.get<engine::ParticleEffect>());
        });
        return out;
    }
};

// The size is v2 / 150, and a hit must be above 20 to count: 20 throws nothing, 20.5 gives about
// 0.137. At 3000 the quotient is 20, which D3 shows in full while F1 stops at 15, I2 at 10 and C4
// at 5. CDemo at 600 gives 4, below its cap. The last two scenes throw nothing.
TEST(VehicleParticlesTest, AHitThrowsTheWorldsDebrisSizedByItsSpeedUpToTheWorldsCap) {
    struct Case {
        const char* scene;
        float v2, size;
    } cases[] = {{"F1", 20, -1},    {"F1", 20.5f, 20.5f / 150}, {"F1", 3000, 15},
                 {"D3", 3000, 20},  {"I2", 3000, 10},           {"C4", 3000, 5},
                 {"CDemo", 600, 4}, {"LearnToPlay", 3000, -1},  {"MainMenu", 3000, -1}};
    for (auto c : cases) {
        // A new rig for each case, because the world comes from the scene and old bursts would
        // blur the count.
        DustRig r(c.scene);
        EXPECT_NEAR(r.hit(c.v2), c.size, 1e-3) << c.scene << " at v2 " << c.v2;
    }
    DustRig r("F1");
    r.hit(100);
    auto copies = r.bursts();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0]->object().name, "ForestBurst(Clone)");
    EXPECT_EQ(copies[0]->object().position().xy(), engine::Vec2(3, 1));
    EXPECT_GT(copies[0]->particleCount(), 0u);
    // 49 frames are 0.98 s, so the burst is still there; two more make 1.02 s.
    r.h.frames(49);
    EXPECT_EQ(r.bursts().size(), 1u);
    r.h.frames(2);
    EXPECT_EQ(r.bursts().size(), 0u) << "a burst lives one second";
}

}  // namespace
