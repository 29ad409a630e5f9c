// How many particles an effect has over time: rate, bursts, lifetime, cap, stop and one-shot
// cycles.
#include <gtest/gtest.h>

#include "core/Scene.hpp"
#include "fx/ParticleEffect.hpp"

using namespace engine;

namespace {

// Steps one effect by hand through simulate() and checks how many particles live and where they
// go. Each test sets the effect's fields first, then calls play() or emit(), then lets run()
// advance time in small fixed steps. The fixed seed and the ten-second lifetime set here keep
// counts steady, so particles die during a test just where it shortens that lifetime.
struct Effect : ::testing::Test {
    Scene scene{"Fx", nullptr};
    ParticleEffect* fx = nullptr;
    void SetUp() override {
        auto* o = scene.createObject("Dust");
        fx = o->add<ParticleEffect>();  // awake has run: playing from now
        fx->randomSeed = 1;
        fx->startLifetime = {10, 10};
    }
    void run(float seconds, float dt = 0.02f) {
        // The small margin keeps rounding in the summed t from adding a step: 1 s is 50 steps of
        // 0.02 s. The last step is not shortened, so a time between steps runs over.
        for (float t = 0; t < seconds - 1e-4f; t += dt) fx->simulate(dt);
    }
};

struct CountCase {
    const char* what;
    float rate;
    // Each burst is a time in seconds and a particle count.
    std::vector<Vec2> bursts;
    float lifetime, seconds;
    int maxParticles;
    std::size_t expected;
};

TEST_F(Effect, CountsFollowRateBurstsLifetimeAndCap) {
    const CountCase cases[] = {
        {"rate for one second", 10, {}, 10, 1.0f, 500, 10},
        {"rate for a second and a half", 10, {}, 10, 1.5f, 500, 15},
        {"bursts inside the window", 0, {{0.5f, 7}, {2.0f, 3}}, 10, 1.0f, 500, 7},
        {"a burst at the start and rate", 4, {{0, 5}}, 10, 0.5f, 500, 7},
        {"short lives keep a steady count", 50, {}, 0.2f, 2.0f, 500, 10},
        {"capped", 100, {}, 10, 2.0f, 25, 25},
    };
    for (const auto& c : cases) {
        // The same effect serves all the cases, so particles left by the one before must go first.
        fx->clear();
        fx->rateOverTime = c.rate;
        fx->bursts = c.bursts;
        fx->startLifetime = {c.lifetime, c.lifetime};
        fx->maxParticles = c.maxParticles;
        // Longer than the longest run of 2 s, so no burst repeats in a second cycle.
        fx->duration = 5;
        fx->play();
        run(c.seconds);
        // One particle of slack, since a rate may round either way at a step's edge. Worked
        // counts: 4 * 0.5 + 5 = 7 with a burst, 50 * 0.2 = 10 alive with short lives.
        EXPECT_NEAR(double(fx->particleCount()), double(c.expected), 1.0) << c.what;
    }
}

TEST_F(Effect, LoopingRepeatsBurstsEveryCycle) {
    fx->rateOverTime = 0;
    fx->duration = 1;
    fx->looping = true;
    fx->bursts = {{0, 4}};
    fx->play();
    // Runs 151 steps to 3.02 s, just past the start of the fourth cycle: 4 bursts of 4 make 16.
    run(3.01f);
    EXPECT_EQ(fx->particleCount(), 16u);  // cycles starting at 0, 1, 2 and 3 s
}

TEST_F(Effect, EmissionOffAndStopKeepLivingParticlesUntilTheyDie) {
    fx->rateOverTime = 20;
    fx->startLifetime = {0.5f, 0.5f};
    fx->play();
    run(0.5f);
    std::size_t alive = fx->particleCount();
    EXPECT_GT(alive, 5u);
    // Switching emission off leaves the effect playing, while stop() below ends that as well.
    // Neither removes living particles.
    fx->emitting = false;
    run(0.1f);
    EXPECT_LT(fx->particleCount(), alive);
    EXPECT_TRUE(fx->isPlaying());
    fx->emitting = true;
    fx->stop();
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_GT(fx->particleCount(), 0u);
    // Longer than the 0.5 s lifetime: simulate() must go on ageing particles after a stop.
    run(0.6f);
    EXPECT_EQ(fx->particleCount(), 0u);
    fx->emit(3);  // emit works whether or not the effect plays
    EXPECT_EQ(fx->particleCount(), 3u);
}

TEST_F(Effect, AOneShotEffectStopsPlayingWhenItsParticlesAreGone) {
    fx->looping = false;
    fx->duration = 0.5f;
    fx->rateOverTime = 10;
    fx->startLifetime = {0.3f, 0.3f};
    fx->play();
    run(0.5f);
    EXPECT_FALSE(fx->isEmitting());
    EXPECT_TRUE(fx->isPlaying());
    // The last particles are born by 0.5 s and live 0.3 s, so all are gone before 0.9 s.
    run(0.4f);
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_EQ(fx->particleCount(), 0u);
}

TEST_F(Effect, EmissionBeyondAnyRoomFillsTheCapInOneStep) {
    struct Case {
        const char* what;
        float rate, duration;
        std::vector<Vec2> bursts;
        std::size_t atLeast;
    };
    // In one 0.02 s step, 1e12 per second asks for 2e10 particles, more than an int holds, and 5e9
    // asks for 1e8.
    const Case cases[] = {
        {"a rate past an int in one step", 1e12f, 5, {}, 50},
        {"a burst past an int", 0, 5, {{0.01f, 3e9f}}, 50},
        {"a rate of a hundred million in one step", 5e9f, 5, {}, 50},
        // 0.02 s less one cycle rounds back to 0.02 s: the cycles would never run out.
        {"cycles too short to count", 0, 1e-12f, {{0, 1}}, 1},
    };
    for (const auto& c : cases) {
        fx->clear();
        fx->rateOverTime = c.rate;
        fx->duration = c.duration;
        fx->looping = true;
        fx->bursts = c.bursts;
        fx->maxParticles = 50;
        fx->play();
        fx->simulate(0.02f);
        EXPECT_GE(fx->particleCount(), c.atLeast) << c.what;
        EXPECT_LE(fx->particleCount(), 50u) << c.what;
    }
}

TEST_F(Effect, ParticlesLeaveAlongTheShapesTurnAndFallWithGravity) {
    fx->rateOverTime = 0;
    fx->startSpeed = {2, 2};
    fx->shape.type = ParticleShape::Type::Cone;
    // No angle and no radius leave a single direction and starting point, so the result can be
    // worked out exactly.
    fx->shape.angle = 0;
    fx->shape.radius = 0;
    fx->shape.rotation = 90;  // +y turned a quarter to the left: towards -x
    fx->gravity = {0, -10};
    fx->object().setPosition({5, 1, 0});
    fx->emit(1);
    fx->simulate(0.1f);
    // Speed 2 for 0.1 s moves it 0.2 towards -x from 5, and gravity gives -10 * 0.1 = -1. Height
    // is only checked to have dropped, as the distance depends on how a step is integrated.
    const auto& p = fx->particles().front();
    EXPECT_NEAR(p.position.x, 5 - 0.2f, 1e-3f);
    EXPECT_NEAR(p.velocity.y, -1.0f, 1e-3f);
    EXPECT_LT(p.position.y, 1.0f);
}

}  // namespace
