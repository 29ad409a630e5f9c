// The sound of a level as a listener hears it: F0 driven with gas and jump held, its mix
// rendered through OpenAL's loopback device into memory and measured.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "audio/AudioDevice.hpp"
#include "game/level/LevelHarness.hpp"
#include "vehicle/HoldPedals.hpp"

using leveltest::LevelHarness;

namespace {

constexpr int Rate = 44100;

TEST(SoundMixTest, FourteenSecondsOfAForestLevelCentreOnZero) {
    LevelHarness h;
    engine::AudioDevice::open(engine::AudioDevice::Mode::Loopback, Rate);
    if (engine::AudioDevice::instance().silent()) GTEST_SKIP() << "OpenAL has no loopback device";
    game::HeldPedals held;
    held.gas = held.jump = true;
    h.engine().addSystem(std::make_unique<game::HoldPedals>(held));
    ASSERT_TRUE(h.load("F0"));
    h.gas = true;
    double sum = 0, squares = 0;
    long count = 0;
    const int perFrame = int(std::lround(LevelHarness::Step * Rate));
    for (int frame = 0; frame < 14 * 50; ++frame) {
        h.frame();
        std::vector<float> stereo = engine::AudioDevice::instance().render(perFrame);
        for (std::size_t i = 0; i < stereo.size(); i += 2) {
            sum += stereo[i];
            squares += double(stereo[i]) * stereo[i];
            ++count;
        }
    }
    engine::AudioDevice::open(engine::AudioDevice::Mode::Silent);
    ASSERT_GT(count, 0);
    double mean = sum / double(count), rms = std::sqrt(squares / double(count));
    EXPECT_GT(rms, 0.05) << "the level is heard";
    EXPECT_LT(std::fabs(mean), 0.005) << "mean " << mean << " at RMS " << rms;
}

}  // namespace
