#pragma once
// The program's sound output over OpenAL Soft. Opened on first use; where no device opens (no
// sound card, a headless machine) it is silent: every call below still succeeds and does nothing,
// and sources keep their own state, so the game behaves the same with or without sound.
//
// Sources play through voices (OpenAL sources). A voice belongs to one opening of the device:
// after a re-open old voices are stale, `valid` says so and every call ignores them.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "audio/AudioClip.hpp"

namespace engine {

class AudioDevice {
  public:
    enum class Mode {
        Default,   // the system's default output; silent when it fails to open
        Silent,    // no output at all
        Loopback,  // renders only when asked (tests that measure what was played)
    };
    struct Voice {
        unsigned source = 0;
        unsigned generation = 0;
        explicit operator bool() const { return source != 0; }
    };

    // The process-wide device; opens the default output on first use.
    static AudioDevice& instance();
    // Closes what is open and opens `mode` instead (tests, headless runs). Voices made before are
    // stale afterwards; sources make new ones when they next need to sound.
    static void open(Mode mode, int loopbackRate = 44100);

    Mode mode() const { return mode_; }
    bool silent() const { return context_ == nullptr; }
    // The opened device's name, or why it is silent.
    const std::string& description() const { return description_; }

    // --- Voices -------------------------------------------------------------------------------
    // A fresh voice, or an empty one when silent or out of voices.
    Voice createVoice();
    void destroyVoice(Voice& v);
    bool valid(const Voice& v) const { return v && v.generation == generation_ && context_; }
    std::size_t voiceCount() const { return voices_.size(); }

    // Puts `clip` on the voice (stopping it); the clip's samples are uploaded once per opening.
    void bind(const Voice& v, const AudioClip& clip);
    // Gain 0..1 (0 for muted), pitch > 0.
    void setParameters(const Voice& v, float gain, float pitch, bool loop);
    // Plays from `offset` seconds into the clip; a paused voice carries on where it stopped.
    void play(const Voice& v, float offset);
    void pause(const Voice& v);
    void stop(const Voice& v);

    // --- Loopback -----------------------------------------------------------------------------
    // Mixes the next `frames` frames of stereo output (left, right interleaved); empty unless the
    // device is a loopback device.
    std::vector<float> render(int frames);
    int rate() const { return rate_; }

  private:
    AudioDevice() = default;
    static AudioDevice& unopened();
    void openDefault();
    void openLoopback(int rate);
    void makeContext(const int* attributes);
    void close();
    unsigned bufferFor(const AudioClip& clip);

    Mode mode_ = Mode::Silent;
    bool opened_ = false;
    void* device_ = nullptr;   // ALCdevice
    void* context_ = nullptr;  // ALCcontext
    unsigned generation_ = 1;
    int rate_ = 0;
    std::string description_ = "not opened";
    std::vector<unsigned> voices_;
    std::unordered_map<const AudioClip*, unsigned> buffers_;
};

}  // namespace engine
