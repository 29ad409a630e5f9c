/*
 * Runs each source as a small state machine on frame time and lets the device follow it. advance()
 * counts down a delayed play, moves the position and ends one-shots; begin() enters the playing
 * state, and sound() gets a voice if needed and starts it at that position. Since the state does
 * not wait on the device, a source without a voice still ends on time. The source's own pause and
 * the global one are joined in held(), which stops both the countdown and the position.
 */
#include "audio/AudioSource.hpp"

#include <algorithm>
#include <cmath>

#include "audio/Audio.hpp"
#include "audio/AudioMix.hpp"
#include "audio/ClipLibrary.hpp"

namespace engine {

AudioSource::AudioSource() {
    Audio::attach(this);
}

AudioSource::~AudioSource() {
    releaseVoice();
    Audio::detach(this);
}

void AudioSource::fields(FieldVisitor& v) {
    v("clip", clipName_);
    v("playOnAwake", playOnAwake_);
    v("loop", loop_);
    v("volume", volume_);
    v("pitch", pitch_);
    v("mute", mute_);
    v("ignoreListenerPause", ignoreListenerPause_);
    // A visitor may write the members directly, past the setters, so the ranges are enforced again
    // here.
    volume_ = std::clamp(volume_, 0.f, 1.f);
    pitch_ = std::clamp(pitch_, 0.f, 3.f);
}

void AudioSource::onEnable() {
    // Makes the clip while the scene loads rather than at its first play mid-run.
    clip();
    if (playOnAwake_) play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::onDestroy() {
    stop();
}

// --- Playing ----------------------------------------------------------------------------------

void AudioSource::play() {
    if (!clip()) return;
    // The stop matters for a paused voice: AudioDevice::play() would resume it at its old place
    // instead of seeking to 0.
    AudioDevice::instance().stop(voice_);
    selfPaused_ = false;
    begin(0);
}

void AudioSource::playDelayed(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return play();
    if (!clip()) return;
    // Comes before the two assignments, since stop() resets both state_ and delay_.
    stop();
    state_ = State::Waiting;
    delay_ = seconds;
}

void AudioSource::stop() {
    state_ = State::Stopped;
    selfPaused_ = false;
    delay_ = 0;
    time_ = 0;
    releaseVoice();
}

void AudioSource::pause() {
    if (state_ == State::Stopped || selfPaused_) return;
    selfPaused_ = true;
    AudioDevice::instance().pause(voice_);
}

void AudioSource::unPause() {
    if (!selfPaused_) return;
    selfPaused_ = false;
    if (state_ == State::Playing && !held()) sound();
}

bool AudioSource::isPlaying() const {
    return state_ == State::Playing && !selfPaused_;
}

// --- Settings ---------------------------------------------------------------------------------

void AudioSource::setClip(const std::string& name) {
    if (name == clipName_) return;
    stop();
    clipName_ = name;
    clip_.reset();
}

const AudioClip* AudioSource::clip() {
    if (!clip_ && !clipName_.empty()) clip_ = ClipLibrary::get(clipName_);
    return clip_.get();
}

void AudioSource::setLoop(bool on) {
    if (on == loop_) return;
    loop_ = on;
    syncVoice();
}

void AudioSource::setMute(bool on) {
    if (on == mute_) return;
    mute_ = on;
    syncVoice();
}

void AudioSource::setVolume(float v) {
    v = std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : volume_;
    if (v == volume_) return;
    volume_ = v;
    syncVoice();
}

void AudioSource::setPitch(float p) {
    p = std::isfinite(p) ? std::clamp(p, 0.f, 3.f) : pitch_;
    if (p == pitch_) return;
    pitch_ = p;
    syncVoice();
}

void AudioSource::setIgnoreListenerPause(bool on) {
    if (on == ignoreListenerPause_) return;
    ignoreListenerPause_ = on;
    listenerPauseChanged();
}

// --- Driven by Audio --------------------------------------------------------------------------

void AudioSource::advance(float dt) {
    if (state_ == State::Stopped) return;
    if (mixSeen_ != AudioMix::generation() && voice_) syncVoice();
    if (held()) return;
    if (state_ == State::Waiting) {
        delay_ -= dt;
        // The overshoot is passed on: 0.010 s left and a 0.016 s frame leave -0.006, so playback
        // begins 0.006 s late and catches up.
        if (delay_ <= 0) begin(-delay_);
        return;
    }
    float length = clip_ ? clip_->length() : 0.f;
    time_ += dt * pitch_;
    if (time_ < length) return;
    if (loop_ && length > 0) {
        // The device loops the sound itself; only the position wraps here. With a 2 s clip, 2.15
        // becomes 0.15.
        time_ = std::fmod(time_, length);
        return;
    }
    stop();
}

void AudioSource::listenerPauseChanged() {
    if (state_ != State::Playing || selfPaused_ || ignoreListenerPause_) return;
    if (Audio::isPaused())
        AudioDevice::instance().pause(voice_);
    else
        sound();
}

// --- Private ----------------------------------------------------------------------------------

bool AudioSource::held() const {
    return selfPaused_ || (Audio::isPaused() && !ignoreListenerPause_);
}

// Starts playing `late` seconds of unscaled time after the moment it should have started.
void AudioSource::begin(float late) {
    state_ = State::Playing;
    delay_ = 0;
    time_ = 0;
    // The state is already Playing, so advance() moves the position, scaled by pitch, rather than
    // counting down again. Lateness beyond the length of a one-shot stops it unheard.
    if (late > 0) {
        advance(late);
        if (state_ != State::Playing) return;
    }
    if (!held()) sound();
}

// Makes the device play from the source's position.
void AudioSource::sound() {
    AudioDevice& device = AudioDevice::instance();
    if (!clip_ || device.silent()) return;
    // Made while the device was silent: the samples are made now that one plays.
    if (!clip_->hasSamples()) clip_ = ClipLibrary::get(clipName_);
    if (!clip_) return;
    // With no voice yet, or a stale one after a re-open, a new voice is bound and then started at
    // time_. If none can be had, the source plays on silently.
    if (!device.valid(voice_)) {
        voice_ = device.createVoice();
        if (!voice_) return;
        device.bind(voice_, *clip_);
    }
    syncVoice();
    device.play(voice_, time_);
}

void AudioSource::syncVoice() {
    mixSeen_ = AudioMix::generation();
    AudioDevice::instance().setParameters(
        voice_, mute_ ? 0.f : volume_ * AudioMix::gainFor(clipName_), pitch_, loop_);
}

void AudioSource::releaseVoice() {
    // The check keeps a source that holds no voice from opening the device through instance() just
    // to be stopped.
    if (voice_) AudioDevice::instance().destroyVoice(voice_);
}

}  // namespace engine
