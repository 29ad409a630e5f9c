/*
 * Opens one OpenAL device and context for the process and hands out its sources as voices.
 * instance() opens the default output on first use, while open() closes whatever is there and
 * picks a mode. Default and loopback modes both go through makeContext(), and a failure on the way
 * leaves context_ null, which the other calls take as silence. Each voice carries the generation
 * it was made in, so close() makes all earlier voices stale at once. Clips are uploaded on their
 * first bind and kept by address until close().
 */
#include "audio/AudioDevice.hpp"

#include "audio/OpenALExtensions.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/Log.hpp"

namespace engine {

namespace {

ALCdevice* asDevice(void* p) {
    return static_cast<ALCdevice*>(p);
}
ALCcontext* asContext(void* p) {
    return static_cast<ALCcontext*>(p);
}

#ifndef __EMSCRIPTEN__
// No source feeds an effect (reverb, echo), so voices need no effect sends: OpenAL Soft makes
// every voice it may ever mix when the context opens, each with room for its sends.
constexpr int NoSends[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
#endif

template <class Fn>
Fn extension(ALCdevice* device, const char* name) {
    return reinterpret_cast<Fn>(alcGetProcAddress(device, name));
}

}  // namespace

AudioDevice& AudioDevice::unopened() {
    // Never destroyed: sources of scenes torn down at exit may still hand back their voices.
    static AudioDevice* device = [] {
        // Closed (not destroyed) at exit: OpenAL complains of devices left open, and a source
        // released later finds the device closed and asks nothing of it.
        std::atexit([] {
            AudioDevice& d = unopened();
            d.close();
            d.opened_ = true;  // stays closed: nothing at exit opens it again
            d.mode_ = Mode::Silent;
        });
        return new AudioDevice();
    }();
    return *device;
}

AudioDevice& AudioDevice::instance() {
    AudioDevice& d = unopened();
    if (!d.opened_) d.openDefault();
    return d;
}

void AudioDevice::open(Mode mode, int loopbackRate) {
    AudioDevice& d = unopened();
    d.close();
    if (mode == Mode::Default) d.openDefault();
    if (mode == Mode::Loopback) d.openLoopback(loopbackRate);
    if (mode == Mode::Silent) {
        d.opened_ = true;
        d.mode_ = Mode::Silent;
        d.description_ = "silent (asked for)";
    }
}

void AudioDevice::openDefault() {
    // Set before the attempt, so a failed open counts as opened and instance() does not try, and
    // log, again on every call.
    opened_ = true;
    mode_ = Mode::Default;
    ALCdevice* dev = alcOpenDevice(nullptr);
    if (!dev) {
        description_ = "silent (no sound device opened)";
        log("audio: no sound device; the game runs silent");
        return;
    }
    device_ = dev;
#ifdef __EMSCRIPTEN__
    makeContext(nullptr);  // the browser's OpenAL refuses attributes it does not know
#else
    makeContext(NoSends);
#endif
    if (context_) {
        const ALCchar* name = alcGetString(dev, ALC_ALL_DEVICES_SPECIFIER);
        if (!name) name = alcGetString(dev, ALC_DEVICE_SPECIFIER);
        description_ = name ? name : "default device";
    }
}

void AudioDevice::openLoopback(int rate) {
    opened_ = true;
    mode_ = Mode::Loopback;
    auto openLoop = extension<LPALCLOOPBACKOPENDEVICESOFT>(nullptr, "alcLoopbackOpenDeviceSOFT");
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") || !openLoop) {
        description_ = "silent (no loopback support)";
        log("audio: OpenAL has no loopback device; silent");
        return;
    }
    ALCdevice* dev = openLoop(nullptr);
    if (!dev) {
        description_ = "silent (loopback device failed)";
        log("audio: the loopback device did not open; silent");
        return;
    }
    device_ = dev;
    // Name and value pairs ended by a single 0. The stereo float format must match the buffer that
    // render() sizes and fills.
    const int attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                              ALC_STEREO_SOFT,
                              ALC_FORMAT_TYPE_SOFT,
                              ALC_FLOAT_SOFT,
                              ALC_FREQUENCY,
                              rate,
                              ALC_MAX_AUXILIARY_SENDS,
                              0,
                              0};
    makeContext(attributes);
    if (context_) description_ = "loopback";
}

void AudioDevice::makeContext(const int* attributes) {
    ALCdevice* dev = asDevice(device_);
    ALCcontext* ctx = alcCreateContext(dev, attributes);
    // On failure the device is closed at once and device_ cleared, so close() will not close it a
    // second time.
    if (!ctx || !alcMakeContextCurrent(ctx)) {
        if (ctx) alcDestroyContext(ctx);
        alcCloseDevice(dev);
        device_ = nullptr;
        description_ = "silent (no audio context)";
        log("audio: the sound device gave no context; the game runs silent");
        return;
    }
    context_ = ctx;
    ALCint frequency = 0;
    alcGetIntegerv(dev, ALC_FREQUENCY, 1, &frequency);
    // The rate the device really gave, which may differ from the one asked for.
    rate_ = frequency;
    // A side-view game: every source is heard as if at the listener, with no distance fall-off.
    alDistanceModel(AL_NONE);
    ++generation_;
}

