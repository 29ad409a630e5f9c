// Samples made from recipes: the right length, pitch and shape, and loops that join up.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "audio/ClipRecipe.hpp"
#include "audio/Synthesiser.hpp"
#include "engine/audio/Signal.hpp"

using engine::AudioClip;
using engine::ClipRecipe;
using engine::Synthesiser;
using enginetest::rmsOf;

namespace {

// Malformed recipe text makes the JSON parser throw, which fails the test at this call.
// "test.json" and "test" are only labels, as no file is read.
AudioClip make(const std::string& text) {
    return Synthesiser::render(ClipRecipe::parse(nlohmann::json::parse(text), "test.json"), "test");
}

// Rounds rather than truncates, since a float such as 1.3f lies a little below 1.3 and could lose
// a sample. At 22050 samples per second, 0.3 s is sample 6615.
std::size_t at(const AudioClip& c, float seconds) {
    return std::size_t(std::lround(seconds * float(c.rate)));
}

// Takes the samples from `from` up to but not including `to`. Both must lie inside the clip,
// because nothing here clamps them: 0.1 to 0.9 s at 22050 is samples 2205 to 19844.
std::vector<float> slice(const AudioClip& c, float from, float to) {
    return {c.samples.begin() + long(at(c, from)), c.samples.begin() + long(at(c, to))};
}

// A square that is +1 for a quarter of its period and -1 for the rest averages -0.5, so the uneven
// duties pass only if that offset is taken out. Attack and release are 0 because ramps would weigh
// the periods unequally.
TEST(Synthesiser, EveryWaveAndPulseWidthCentresOnZero) {
    const char* waves[] = {R"("wave": "sine")",
                           R"("wave": "saw")",
                           R"("wave": "triangle")",
                           R"("wave": "square")",
                           R"("wave": "square", "duty": 0.25)",
                           R"("wave": "square", "duty": 0.1)",
                           R"("wave": "square", "duty": 0.7)"};
    for (const char* wave : waves) {
        // Whole periods: 441 Hz at 22050 samples per second is 50 samples each.
        AudioClip c =
            make(std::string(R"({"layers": [{)") + wave +
                 R"(, "freq": 441, "length": 1, "envelope": {"attack": 0, "release": 0}}]})");
        double sum = 0;
        for (float v : c.samples) sum += v;
        EXPECT_NEAR(sum / double(c.samples.size()), 0, 0.002) << wave;
    }
}

// The release comes on top of the length: 0.3 s + 0.2 s = 0.5 s, which is 4000 samples at 8000 per
// second.
TEST(Synthesiser, LengthIsTheRecipesDurationInSamples) {
    AudioClip c = make(R"({"rate": 8000, "layers": [{"wave": "sine", "length": 0.3,
                                                     "envelope": {"release": 0.2}}]})");
    EXPECT_EQ(c.rate, 8000);
    EXPECT_EQ(c.samples.size(), 4000u);
    EXPECT_FLOAT_EQ(c.length(), 0.5f);
}

TEST(Synthesiser, EachWaveSoundsAtItsFrequency) {
    for (const char* wave : {"sine", "square", "saw", "triangle"}) {
        AudioClip c = make(std::string(R"({"layers": [{"wave": ")") + wave +
                           R"(", "freq": 441, "length": 0.5}]})");
        EXPECT_NEAR(enginetest::toneHz(c.samples, c.rate), 441.f, 4.f) << wave;
        // At full scale a square has an rms of 1, a sine 0.71, a saw or triangle 0.58, so 0.4
        // leaves room for the envelope's ramps.
        EXPECT_GT(c.rms(), 0.4f) << wave;
    }
}

TEST(Synthesiser, NotesSoundAtTheirPitchesInTurn) {
    AudioClip c = make(R"({"tempo": 60, "layers": [{"wave": "sine", "notes": ["A4:1", "A5:1"],
                                                    "gate": 1, "envelope": {"release": 0}}]})");
    // At tempo 60 a beat lasts one second, so A4 fills the first second and A5 the next. The
    // slices stay 0.1 s clear of the change between them.
    EXPECT_NEAR(enginetest::toneHz(slice(c, 0.1f, 0.9f), c.rate), 440.f, 4.f);
    EXPECT_NEAR(enginetest::toneHz(slice(c, 1.1f, 1.9f), c.rate), 880.f, 8.f);
}

TEST(Synthesiser, SweepGlidesFromItsFrequencyToItsTarget) {
    for (const char* curve : {"linear", "exp"}) {
        AudioClip c = make(std::string(R"({"layers": [{"wave": "sine", "freq": 200, "length": 1,
                                           "sweep": {"to": 800, "curve": ")") +
                           curve + R"("}}]})");
        float early = enginetest::toneHz(slice(c, 0, 0.1f), c.rate);
        float late = enginetest::toneHz(slice(c, 0.9f, 1.f), c.rate);
        // The slice already covers part of the glide: over the first 0.1 s a linear sweep averages
        // 230 Hz and an exponential one about 214 Hz, hence the wide tolerances.
        EXPECT_NEAR(early, 200.f, 50.f) << curve;
        EXPECT_NEAR(late, 800.f, 100.f) << curve;
    }
    AudioClip down = make(R"({"layers": [{"wave": "sine", "freq": 880, "length": 1,
                                          "sweep": {"semitones": -12}}]})");
    // Twelve semitones down halves the frequency, 880 to 440 Hz. The last 0.05 s is still slightly
    // above the target.
    EXPECT_NEAR(enginetest::toneHz(slice(down, 0.95f, 1.f), down.rate), 440.f, 30.f);
}

