#pragma once
// An audio source plays one clip (by name, see ClipLibrary) with its own volume, pitch, loop and
// mute. Every source is heard at the listener: the game is side-on and has no spatial sound.
//
// The source keeps its own state (stopped, waiting on a delayed play, playing; paused on its own;
// position in the clip) and advances it on unscaled frame time, so it behaves the same whether
// or not a sound device is open. With a device, the sound follows that state.
//
// Scene fields: "clip" (= "", a clip name), "playOnAwake" (= true: plays each time it becomes
// active), "loop" (= false), "volume" (= 1, 0..1), "pitch" (= 1, 0..3, also the playback speed),
// "mute" (= false: plays on, unheard), "ignoreListenerPause" (= false: Audio::setPaused leaves
// it playing, for a pause menu's own sounds).
#include <memory>
#include <string>

#include "audio/AudioClip.hpp"
#include "audio/AudioDevice.hpp"
#include "core/Component.hpp"
#include "core/Registry.hpp"

namespace engine {

class AudioSource : public Component {
    TT_COMPONENT(AudioSource)
  public:
    AudioSource();
    ~AudioSource() override;
    void fields(FieldVisitor& v) override;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // --- Playing ------------------------------------------------------------------------------
    // From the start of the clip (again, if it was playing). Nothing happens without a clip.
    void play();
    // Plays after `seconds` of unscaled time; replaces any earlier play or delayed play.
    void playDelayed(float seconds);
    void stop();
    // Holds the sound where it is; unPause carries on from there (a waiting delayed play holds
    // its countdown).
    void pause();
    void unPause();
    // Playing and not paused on its own. Under the global pause a playing source still says
    // true, so "start it if it is not playing" does not restart it from the beginning.
    bool isPlaying() const;
    bool isWaiting() const { return state_ == State::Waiting; }
    bool isPaused() const { return selfPaused_; }
    // Seconds into the clip (0 when stopped or waiting).
    float time() const { return state_ == State::Playing ? time_ : 0.f; }

    // --- Settings -----------------------------------------------------------------------------
    const std::string& clipName() const { return clipName_; }
    // A different clip stops the source.
    void setClip(const std::string& name);
    // The clip, made on first use; nullptr without a usable one.
    const AudioClip* clip();
    bool loop() const { return loop_; }
    // Switching looping off lets the current pass play to its end.
    void setLoop(bool on);
    bool mute() const { return mute_; }
    void setMute(bool on);
    float volume() const { return volume_; }
    void setVolume(float v);  // clamped to 0..1
    float pitch() const { return pitch_; }
    void setPitch(float p);  // clamped to 0..3
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool on) { playOnAwake_ = on; }
    bool ignoreListenerPause() const { return ignoreListenerPause_; }
    void setIgnoreListenerPause(bool on);

    // --- Driven by Audio ----------------------------------------------------------------------
    void advance(float dt);
    void listenerPauseChanged();

  private:
    enum class State { Stopped, Waiting, Playing };

    bool held() const;
    void begin(float late);
    void sound();
    void syncVoice();
    void releaseVoice();

    std::string clipName_;
    unsigned mixSeen_ = 0;  // the AudioMix generation the voice last took
    bool playOnAwake_ = true;
    bool loop_ = false;
    float volume_ = 1;
    float pitch_ = 1;
    bool mute_ = false;
    bool ignoreListenerPause_ = false;

    std::shared_ptr<const AudioClip> clip_;
    State state_ = State::Stopped;
    bool selfPaused_ = false;
    float delay_ = 0;
    float time_ = 0;
    AudioDevice::Voice voice_;
};

}  // namespace engine
