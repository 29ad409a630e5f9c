// Reading sound recipes: what a recipe means (note pitches, how long the clip is) and what a
// broken one says about itself.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>

#include "audio/ClipRecipe.hpp"
#include "core/ContentError.hpp"

using engine::ClipRecipe;
using nlohmann::json;

namespace {

// Feeds recipes written as JSON text to ClipRecipe::parse and checks what comes back. The broken
// ones must each throw a ContentError that begins with the file name and then names the field at
// fault. The good ones are checked for their duration and for the start, hold and frequency of
// each note, and note names are also looked up directly. No file is read: this path is only the
// name that parse puts in its messages.
constexpr const char* kFile = "content/audio/broken.json";

// The text must be well-formed JSON, as only the meaning of the recipe is under test here.
struct BadRecipe {
    const char* text;
    // Any part of the message will do, so a row can stop before a limit or wording it doesn't pin
    // down.
    const char* says;  // after "<file>: "
};

// Indices in the messages count from zero: layers[0].notes[1] is the second note of the first
// layer. Misspellings such as "lenght" are deliberate, and the unknown field is what gets
// reported, not the length that is missing as a result. For the long clips near the end, a beat at
// tempo 1 lasts 60 s, so 1000 beats repeated 1000 times make 60 million seconds, and a start of
// 3600 plus a length of 3600 gives 7200.
const BadRecipe kBad[] = {
    {R"([1, 2])", "expected an object"},
    {R"({})", "layers: missing"},
    {R"({"layers": []})", "layers: expected a list"},
    {R"({"gain": true, "layers": [{"wave": "sine", "length": 1}]})", "gain: expected a number"},
    {R"({"rate": 100, "layers": [{"wave": "sine", "length": 1}]})", "rate: must be within 8000"},
    {R"({"tempo": 0, "layers": [{"wave": "sine", "length": 1}]})", "tempo: must be within"},
    {R"({"loud": 1, "layers": [{"wave": "sine", "length": 1}]})", "loud: unknown field"},
    {R"({"layers": [{"length": 1}]})", "layers[0].wave: missing"},
    {R"({"layers": [{"wave": "sine", "length": 1}, {"wave": "sqare", "length": 1}]})",
     "layers[1].wave: unknown wave \"sqare\""},
    {R"({"layers": [{"wave": "sine", "lenght": 1}]})", "layers[0].lenght: unknown field"},
    {R"({"layers": [{"wave": "sine", "freq": "high", "length": 1}]})",
     "layers[0].freq: expected a number"},
    {R"({"layers": [{"wave": "sine", "freq": 0, "length": 1}]})",
     "layers[0].freq: must be within 1"},
    {R"({"layers": [{"wave": "sine"}]})", "layers[0].length: a tone needs a length"},
    {R"({"loop": true, "layers": [{"wave": "sine"}]})", "layers[0].length: a drone needs"},
    {R"({"loop": true, "length": 1, "layers": [{"wave": "sine", "start": 0.5}]})",
     "layers[0].start: a drone fills the loop"},
    {R"({"layers": [{"wave": "sine", "length": 1, "envelope": {"attack": -1}}]})",
     "layers[0].envelope.attack: must be within 0"},
    {R"({"layers": [{"wave": "sine", "length": 1, "envelope": {"sustain": 2}}]})",
     "layers[0].envelope.sustain: must be within 0 .. 1"},
    {R"({"layers": [{"wave": "sine", "length": 1, "envelope": {"hold": 1}}]})",
     "layers[0].envelope.hold: unknown field"},
    {R"({"layers": [{"wave": "sine", "length": 1, "envelope": 3}]})",
     "layers[0].envelope: expected an object"},
    {R"({"layers": [{"wave": "sine", "length": 1, "sweep": {"to": 100, "semitones": 3}}]})",
     "layers[0].sweep: give either"},
    {R"({"layers": [{"wave": "sine", "length": 1, "sweep": {"to": 0}}]})",
     "layers[0].sweep.to: an exponential sweep needs"},
    {R"({"layers": [{"wave": "sine", "length": 1, "sweep": {"to": 9, "curve": "log"}}]})",
     "layers[0].sweep.curve: expected"},
    {R"({"layers": [{"wave": "sine", "length": 1, "tremolo": {"depth": 2}}]})",
     "layers[0].tremolo.depth: must be within 0 .. 1"},
    {R"({"layers": [{"wave": "sine", "notes": "C4:1"}]})", "layers[0].notes: expected a list"},
    {R"({"layers": [{"wave": "sine", "notes": ["C4:1", "H4:1"]}]})",
     "layers[0].notes[1]: \"H4\" is not a note"},
    {R"({"layers": [{"wave": "sine", "notes": ["C4"]}]})", "layers[0].notes[0]: \"C4\" has no"},
    {R"({"layers": [{"wave": "sine", "notes": ["C4:0"]}]})",
     "layers[0].notes[0]: \"C4:0\": beats must be"},
    {R"({"layers": [{"wave": "sine", "notes": ["C4:1x"]}]})", "layers[0].notes[0]: \"C4:1x\""},
    {R"({"layers": [{"wave": "sine", "notes": [4]}]})", "layers[0].notes[0]: expected a string"},
    {R"({"layers": [{"wave": "sine", "notes": ["C4:1"], "length": 2}]})",
     "layers[0].length: a layer with notes"},
    {R"({"layers": [{"wave": "sine", "length": 1, "repeat": 2}]})",
     "layers[0].repeat: only a layer with notes"},
    // Made in memory at once: hours of sound would take gigabytes.
    {R"({"tempo": 1, "layers": [{"wave": "sine", "notes": ["C4:1000"], "repeat": 1000}]})",
     "layers: the clip would last"},
    {R"({"layers": [{"wave": "sine", "start": 3600, "length": 3600}]})",
     "layers: the clip would last 7200"},
};

class BrokenRecipes : public ::testing::TestWithParam<BadRecipe> {};

TEST_P(BrokenRecipes, NameTheFileAndTheField) {
    // Outside the try block, so a typing error in the table shows up as a JSON exception and is
    // not taken for a rejected recipe.
    json doc = json::parse(GetParam().text);
    try {
        ClipRecipe::parse(doc, kFile);
        // Reached only if parse accepts the recipe. An exception other than ContentError isn't
        // caught here and fails the test as well.
        FAIL() << "accepted " << GetParam().text;
    } catch (const engine::ContentError& e) {
        std::string message = e.what();
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // "begins with" check.
        EXPECT_EQ(message.rfind(std::string(kFile) + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(GetParam().says), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(Recipes, BrokenRecipes, ::testing::ValuesIn(kBad), [](const auto& info) {
    // Named after what the message says, e.g. "layers0envelopeattackmustbewithin0".
    std::string name;
    // Drops what GoogleTest doesn't allow in a test name and stops at 40 characters. The cast is
    // needed because isalnum is undefined for negative char values.
    for (const char* c = info.param.says; *c && name.size() < 40; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    // The index keeps names apart even where two messages shorten to the same letters.
    return std::to_string(info.index) + "_" + name;
});

TEST(NoteNames, GiveEqualTemperedFrequencies) {
    // A4 is the reference at 440 Hz and each semitone is a factor of 2^(1/12): C4 lies nine below,
    // 440 * 2^(-9/12) = 261.626. The octave number goes with the letter, so Cb4 is the B below C4,
    // at 246.942. A frequency of 0 means "not a note", as for a lower-case letter, a missing
    // octave or one above 8.
    const std::pair<const char*, float> notes[] = {
        {"A4", 440.f},   {"C4", 261.626f}, {"A#4", 466.164f}, {"Bb4", 466.164f},
        {"C0", 16.352f}, {"B8", 7902.13f}, {"E2", 82.407f},   {"Cb4", 246.942f},
        {"H4", 0},       {"C9", 0},        {"C", 0},          {"c4", 0},
        {"C#", 0},       {"C44", 0},       {"", 0},           {"A-1", 0},
    };
    // The tolerance scales with the frequency, so for the names that aren't notes it is 0 and the
    // answer must be exactly 0.
    for (auto [name, hz] : notes)
        EXPECT_NEAR(ClipRecipe::noteFrequency(name), hz, hz * 1e-4f) << name;
}

struct Length {
    const char* text;
    float seconds;
};

// Without a tempo a beat lasts 0.5 s. With the default gate the second note starts at 0.5, is held
// for 0.45 and released over 0.1, which gives 1.05 s. A clip still lasts until its beats are over:
// one beat at tempo 30 is held for only 1.8 s, yet the clip is 2 s long. With several layers the
// latest end counts, 0.2 + 0.3 + 0.1 = 0.6 s against 0.1 s, and a length given for the whole clip
// overrides all this, even to cut a layer short.
TEST(RecipeLength, FollowsLayersUnlessGiven) {
    const Length cases[] = {
        // Two beats at 120 bpm, then the last note's release.
        {R"({"layers": [{"wave": "sine", "notes": ["C4:1", "D4:1"], "gate": 1,
             "envelope": {"release": 0.1}}]})",
         1.1f},
        // A note is held for 0.9 of its length unless its gate says otherwise.
        {R"({"layers": [{"wave": "sine", "notes": ["C4:1", "D4:1"], "envelope": {"release": 0.1}}]})",
         1.05f},
        // A loop ends where its notes end; the release wraps round onto the start.
        {R"({"loop": true, "layers": [{"wave": "sine", "notes": ["C4:1", "D4:1"],
             "envelope": {"release": 0.1}}]})",
         1.0f},
        // Rests count, also a closing one.
        {R"({"loop": true, "layers": [{"wave": "sine", "notes": ["C4:1", "-:3"]}]})", 2.0f},
        {R"({"loop": true, "tempo": 60, "layers": [{"wave": "sine", "notes": ["C4:1"], "repeat": 3}]})",
         3.0f},
        {R"({"layers": [{"wave": "sine", "notes": ["C4:1"], "tempo": 30, "envelope": {"release": 0}}]})",
         2.0f},
        {R"({"layers": [{"wave": "sine", "start": 0.2, "length": 0.3, "envelope": {"release": 0.1}},
                        {"wave": "saw", "length": 0.1}]})",
         0.6f},
        {R"({"length": 0.25, "layers": [{"wave": "sine", "length": 1}]})", 0.25f},
        {R"({"loop": true, "length": 1.5, "layers": [{"wave": "sine"}]})", 1.5f},
    };
    for (const Length& c : cases) {
        ClipRecipe r = ClipRecipe::parse(json::parse(c.text), kFile);
        EXPECT_NEAR(r.duration(), c.seconds, 1e-5f) << c.text;
    }
}

TEST(RecipeNotes, PlaceEachNoteAtItsBeat) {
    ClipRecipe r = ClipRecipe::parse(
        json::parse(R"({"tempo": 60, "layers": [{"wave": "square", "gate": 0.5, "repeat": 2,
                                                  "notes": ["A4:1", "-:0.5", "x:0.5"], "freq": 99}]})"),
        kFile);
    ASSERT_EQ(r.layers.size(), 1u);
    const auto& events = r.layers[0].events;
    // Fatal on failure, because the loop below indexes four events.
    ASSERT_EQ(events.size(), 4u);
    const ClipRecipe::Event expected[] = {
        {0, 0.5f, 440}, {1.5f, 0.25f, 99}, {2, 0.5f, 440}, {3.5f, 0.25f, 99}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(events[i].start, expected[i].start, 1e-5f) << i;
        EXPECT_NEAR(events[i].hold, expected[i].hold, 1e-5f) << i;
        EXPECT_NEAR(events[i].freq, expected[i].freq, 1e-3f) << i;
    }
}

}  // namespace
