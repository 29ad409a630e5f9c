// What an audio source says about itself (playing, position) as a game script drives it, on each
// kind of device: the silent one of a machine without sound, the default one (the null driver
// under CI) and a loopback one. The answers must not depend on the device.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/Audio.hpp"
#include "audio/AudioDevice.hpp"
#include "audio/AudioSource.hpp"
#include "engine/audio/Signal.hpp"

using namespace engine;

namespace {

// Drives audio sources through scripted steps and checks what they report after each one. A Case
// is a list of Steps, and the parameterised test runs every case on each of the three device modes
// with one set of expected answers. The tests at the end use several sources together, or check
// the limits of settings, on the silent device alone. Time moves only through Audio::advance, and
// the global pause belongs to the process, so both fixtures lift it when they finish.
constexpr const char* kHalfSecond = "test/half-second";
// Negative, so it can't be mistaken for a position in a clip; the exact comparison below works
// because the value is only copied.
constexpr float kUnchecked = -1;

// The expected answers hold at the end of the step: {play, 0.25f, true, 0.25f} starts the clip,
// lets a quarter second pass and then wants position 0.25. An advance of 0 checks the immediate
// effect of the action.
struct Step {
    std::function<void(AudioSource&)> act;  // what the script does this frame
    float advance;                          // then this much unscaled time passes
    bool playing;                           // what isPlaying() says afterwards
    float time = kUnchecked;                // and time(), when given
};

struct Case {
    const char* name;
    std::vector<Step> steps;
};

// For steps in which the script leaves the source alone and only time passes.
void nothing(AudioSource&) {}
void play(AudioSource& s) {
    s.play();
}
void stop(AudioSource& s) {
    s.stop();
}
void pause(AudioSource& s) {
    s.pause();
}
void unPause(AudioSource& s) {
    s.unPause();
}
// The delay is captured by value because the returned function is stored in the table and called
// long after this one has returned.
auto delayed(float seconds) {
    return [seconds](AudioSource& s) { s.playDelayed(seconds); };
}
// Ignores the source it is given: the pause is held by Audio, so it stays on through later steps
// until a step or TearDown lifts it.
auto globalPause(bool on) {
    return [on](AudioSource&) { Audio::setPaused(on); };
}
// Runs the actions from left to right within one step, with no time passing between them. The
// order matters: both(globalPause(true), play) starts a source under the pause, while
// both(delayed(0.25f), globalPause(true)) pauses a countdown already begun. The actions are copied
// into the result, so it can outlive the call.
template <class... F>
auto both(F... f) {
    return [=](AudioSource& s) { (f(s), ...); };
}

// The clip lasts 0.5 s; steps use binary fractions of a second so sums are exact.
const Case kCases[] = {
    {"OneShotEndsAfterItsLength",
     {{play, 0.25f, true, 0.25f}, {nothing, 0.125f, true, 0.375f}, {nothing, 0.125f, false, 0}}},
    {"LoopDoesNotEnd",
     {{[](AudioSource& s) { s.setLoop(true), s.play(); }, 1.25f, true, 0.25f},
      {nothing, 10.f, true, 0.25f}}},
    {"LoopSwitchedOffFinishesThePassItIsIn",
     {{[](AudioSource& s) { s.setLoop(true), s.play(); }, 0.75f, true, 0.25f},
      {[](AudioSource& s) { s.setLoop(false); }, 0.125f, true, 0.375f},
      {nothing, 0.125f, false}}},
    {"PitchIsAlsoPlaybackSpeed",
     {{[](AudioSource& s) { s.setPitch(2), s.play(); }, 0.125f, true, 0.25f},
      {nothing, 0.125f, false}}},
    {"PitchChangedWhilePlaying",
     {{play, 0.25f, true, 0.25f},
      {[](AudioSource& s) { s.setPitch(0.5f); }, 0.25f, true, 0.375f},
      {nothing, 0.25f, false}}},
    {"DelayedPlayStartsAfterItsDelay",
     {{delayed(0.5f), 0.25f, false, 0},
      {nothing, 0.25f, true, 0},
      {nothing, 0.25f, true, 0.25f},
      {nothing, 0.25f, false}}},
    {"TimePastTheDelayCountsIntoTheClip", {{delayed(0.25f), 0.5f, true, 0.25f}}},
    {"PlayReplacesADelayedPlay", {{delayed(1.f), 0.25f, false}, {play, 0.25f, true, 0.25f}}},
    {"StopCancelsADelayedPlay", {{delayed(0.25f), 0, false}, {stop, 1.f, false}}},
    {"PlayAgainRestarts", {{play, 0.25f, true, 0.25f}, {play, 0.125f, true, 0.125f}}},
    {"PauseHoldsThePlace",
     {{play, 0.25f, true, 0.25f},
      {pause, 1.f, false},
      {unPause, 0.125f, true, 0.375f},
      {nothing, 0.125f, false}}},
    {"PauseHoldsADelayedPlaysCountdown",
     {{delayed(0.5f), 0.25f, false},
      {pause, 1.f, false},
      {unPause, 0.125f, false},
      {nothing, 0.125f, true, 0}}},
    {"UnPauseDoesNotStartAStoppedSource", {{unPause, 0.25f, false}, {pause, 0, false}}},
    {"StopAfterPauseForgetsThePause",
     {{play, 0, true}, {pause, 0, false}, {stop, 0, false}, {play, 0.125f, true, 0.125f}}},
    {"MutedSourcesPlayOn",
     {{both(play, [](AudioSource& s) { s.setMute(true); }), 0.25f, true, 0.25f},
      {nothing, 0.25f, false}}},
    {"ZeroVolumePlaysOn",
     {{both(play, [](AudioSource& s) { s.setVolume(0); }), 0.25f, true, 0.25f}}},
    {"GlobalPauseHoldsPlayingSources",
     {{play, 0.25f, true, 0.25f},
      // Still "playing" under the global pause, so start-if-not-playing does not restart it.
      {globalPause(true), 1.f, true, 0.25f},
      {globalPause(false), 0.125f, true, 0.375f}}},
    {"GlobalPauseLiftedLeavesSelfPausedSourcesPaused",
     {{both(play, pause), 0, false},
      {globalPause(true), 0.25f, false},
      {globalPause(false), 0.25f, false, 0},
      {unPause, 0.125f, true, 0.125f}}},
    {"PlayUnderTheGlobalPauseWaitsForItToLift",
     {{both(globalPause(true), play), 1.f, true, 0}, {globalPause(false), 0.25f, true, 0.25f}}},
    {"GlobalPauseHoldsADelayedPlay",
     {{both(delayed(0.25f), globalPause(true)), 1.f, false}, {globalPause(false), 0.25f, true, 0}}},
    {"IgnoringTheListenerPausePlaysThrough",
     {{both([](AudioSource& s) { s.setIgnoreListenerPause(true); }, globalPause(true), play), 0.25f,
       true, 0.25f},
      {nothing, 0.25f, false}}},
    {"ANewClipStops",
     {{play, 0.25f, true}, {[](AudioSource& s) { s.setClip("test/other"); }, 0, false}}},
    {"NoClipNoPlay", {{both([](AudioSource& s) { s.setClip(""); }, play), 0.25f, false}}},
    {"AnUnknownClipDoesNotPlay",
     {{both([](AudioSource& s) { s.setClip("test/never-made"); }, play), 0.25f, false}}},
};

// The result becomes part of a test name, where GoogleTest accepts only letters, digits and
// underscores.
std::string modeName(AudioDevice::Mode m) {
    switch (m) {
        case AudioDevice::Mode::Silent:
            return "Silent";
        case AudioDevice::Mode::Default:
            return "Default";
        case AudioDevice::Mode::Loopback:
            return "Loopback";
    }
    // Reached only by a value outside the three modes; it gives that path a return value too.
    return "?";
}

// Each pairing of mode and case gets a fixture of its own, so no source state passes from one case
// to another. The source member is built before SetUp opens the device and destroyed after
// TearDown.
class SourceStates : public ::testing::TestWithParam<std::tuple<AudioDevice::Mode, Case>> {
  protected:
    void SetUp() override {
        AudioDevice::open(std::get<0>(GetParam()));
        enginetest::addSineClip(kHalfSecond, 0.5f, 440);
        enginetest::addSineClip("test/other", 0.5f, 660);
        source.setClip(kHalfSecond);
    }
    void TearDown() override {
        // Some cases end with the global pause still on, such as
        // IgnoringTheListenerPausePlaysThrough, and it would hold the sources of the next test.
        Audio::setPaused(false);
        source.stop();
    }
    AudioSource source;
};

// Positions add up over the steps. In PitchChangedWhilePlaying, 0.25 s at pitch 1 reaches 0.25,
// another 0.25 s at pitch 0.5 adds 0.125 to reach 0.375, and the last 0.25 s adds the 0.125 that
// ends the clip. A step may also cross a boundary: a delay of 0.25 s in a step of 0.5 s leaves
// 0.25 s of playing.
TEST_P(SourceStates, FollowTheScript) {
    const Case& c = std::get<1>(GetParam());
    int index = 0;
    for (const Step& step : c.steps) {
        // Names the failing step, counted from zero, since all steps share the checks below.
        SCOPED_TRACE("step " + std::to_string(index++));
        step.act(source);
        Audio::advance(step.advance);
        EXPECT_EQ(source.isPlaying(), step.playing);
        if (step.time != kUnchecked) EXPECT_NEAR(source.time(), step.time, 1e-4f);
        // No expected value allows for these 256 sample frames, so the position a source reports
        // has to follow Audio::advance and not how much was mixed.
        if (AudioDevice::instance().mode() == AudioDevice::Mode::Loopback)
            AudioDevice::instance().render(256);  // the mixer runs between frames
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, SourceStates,
                         ::testing::Combine(::testing::Values(AudioDevice::Mode::Silent,
                                                              AudioDevice::Mode::Default,
                                                              AudioDevice::Mode::Loopback),
                                            ::testing::ValuesIn(kCases)),
                         [](const auto& info) {
                             // Gives names such as "Loopback_LoopDoesNotEnd"; a case name must be
                             // unique in the table for the full name to be.
                             return modeName(std::get<0>(info.param)) + "_" +
                                    std::get<1>(info.param).name;
                         });

class Sources : public ::testing::Test {
  protected:
    void SetUp() override {
        AudioDevice::open(AudioDevice::Mode::Silent);
        enginetest::addSineClip(kHalfSecond, 0.5f, 440);
    }
    void TearDown() override { Audio::setPaused(false); }
    // Hands the caller a source that has its clip but has not been started. A looping one can't
    // run out during a test, so if it stops, something else stopped it.
    std::unique_ptr<AudioSource> make(bool loop) {
        auto s = std::make_unique<AudioSource>();
        s->setClip(kHalfSecond);
        s->setLoop(loop);
        return s;
    }
};

TEST_F(Sources, LiftingTheGlobalPauseResumesOnlyThoseThatWerePlaying) {
    auto playing = make(true), selfPaused = make(true), stopped = make(true);
    playing->play();
    selfPaused->play();
    selfPaused->pause();
    // From here three states lie under one pause: a source that was playing, one paused by its own
    // call, and one started and stopped while the pause is on.
    Audio::setPaused(true);
    stopped->play();
    stopped->stop();  // stopped while the game was paused
    Audio::advance(0.25f);
    Audio::setPaused(false);
    Audio::advance(0.125f);
    EXPECT_TRUE(playing->isPlaying());
    // The 0.25 s under the pause doesn't count; only the 0.125 s after it does.
    EXPECT_NEAR(playing->time(), 0.125f, 1e-4f);
    EXPECT_FALSE(selfPaused->isPlaying());
    // A source's own pause is kept apart from the global one, so lifting the latter leaves it set.
    EXPECT_TRUE(selfPaused->isPaused());
    EXPECT_FALSE(stopped->isPlaying());
}

TEST_F(Sources, OverlappingDelayedPlaysOfOneClip) {
    // A crash: the same clip five times, starting at 0, 0.1, 0.6, 1.0 and 1.1 s.
    const float delays[] = {0, 0.1f, 0.6f, 1.0f, 1.1f};
    std::vector<std::unique_ptr<AudioSource>> sources;
    for (float d : delays) {
        sources.push_back(make(false));
        sources.back()->playDelayed(d);
    }
    auto playingCount = [&] {
        return std::count_if(sources.begin(), sources.end(),
                             [](auto& s) { return s->isPlaying(); });
    };
    // Frames of 1/20 s; each clip lasts 0.5 s. Checked 0.05 s away from every start and end.
    const std::pair<float, long> expected[] = {{0.05f, 1}, {0.30f, 2}, {0.55f, 1}, {0.75f, 1},
                                               {1.05f, 2}, {1.15f, 2}, {1.55f, 1}, {1.65f, 0}};
    float t = 0;
    // Each clip runs from its delay to 0.5 s later. At 0.30 the first two overlap; at 0.55 the
    // first has ended and the second has until 0.6. At 1.05 the third (0.6 to 1.1) and fourth (1.0
    // to 1.5) sound, and at 1.15 the fifth has taken over from the third.
    for (auto [at, count] : expected) {
        // Adding 0.05 over and over isn't exact in floats. The margin stops the loop at the frame
        // nearest the checkpoint instead of running one more when the sum falls a hair short.
        while (t < at - 0.01f) {
            Audio::advance(0.05f);
            t += 0.05f;
        }
        EXPECT_EQ(playingCount(), count) << "at " << at << " s";
    }
}

// Pitch is held within 0 .. 3, so a negative one becomes 0 and does not play backwards; volume has
// its upper limit at 1.
TEST_F(Sources, SettingsAreClampedToWhatTheyCanMean) {
    AudioSource s;
    s.setPitch(10);
    EXPECT_FLOAT_EQ(s.pitch(), 3);
    s.setPitch(-1);
    EXPECT_FLOAT_EQ(s.pitch(), 0);
    s.setVolume(2);
    EXPECT_FLOAT_EQ(s.volume(), 1);
    // NaN compares false with everything and can slip through a plain range check; here the volume
    // still reads 1 afterwards.
    s.setVolume(std::nanf(""));
    EXPECT_FLOAT_EQ(s.volume(), 1);
}

}  // namespace
