// Audio sources as a scene holds them: read from a scene file, started by becoming active, moved
// on by the engine's frames, stopped and let go with their objects.
#include <gtest/gtest.h>

#include "audio/Audio.hpp"
#include "audio/AudioDevice.hpp"
#include "audio/AudioModule.hpp"
#include "audio/AudioSource.hpp"
#include "core/Content.hpp"
#include "core/Engine.hpp"
#include "core/Time.hpp"
#include "engine/audio/Signal.hpp"

using namespace engine;

namespace {

// Loads a real scene through the engine on a loopback device and checks its audio sources as
// frames run. SetUp opens the device, registers the audio types, makes the clip and adds the audio
// system before it loads the scene that uses them. The audio pause and the time settings are
// shared by the whole process, so TearDown puts both back for the next test.
class AudioScene : public ::testing::Test {
  protected:
    void SetUp() override {
        AudioDevice::open(AudioDevice::Mode::Loopback);
        registerAudio(Registry::instance());
        enginetest::addSineClip("test/half-second", 0.5f, 440);
        Time::reset();
        content.addScene("AudioScene",
                         std::string(TT_SOURCE_DIR) + "/tests/engine/audio/AudioScene.json");
        engine.addSystem(makeAudioSystem());
        ASSERT_TRUE(engine.loadSceneNow("AudioScene"));
    }
    void TearDown() override {
        Audio::setPaused(false);
        Time::reset();
    }
    // The path must name an object that has an AudioSource, since both lookups are dereferenced
    // unchecked.
    AudioSource& source(const char* path) {
        return *engine.scene()->find(path)->get<AudioSource>();
    }

    // Declared before the engine because members are built in this order and the engine takes a
    // reference to it.
    Content content{std::string(TT_FIXTURES_DIR) + "/content"};
    Engine engine{content};
};

TEST_F(AudioScene, FieldsComeFromTheSceneFile) {
    AudioSource& music = source("Music");
    EXPECT_EQ(music.clipName(), "test/half-second");
    EXPECT_TRUE(music.loop());
    EXPECT_FLOAT_EQ(music.volume(), 0.5f);
    EXPECT_FLOAT_EQ(music.pitch(), 1.5f);
    EXPECT_TRUE(music.playOnAwake());
    EXPECT_FALSE(source("Crash").playOnAwake());
}

TEST_F(AudioScene, PlayOnAwakeStartsWhenTheObjectBecomesActive) {
    EXPECT_TRUE(source("Music").isPlaying());
    EXPECT_FALSE(source("Crash").isPlaying());
    SceneObject* panel = engine.scene()->find("Panel");
    EXPECT_FALSE(panel->get<AudioSource>()->isPlaying());
    panel->setActive(true);
    EXPECT_TRUE(panel->get<AudioSource>()->isPlaying());
    panel->setActive(false);
    EXPECT_FALSE(panel->get<AudioSource>()->isPlaying());
}

TEST_F(AudioScene, FramesMoveSourcesOnInUnscaledTime) {
    AudioSource& crash = source("Crash");
    // Two frames of 0.125 s use up this delay exactly; the two of 0.25 s after them use up the
    // half-second clip.
    crash.playDelayed(0.25f);
    // A paused game (time scale 0) still plays its sounds unless the audio is paused too.
    Time::timeScale = 0;
    engine.frame(0.125f);
    EXPECT_FALSE(crash.isPlaying());
    engine.frame(0.125f);
    EXPECT_TRUE(crash.isPlaying());
    // The music has run for 0.25 s at pitch 1.5, so it stands at 0.375 s, short of its first wrap
    // at 0.5 s.
    EXPECT_NEAR(source("Music").time(), 0.25f * 1.5f, 1e-4f);
    engine.frame(0.25f);
    engine.frame(0.25f);
    EXPECT_FALSE(crash.isPlaying());
    EXPECT_TRUE(source("Music").isPlaying());
}

TEST_F(AudioScene, ADestroyedObjectsSourceFallsSilentAndGoes) {
    std::size_t sources = Audio::sourceCount();
    std::size_t voices = AudioDevice::instance().voiceCount();
    ASSERT_GE(voices, 1u);  // the music
    engine.scene()->destroy(engine.scene()->find("Music"));
    // The counts are read after a frame has run, and against those taken before, so the test
    // doesn't rest on the scene's totals.
    engine.frame(0.02f);
    EXPECT_EQ(Audio::sourceCount(), sources - 1);
    EXPECT_EQ(AudioDevice::instance().voiceCount(), voices - 1);
}

TEST_F(AudioScene, LoadingAnotherSceneLetsTheOldSourcesGo) {
    std::size_t sources = Audio::sourceCount();
    content.addScene("Empty", std::string(TT_SOURCE_DIR) + "/tests/engine/audio/AudioScene.json");
    ASSERT_TRUE(engine.loadSceneNow("Empty"));
    // Both scene names lead to the same file, so equal counts mean that the old set went.
    EXPECT_EQ(Audio::sourceCount(), sources);  // three gone, three new
    EXPECT_EQ(Audio::playingCount(), 1u);
}

}  // namespace
