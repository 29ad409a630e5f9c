// The game's own sounds: every recipe in content/audio makes a clip that can be heard, of a length
// that suits its use, and every looping one repeats without a click.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "audio/ClipRecipe.hpp"
#include "audio/Synthesiser.hpp"
#include "core/Content.hpp"

using engine::AudioClip;
using engine::ClipRecipe;

namespace {

engine::Content& gameContent() {
    static engine::Content content(std::string(TT_SOURCE_DIR) + "/content");
    return content;
}

struct Made {
    ClipRecipe recipe;
    AudioClip clip;
};

Made make(const std::string& name) {
    std::string file = "audio/" + name + ".json";
    ClipRecipe r = ClipRecipe::parse(gameContent().json(file), gameContent().path(file));
    return {r, engine::Synthesiser::render(r, name)};
}

// The largest step between neighbouring samples, and the step from the last sample to the first.
std::pair<float, float> steps(const AudioClip& c) {
    float largest = 0;
    for (std::size_t i = 1; i < c.samples.size(); ++i)
        largest = std::max(largest, std::fabs(c.samples[i] - c.samples[i - 1]));
    return {largest, std::fabs(c.samples.front() - c.samples.back())};
}

TEST(ContentClips, EveryRecipeMakesAnAudibleCleanClip) {
    int count = 0;
    for (auto& entry : std::filesystem::directory_iterator(gameContent().path("audio"))) {
        if (entry.path().extension() != ".json") continue;
        std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        ++count;
        Made m = make(name);
        ASSERT_EQ(m.clip.samples.size(),
                  std::size_t(std::lround(m.recipe.duration() * m.clip.rate)));
        for (float s : m.clip.samples) ASSERT_TRUE(std::isfinite(s));
        EXPECT_GT(m.clip.rms(), 0.03f);
        EXPECT_LE(m.clip.peak(), 0.98f + 1e-6f);
        if (m.recipe.loop) {
            auto [largest, seam] = steps(m.clip);
            EXPECT_LE(seam, largest * 1.01f) << "the loop clicks where it repeats";
        }
    }
    EXPECT_GT(count, 0);
}

// Mean of a clip relative to its peak: a clip that sits off zero costs headroom and thumps
// when a source starts or stops it.
float offsetOf(const AudioClip& c) {
    double sum = 0;
    for (float v : c.samples) sum += v;
    return c.peak() > 0 ? float(sum / double(c.samples.size())) / c.peak() : 0.f;
}

TEST(ContentClips, NoClipSitsOffZero) {
    for (auto& entry : std::filesystem::directory_iterator(gameContent().path("audio"))) {
        if (entry.path().extension() != ".json") continue;
        std::string name = entry.path().stem().string();
        Made m = make(name);
        EXPECT_LT(std::fabs(offsetOf(m.clip)), 0.01f)
            << name << ": mean " << offsetOf(m.clip) << " of its peak";
    }
}

struct Expected {
    const char* name;
    bool loop;
    float shortest, longest;  // seconds
};

// The sounds the game's scenes name, and what their use asks of them.
const Expected kGameSounds[] = {
    {"engine", true, 0.5f, 2.f},       {"turbo", true, 0.5f, 2.f},
    {"crash", false, 0.2f, 1.5f},      {"coin", false, 0.1f, 1.f},
    {"click", false, 0.005f, 0.1f},    {"spring", false, 0.2f, 1.f},
    {"win", false, 0.5f, 3.f},         {"lose", false, 0.5f, 3.5f},
    {"tick", false, 0.005f, 0.15f},    {"music_forest", true, 4.f, 20.f},
    {"music_cave", true, 4.f, 20.f},   {"music_ice", true, 4.f, 20.f},
    {"music_desert", true, 4.f, 20.f},
};

TEST(ContentClips, TheGamesSoundsSuitTheirUse) {
    for (const Expected& e : kGameSounds) {
        SCOPED_TRACE(e.name);
        Made m = make(e.name);
        EXPECT_EQ(m.recipe.loop, e.loop);
        EXPECT_GE(m.clip.length(), e.shortest);
        EXPECT_LE(m.clip.length(), e.longest);
    }
}

TEST(ContentClips, TheEngineHumStaysLowAcrossItsPitchRange) {
    // Played at pitch 0.6 .. 1.4, the hum's fundamental must stay a hum (30 .. 150 Hz).
    Made m = make("engine");
    float fundamental = 0;
    for (const auto& layer : m.recipe.layers)
        if (layer.wave == ClipRecipe::Wave::Sine) fundamental = layer.freq;
    EXPECT_GE(fundamental * 0.6f, 30.f);
    EXPECT_LE(fundamental * 1.4f, 150.f);
}

}  // namespace