void AudioDevice::close() {
    // Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a
    // source, and the context stops being current before it is destroyed.
    if (context_) {
        for (unsigned s : voices_) alSourceStop(s);
        if (!voices_.empty()) alDeleteSources(ALsizei(voices_.size()), voices_.data());
        for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(asContext(context_));
    }
    if (device_) alcCloseDevice(asDevice(device_));
    voices_.clear();
    buffers_.clear();
    device_ = nullptr;
    context_ = nullptr;
    rate_ = 0;
    opened_ = false;
    // Voices are compared with this for equality alone. After a first open through instance() it
    // is 2; a re-open makes it 3 here and 4 in makeContext(), so a voice stamped 2 is no longer
    // valid.
    ++generation_;
    description_ = "closed";
}

AudioDevice::Voice AudioDevice::createVoice() {
    if (!context_) return {};
    // Clears any older error, so the check below speaks for this call alone.
    alGetError();
    ALuint s = 0;
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR || s == 0) {
        static bool told = false;
        if (!told) log("audio: out of voices; further sounds play silently");
        told = true;
        return {};
    }
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(s, AL_POSITION, 0, 0, 0);
    voices_.push_back(s);
    return {s, generation_};
}

void AudioDevice::destroyVoice(Voice& v) {
    // A stale voice is only emptied: its number may by now belong to a source of the new context,
    // which must not be deleted.
    if (valid(v)) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        alDeleteSources(1, &v.source);
        voices_.erase(std::remove(voices_.begin(), voices_.end(), v.source), voices_.end());
    }
    v = {};
}

unsigned AudioDevice::bufferFor(const AudioClip& clip) {
    // Keyed by address: a clip must outlive its entry, or another clip made at the same address
    // would get the old sound.
    if (auto it = buffers_.find(&clip); it != buffers_.end()) return it->second;
    std::vector<ALshort> pcm(clip.samples.size());
    std::transform(clip.samples.begin(), clip.samples.end(), pcm.begin(), [](float s) {
        // Scaled by 32767 so that 1 still fits in 16 bits: 0.5 gives 16383.5 and rounds to 16384,
        // while 1.7 is first cut to 1 and gives 32767.
        return ALshort(std::lround(std::clamp(s, -1.f, 1.f) * 32767.f));
    });
    ALuint buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), ALsizei(pcm.size() * sizeof(ALshort)),
                 clip.rate);
    if (alGetError() != AL_NO_ERROR) {
        log("audio: clip \"" + clip.name + "\" could not be handed to the sound device");
        alDeleteBuffers(1, &buffer);
        buffer = 0;
    }
    // A failed upload is stored too, as 0, so it is logged once per opening and the voice has no
    // buffer to play.
    buffers_[&clip] = buffer;
    return buffer;
}

void AudioDevice::bind(const Voice& v, const AudioClip& clip) {
    if (!valid(v)) return;
    // OpenAL does not let a playing or paused source change its buffer, so the stop comes first.
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, ALint(bufferFor(clip)));
}

void AudioDevice::setParameters(const Voice& v, float gain, float pitch, bool loop) {
    if (!valid(v)) return;
    alSourcef(v.source, AL_GAIN, std::clamp(gain, 0.f, 1.f));
    alSourcef(v.source, AL_PITCH, std::max(pitch, 0.f));
    alSourcei(v.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void AudioDevice::play(const Voice& v, float offset) {
    if (!valid(v)) return;
    ALint state = 0;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    if (state != AL_PAUSED) {
#ifdef __EMSCRIPTEN__
        // The browser's OpenAL fails to seek a source that has played to its end (it looks past
        // its queue); rewound, the source starts from the beginning or seeks from there.
        alSourceRewind(v.source);
        if (offset > 0) alSourcef(v.source, AL_SEC_OFFSET, offset);
#else
        // Stopped first, because an offset set on a stopped source takes effect at the next
        // alSourcePlay, while playing an already playing source restarts it from the beginning.
        if (state == AL_PLAYING) alSourceStop(v.source);
        alSourcef(v.source, AL_SEC_OFFSET, std::max(offset, 0.f));
#endif
    }
    alSourcePlay(v.source);
}

void AudioDevice::pause(const Voice& v) {
    if (valid(v)) alSourcePause(v.source);
}

void AudioDevice::stop(const Voice& v) {
    if (valid(v)) alSourceStop(v.source);
}

std::vector<float> AudioDevice::render(int frames) {
    if (mode_ != Mode::Loopback || !context_ || frames <= 0) return {};
    auto renderSamples =
        extension<LPALCRENDERSAMPLESSOFT>(asDevice(device_), "alcRenderSamplesSOFT");
    if (!renderSamples) return {};
    // Two floats for each frame: 441 frames at 44100 Hz are 10 ms and give 882 values.
    std::vector<float> out(std::size_t(frames) * 2);
    renderSamples(asDevice(device_), out.data(), frames);
    return out;
}

}  // namespace engine
