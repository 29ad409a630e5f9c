// What a listener would hear: sources played through OpenAL's loopback device, whose output the
// test mixes and measures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "audio/Audio.hpp"
#include "audio/AudioDevice.hpp"
#include "audio/AudioSource.hpp"
#include "engine/audio/Signal.hpp"

using namespace engine;
using enginetest::rmsOf;

namespace {

// Plays sources into a device whose output goes nowhere until the test asks for it, then measures
// the samples. hear() mixes the next stretch of sound and level() reduces one to its loudness,
// which the tests compare before and after a change. Mixing moves the sound on, while
// Audio::advance moves the sources' own clock, on which a delayed play waits. The device is shared
// by the process, so the fixture leaves a silent one behind.
constexpr int kRate = 44100;
// The level below which output counts as silence; sounding output is expected above 0.1, a hundred
// times as much.
constexpr float kQuiet = 1e-3f;

class Loopback : public ::testing::Test {
  protected:
    void SetUp() override {
        AudioDevice::open(AudioDevice::Mode::Loopback, kRate);
        // Skipping leaves SetUp here and the test body is not run, but TearDown still is, with
        // source null.
        if (AudioDevice::instance().silent()) GTEST_SKIP() << "OpenAL has no loopback device";
        enginetest::addSineClip("test/tone441", 2.f, 441);
        enginetest::addSineClip("test/blip", 0.1f, 441);
        source = std::make_unique<AudioSource>();
        source->setClip("test/tone441");
    }
    void TearDown() override {
        Audio::setPaused(false);
        // The source goes before its device is replaced, so that it gives up its voice on the
        // device it played on.
        source.reset();
        AudioDevice::open(AudioDevice::Mode::Silent);
    }
    // The next `seconds` of output, left channel; the first few milliseconds after a change are
    // skipped, as the mixer fades between states to avoid clicks.
    std::vector<float> hear(float seconds) {
        // Mixes 10 ms and throws it away, so each call uses up that much more of the clip than it
        // returns.
        AudioDevice::instance().render(kRate / 100);
        return enginetest::leftChannel(AudioDevice::instance().render(int(seconds * kRate)));
    }
    // Takes 0.11 s of output in all; four calls in a row stay well inside the two-second tone.
    float level() { return rmsOf(hear(0.1f)); }

    std::unique_ptr<AudioSource> source;
};

TEST_F(Loopback, PitchSetsTheFrequencyHeard) {
    const std::pair<float, float> cases[] = {{1.f, 441.f}, {2.f, 882.f}, {0.6f, 264.6f}};
    for (auto [pitch, hz] : cases) {
        source->setPitch(pitch);
        // Playing again restarts the tone, so each pitch is measured from the start of the clip.
        source->play();
        EXPECT_NEAR(enginetest::toneHz(hear(0.2f), kRate), hz, hz * 0.02f) << "pitch " << pitch;
    }
}

TEST_F(Loopback, AudibleOnBothChannelsAlike) {
    source->play();
    AudioDevice::instance().render(kRate / 100);
    std::vector<float> stereo = AudioDevice::instance().render(kRate / 10);
    std::vector<float> right(stereo.size() / 2);
    // The samples alternate left and right, so the right channel has the odd places.
    for (std::size_t i = 0; i < right.size(); ++i) right[i] = stereo[2 * i + 1];
    float left = rmsOf(enginetest::leftChannel(stereo));
    EXPECT_GT(left, 0.1f);
    EXPECT_NEAR(rmsOf(right), left, left * 0.05f);
}

TEST_F(Loopback, VolumeAndMuteSetTheLevel) {
    source->play();
    float full = level();
    ASSERT_GT(full, 0.1f);
    source->setVolume(0.5f);
    // Measured against the full level, so the test doesn't depend on how loud the clip itself is.
    EXPECT_NEAR(level() / full, 0.5f, 0.03f);
    source->setMute(true);
    EXPECT_LT(level(), kQuiet);
    source->setMute(false);
    // Back at half and not at full: muting leaves the volume setting as it was.
    EXPECT_NEAR(level() / full, 0.5f, 0.03f);
}

TEST_F(Loopback, PausesFallSilentAndResume) {
    source->setLoop(true);
    source->play();
    EXPECT_GT(level(), 0.1f);
    source->pause();
    EXPECT_LT(level(), kQuiet);
    source->unPause();
    EXPECT_GT(level(), 0.1f);
    Audio::setPaused(true);
    EXPECT_LT(level(), kQuiet);
    Audio::setPaused(false);
    EXPECT_GT(level(), 0.1f);
    source->stop();
    EXPECT_LT(level(), kQuiet);
}

TEST_F(Loopback, AOneShotFallsSilentAtItsEnd) {
    source->setClip("test/blip");
    source->play();
    std::vector<float> heard = hear(0.3f);
    // The blip lasts 0.1 s. The windows, up to 0.08 s and from 0.15 s on, keep clear of its end,
    // where the exact sample and any fade would matter.
    EXPECT_GT(rmsOf(heard, 0, kRate * 8 / 100), 0.1f);
    EXPECT_LT(rmsOf(heard, kRate * 15 / 100), kQuiet);
}

TEST_F(Loopback, ALoopedOneShotKeepsSounding) {
    source->setClip("test/blip");
    source->setLoop(true);
    source->play();
    std::vector<float> heard = hear(0.5f);
    // By 0.4 s the blip would have ended several times over. No Audio::advance is called, so the
    // repeats come from the mixing alone.
    EXPECT_GT(rmsOf(heard, kRate * 4 / 10), 0.1f);
}

TEST_F(Loopback, ADelayedPlayIsSilentUntilItsDelay) {
    source->playDelayed(0.5f);
    // The two advances add up to the delay exactly, with a check at the halfway point.
    Audio::advance(0.25f);
    EXPECT_LT(level(), kQuiet);
    Audio::advance(0.25f);
    EXPECT_GT(level(), 0.1f);
}

TEST_F(Loopback, SourcesGiveTheirVoicesBack) {
    // The source already has its clip here, so the counts below show that a voice is taken by
    // playing and not by setting a clip.
    std::size_t before = AudioDevice::instance().voiceCount();
    auto other = std::make_unique<AudioSource>();
    other->setClip("test/blip");
    other->play();
    source->play();
    EXPECT_EQ(AudioDevice::instance().voiceCount(), before + 2);
    other->stop();
    EXPECT_EQ(AudioDevice::instance().voiceCount(), before + 1);
    source.reset();  // destroyed while playing
    EXPECT_EQ(AudioDevice::instance().voiceCount(), before);
}

TEST(AudioOutput, TheNullDriverStillGivesRealVoices) {
    // CI runs with ALSOFT_DRIVERS=null: the default device then opens and sources use real
    // OpenAL voices, so the tests exercise the same calls a player's machine makes.
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    // The null check comes first because a std::string can't be made from a null pointer.
    if (!drivers || std::string(drivers) != "null") GTEST_SKIP() << "not under the null driver";
    AudioDevice::open(AudioDevice::Mode::Default);
    EXPECT_FALSE(AudioDevice::instance().silent()) << AudioDevice::instance().description();
    AudioDevice::open(AudioDevice::Mode::Silent);
}

}  // namespace
