// Clips by name from a content folder: made once, and a bad name or recipe gives no clip and one
// log line that says where the fault is.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/AudioDevice.hpp"
#include "audio/AudioSource.hpp"
#include "audio/ClipLibrary.hpp"
#include "audio/ClipRecipe.hpp"
#include "audio/Synthesiser.hpp"
#include "core/Content.hpp"
#include "core/Log.hpp"
#include "engine/audio/Signal.hpp"

using engine::ClipLibrary;

namespace {

// Asks ClipLibrary for clips by name from a temporary content folder and checks the clip and the
// log lines that result. SetUp writes the recipes, makes the folder the current content and
// diverts the log into a list. Current content and log sink are shared by the process, so TearDown
// restores both before the folder and the fixture go.
class ClipLibraryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("tt-audio-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Must come before the writes, as an ofstream does not create missing folders and fails
        // without a word.
        std::filesystem::create_directories(root / "audio");
        write("lib-fine", R"({"layers": [{"wave": "sine", "length": 0.1}]})");
        // The misspelt "gian" is the fault under test.
        write("lib-broken", R"({"layers": [{"wave": "sine", "length": 0.1, "gian": 2}]})");
        write("lib-garbled", R"({"layers": [)");
        content = std::make_unique<engine::Content>(root.string());
        previous = engine::Content::current();
        engine::Content::setCurrent(content.get());
        oldSink = engine::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override {
        // The diverted sink holds a pointer to this fixture, so it must not stay installed once
        // the test is over.
        engine::setLogSink(oldSink);
        engine::Content::setCurrent(previous);
        std::filesystem::remove_all(root);
    }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(root / "audio" / (name + ".json")) << text;
    }

    std::filesystem::path root;
    std::unique_ptr<engine::Content> content;
    engine::Content* previous = nullptr;
    engine::LogSink oldSink;
    std::vector<std::string> lines;
};

TEST_F(ClipLibraryTest, MakesAClipOnceAndKeepsIt) {
    auto first = ClipLibrary::get("lib-fine");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "lib-fine");
    // Compares pointers, so a second clip with equal contents would fail.
    EXPECT_EQ(ClipLibrary::get("lib-fine"), first);
    EXPECT_TRUE(lines.empty());
}

TEST_F(ClipLibraryTest, BadRecipesGiveNoClipAndOneLineNamingTheFault) {
    struct Bad {
        const char* name;
        const char* says;
    };
    // "lib-missing" is a proper name with no file behind it; the last two are refused as names and
    // get a different message.
    const Bad cases[] = {
        {"lib-broken", "lib-broken.json: layers[0].gian: unknown field"},
        {"lib-garbled", "lib-garbled.json: not valid JSON"},
        {"lib-missing", "lib-missing.json: cannot open"},
        {"../scenes/catalogue", "not a clip name"},
        {"/etc/passwd", "not a clip name"},
    };
    for (const Bad& c : cases) {
        lines.clear();
        EXPECT_EQ(ClipLibrary::get(c.name), nullptr) << c.name;
        EXPECT_EQ(ClipLibrary::get(c.name), nullptr) << c.name;  // asked again: no second line
        // Fatal on failure, because lines[0] is read next.
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
    }
}

// Where nothing will be heard (a headless run) a clip is only measured: the length sources play
// it for is the one its samples would have. Once a device plays, asking again makes the samples,
// and a source that took the measured clip while silent sounds it in full.
TEST_F(ClipLibraryTest, WhileSilentOnlyTheLengthIsMadeUntilADevicePlays) {
    using engine::AudioDevice;
    write("lib-measured", R"({"layers": [{"wave": "sine", "freq": 441, "length": 0.5}]})");
    AudioDevice::open(AudioDevice::Mode::Silent);
    auto measured = ClipLibrary::get("lib-measured");
    ASSERT_NE(measured, nullptr);
    EXPECT_FALSE(measured->hasSamples());
    const engine::AudioClip full = engine::Synthesiser::render(
        engine::ClipRecipe::parse(content->json("audio/lib-measured.json"), "lib-measured.json"),
        "lib-measured");
    EXPECT_EQ(measured->length(), full.length());
    EXPECT_EQ(ClipLibrary::get("lib-measured"), measured) << "measured again";

    engine::AudioSource source;
    source.setClip("lib-measured");
    source.play();
    EXPECT_TRUE(source.isPlaying());
    AudioDevice::open(AudioDevice::Mode::Loopback, 44100);
    if (AudioDevice::instance().silent()) {
        AudioDevice::open(AudioDevice::Mode::Silent);
        GTEST_SKIP() << "OpenAL has no loopback device";
    }
    source.play();
    AudioDevice::instance().render(441);  // past the mixer's fade in
    float heard = enginetest::rmsOf(enginetest::leftChannel(AudioDevice::instance().render(4410)));
    EXPECT_GT(heard, 0.05f);
    auto made = ClipLibrary::get("lib-measured");
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->hasSamples());
    EXPECT_EQ(made->samples, full.samples);
    source.stop();
    AudioDevice::open(AudioDevice::Mode::Silent);
}

}  // namespace
