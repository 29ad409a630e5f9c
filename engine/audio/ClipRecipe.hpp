#pragma once
// How a sound is made, read from content/audio/<name>.json. Every clip of the game is synthesised
// from one of these, so the repository holds no recorded audio.
//
// {
//   "rate": 22050,            samples per second (= 22050)
//   "gain": 0.8,              gain of the whole mix (= 1); a mix that would clip is scaled down
//   "length": 1.0,            seconds (= 0: as long as its layers, see below)
//   "loop": false,            (= false) the clip is made to repeat seamlessly: sound running past
//                             the end wraps round onto the start
//   "tempo": 120,             beats per minute for note sequences (= 120)
//   "layers": [ ... ]         one or more, mixed together
// }
//
// A layer is either one tone or a sequence of notes:
// {
//   "wave": "sine",           sine, square, saw, triangle or noise
//   "gain": 0.5,              (= 1)
//   "freq": 440,              Hz (= 440); for noise the rate at which its value changes
//                             (= 0: every sample)
//   "duty": 0.5,              square only: fraction of the period that is high (= 0.5)
//   "start": 0, "length": 0.3 tone only: seconds; a tone without a length in a looping clip is a
//                             drone that fills the whole loop without an envelope
//   "notes": ["C4:1", "-:0.5", "x:0.5"]   note name and octave (C4 = 261.6 Hz, sharps "F#3",
//                             flats "Bb2"), "-" a rest, "x" a hit at "freq"; after the colon the
//                             length in beats
//   "tempo": 90,              notes only: overrides the clip's tempo
//   "repeat": 2,              notes only: the sequence plays this many times (= 1)
//   "gate": 0.9,              notes only: fraction of a note's length that it is held (= 0.9)
//   "envelope": {"attack": 0.005, "decay": 0, "sustain": 1, "release": 0.01}
//                             seconds, sustain is a level 0..1; decay and release fall
//                             exponentially
//   "sweep": {"to": 880} or {"semitones": -12}, optional "curve": "exp" (= default) or "linear"
//                             the frequency glides over the tone's or each note's held time
//   "vibrato": {"rate": 6, "semitones": 0.5}   frequency wobble
//   "tremolo": {"rate": 25, "depth": 0.4}      loudness wobble, depth 0..1
//   "lowpass": 800,           one-pole low-pass cut-off in Hz (= 0: off)
//   "seed": 1                 noise only: the random sequence (= 1)
// }
// A clip without "length" lasts until its last note or tone ends, release included; a looping
// clip without "length" lasts until its last note's held time ends (its tails wrap round).
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

struct ClipRecipe {
    enum class Wave { Sine, Square, Saw, Triangle, Noise };

    struct Envelope {
        float attack = 0.005f;
        float decay = 0;
        float sustain = 1;
        float release = 0.01f;
    };
    struct Sweep {
        bool active = false;
        bool toHz = true;  // "to" given; otherwise "semitones"
        float to = 0;
        float semitones = 0;
        bool exponential = true;
    };
    struct Wobble {
        float rate = 0;    // Hz
        float amount = 0;  // semitones for vibrato, depth 0..1 for tremolo
    };
    // One sounding event of a layer: a tone, or one note of a sequence.
    struct Event {
        float start = 0;  // seconds from the start of the clip
        float hold = 0;   // seconds held before the release
        float freq = 0;   // Hz
    };
    struct Layer {
        Wave wave = Wave::Sine;
        float gain = 1;
        float freq = 440;
        float duty = 0.5f;
        bool drone = false;  // a tone that fills a looping clip, no envelope
        Envelope envelope;
        Sweep sweep;
        Wobble vibrato;
        Wobble tremolo;
        float lowpass = 0;
        std::uint32_t seed = 1;
        std::vector<Event> events;
        float end = 0;  // a sequence's end, rests included; 0 for a tone
    };

    int rate = 22050;
    float gain = 1;
    float length = 0;  // seconds as written; 0 when the layers decide
    bool loop = false;
    float tempo = 120;
    std::vector<Layer> layers;

    // Reads a recipe; throws ContentError "<file>: <field>: <problem>" for anything it does not
    // understand, unknown fields included (a typo would otherwise go unheard).
    static ClipRecipe parse(const nlohmann::json& doc, const std::string& file);
    // The clip's length in seconds, from "length" or from its layers as described above.
    float duration() const;
    // Hz of a note name such as "A4" or "F#3"; 0 when it is not one.
    static float noteFrequency(const std::string& name);
};

}  // namespace engine