TEST(Synthesiser, EnvelopeShapesTheLoudness) {
    AudioClip c = make(R"({"layers": [{"wave": "sine", "freq": 440, "length": 1,
        "envelope": {"attack": 0.2, "decay": 0.2, "sustain": 0.5, "release": 0.3}}]})");
    float rising = rmsOf(slice(c, 0, 0.05f));
    float top = rmsOf(slice(c, 0.18f, 0.22f));
    float held = rmsOf(slice(c, 0.6f, 0.9f));
    // A straight-line release would still have about a tenth of the held loudness in its last 0.05
    // s (a sixth of the level, divided by the square root of 3), so the 5% limit below asks for a
    // curve that drops faster.
    float tail = rmsOf(slice(c, 1.25f, 1.3f));
    EXPECT_LT(rising, top * 0.3f);
    EXPECT_NEAR(held / top, 0.5f, 0.05f);
    EXPECT_LT(tail, held * 0.05f);
    EXPECT_EQ(c.samples.size(), at(c, 1.3f));
}

TEST(Synthesiser, WithoutSustainANoteIsSilentOnceDecayed) {
    AudioClip c = make(R"({"layers": [{"wave": "square", "freq": 440, "length": 1,
        "envelope": {"attack": 0.01, "decay": 0.1, "sustain": 0}}]})");
    EXPECT_GT(rmsOf(slice(c, 0.01f, 0.03f)), 0.3f);
    // Attack and decay end at 0.11 s. From 0.12 s the samples must be exactly zero, and ASSERT
    // stops at the first that is not instead of reporting thousands.
    for (float s : slice(c, 0.12f, 1.f)) ASSERT_EQ(s, 0.f);
}

TEST(Synthesiser, ToneStartsAtItsStart) {
    AudioClip c = make(R"({"layers": [{"wave": "saw", "start": 0.5, "length": 0.25}]})");
    for (float s : slice(c, 0, 0.5f)) ASSERT_EQ(s, 0.f);
    // Stays inside the note, which sounds from 0.5 to 0.75 s, and away from its ramps.
    EXPECT_GT(rmsOf(slice(c, 0.55f, 0.7f)), 0.3f);
}

TEST(Synthesiser, ALoopsTailWrapsRoundOntoItsStart) {
    const char* notes = R"("layers": [{"wave": "sine", "freq": 440, "notes": ["-:0.5", "C5:0.5"],
                                       "gate": 1, "envelope": {"release": 0.3}}])";
    AudioClip loop = make(std::string(R"({"loop": true, "tempo": 60, )") + notes + "}");
    AudioClip once = make(std::string(R"({"tempo": 60, )") + notes + "}");
    EXPECT_EQ(loop.samples.size(), at(loop, 1.f));
    EXPECT_EQ(once.samples.size(), at(once, 1.3f));
    // The loop opens with a half-second rest, so sound here can only be the 0.3 s release of C5
    // carried past the end. The one-shot clip keeps that release as extra length, 1.3 s instead of
    // 1 s, and its rest stays silent.
    EXPECT_GT(rmsOf(slice(loop, 0, 0.05f)), 0.01f);
    EXPECT_EQ(rmsOf(slice(once, 0, 0.45f)), 0.f);
}

TEST(Synthesiser, ALoudMixIsScaledDownNotClipped) {
    // The two equal sines add up in phase and the gain multiplies the sum by 16, far past full
    // scale.
    AudioClip c = make(R"({"gain": 16, "layers": [{"wave": "sine", "freq": 441, "length": 0.5},
                                                  {"wave": "sine", "freq": 441, "length": 0.5}]})");
    EXPECT_LE(c.peak(), 0.98f + 1e-6f);
    EXPECT_GT(c.peak(), 0.97f);
    // Still a sine, not a squared-off wave: its rms stays near peak / sqrt 2.
    EXPECT_NEAR(c.rms(), c.peak() / std::sqrt(2.f), 0.02f);
}

TEST(Synthesiser, NoiseIsRepeatableAndDependsOnItsSeed) {
    const char* recipe = R"({"layers": [{"wave": "noise", "length": 0.1, "seed": %d}]})";
    auto withSeed = [&](int seed) {
        // The filled-in recipe must fit these 200 bytes, as snprintf cuts off what does not and
        // the cut text would no longer parse.
        char text[200];
        std::snprintf(text, sizeof text, recipe, seed);
        return make(text);
    };
    EXPECT_EQ(withSeed(3).samples, withSeed(3).samples);
    EXPECT_NE(withSeed(3).samples, withSeed(4).samples);
    EXPECT_GT(withSeed(3).rms(), 0.3f);
}

TEST(Synthesiser, ADroneJoinsUpWhereTheLoopRepeats) {
    // A filtered saw drone: without settling the filter first, the loop would jump at its start.
    AudioClip c = make(R"({"loop": true, "length": 0.5,
                           "layers": [{"wave": "saw", "freq": 100, "lowpass": 300}]})");
    // The largest step between neighbouring samples is the yardstick for the seam. Half a second
    // at 100 Hz is 50 whole periods, so the saw itself meets its start and a larger jump would
    // come from the filter.
    float largestStep = 0;
    for (std::size_t i = 1; i < c.samples.size(); ++i)
        largestStep = std::max(largestStep, std::fabs(c.samples[i] - c.samples[i - 1]));
    EXPECT_LE(std::fabs(c.samples.front() - c.samples.back()), largestStep * 1.01f);
}

}  // namespace
