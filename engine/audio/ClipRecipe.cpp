/*
 * Turns a JSON recipe into a checked ClipRecipe, or throws a ContentError naming the file and
 * field. parse reads the clip-wide values first, since each layer's events depend on the clip's
 * tempo, loop and length. readLayer then reads the sound settings and ends with readEvents, which
 * lays out notes, a single tone or a drone as timed events in seconds. Unknown fields are refused
 * at each level, so a misspelt name is reported and not ignored. duration and noteFrequency work
 * out the clip's length and a note's pitch.
 */
#include "audio/ClipRecipe.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "core/ContentError.hpp"

namespace engine {

namespace {

using nlohmann::json;

// Reads one JSON object of a recipe and names the file and field in every complaint.
class Reader {
  public:
    // Keeps a reference to the node, not a copy, so the parsed document must outlive the reader.
    Reader(const json& node, std::string file, std::string where)
        : node_(node), file_(std::move(file)), where_(std::move(where)) {}

    [[noreturn]] void fail(const std::string& field, const std::string& problem) const {
        throw ContentError(file_ + ": " + fieldPath(field) + ": " + problem);
    }
    // Builds the path shown in errors: field "freq" inside "layers[2]" gives "layers[2].freq". An
    // empty field means the object itself and gives just "layers[2]".
    std::string fieldPath(const std::string& field) const {
        if (where_.empty()) return field;
        return field.empty() ? where_ : where_ + "." + field;
    }
    // Has to come before onlyFields, since only the members of an object have keys to compare.
    void expectObject() const {
        if (!node_.is_object()) fail("", "expected an object");
    }
    void onlyFields(std::initializer_list<const char*> known) const {
        for (auto it = node_.begin(); it != node_.end(); ++it) {
            bool ok = std::any_of(known.begin(), known.end(),
                                  [&](const char* k) { return it.key() == k; });
            if (!ok) fail(it.key(), "unknown field");
        }
    }
    bool has(const char* field) const { return node_.contains(field); }
    const json& at(const char* field) const { return node_.at(field); }
    Reader child(const char* field) const {
        Reader r(node_.at(field), file_, fieldPath(field));
        r.expectObject();
        return r;
    }
    // Does not check that the item is an object; readLayer does that itself.
    Reader element(const json& item, const std::string& field, std::size_t index) const {
        return Reader(item, file_, fieldPath(field) + "[" + std::to_string(index) + "]");
    }

    // The fallback is returned as it is, without the range check, so it may lie outside lo .. hi.
    // A value equal to either bound is accepted.
    float number(const char* field, float fallback, float lo, float hi) const {
        if (!has(field)) return fallback;
        const json& v = at(field);
        if (!v.is_number()) fail(field, "expected a number");
        float f = v.get<float>();
        if (!std::isfinite(f) || f < lo || f > hi)
            fail(field, "must be within " + show(lo) + " .. " + show(hi));
        return f;
    }
    bool flag(const char* field, bool fallback) const {
        if (!has(field)) return fallback;
        if (!at(field).is_boolean()) fail(field, "expected true or false");
        return at(field).get<bool>();
    }
    std::string text(const char* field, const std::string& fallback) const {
        if (!has(field)) return fallback;
        if (!at(field).is_string()) fail(field, "expected a string");
        return at(field).get<std::string>();
    }

  private:
    static std::string show(float f) {
        std::string s = std::to_string(f);
        // Trims the zeros std::to_string adds: "0.010000" becomes "0.01". For 20000 the trim stops
        // at the point, leaving "20000.", and the next line removes the point.
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
    const json& node_;
    std::string file_;
    std::string where_;
};

// Upper bound for a sweep's target in Hz.
constexpr float kHuge = 1e6f;
// In seconds. Limits both a written "length" and a duration worked out from the layers; at the
// highest rate, 96000, this is 57.6 million samples.
constexpr float kLongestClip = 600;

// The wave is the one field a layer must have; there is no default.
ClipRecipe::Wave readWave(const Reader& r) {
    static const std::pair<const char*, ClipRecipe::Wave> waves[] = {
        {"sine", ClipRecipe::Wave::Sine},   {"square", ClipRecipe::Wave::Square},
        {"saw", ClipRecipe::Wave::Saw},     {"triangle", ClipRecipe::Wave::Triangle},
        {"noise", ClipRecipe::Wave::Noise},
    };
    if (!r.has("wave")) r.fail("wave", "missing (sine, square, saw, triangle or noise)");
    std::string name = r.text("wave", "");
    for (auto& [n, w] : waves)
        if (name == n) return w;
    // fail never returns, so no return value is needed after the loop.
    r.fail("wave", "unknown wave \"" + name + "\" (sine, square, saw, triangle or noise)");
}

ClipRecipe::Envelope readEnvelope(const Reader& layer) {
    // A missing envelope, or a missing field in it, keeps the defaults of the struct.
    ClipRecipe::Envelope e;
    if (!layer.has("envelope")) return e;
    Reader r = layer.child("envelope");
    r.onlyFields({"attack", "decay", "sustain", "release"});
    e.attack = r.number("attack", e.attack, 0, 60);
    e.decay = r.number("decay", e.decay, 0, 60);
    e.sustain = r.number("sustain", e.sustain, 0, 1);
    e.release = r.number("release", e.release, 0, 60);
    return e;
}

ClipRecipe::Sweep readSweep(const Reader& layer) {
    ClipRecipe::Sweep s;
    if (!layer.has("sweep")) return s;
    Reader r = layer.child("sweep");
    r.onlyFields({"to", "semitones", "curve"});
    // Equal answers mean both were given or neither was, and both cases are refused.
    if (r.has("to") == r.has("semitones")) r.fail("", "give either \"to\" (Hz) or \"semitones\"");
    s.active = true;
    s.toHz = r.has("to");
    s.to = r.number("to", 0, 0, kHuge);
    s.semitones = r.number("semitones", 0, -96, 96);
    std::string curve = r.text("curve", "exp");
    if (curve != "exp" && curve != "linear") r.fail("curve", "expected \"exp\" or \"linear\"");
    s.exponential = curve == "exp";
    // An exponential sweep moves by ratios and can never reach 0 Hz; a linear one can, so 0 is
    // allowed there.
    if (s.exponential && s.toHz && s.to <= 0)
        r.fail("to", "an exponential sweep needs a target above 0 Hz");
    return s;
}

// Shared by vibrato and tremolo, which differ only in the name and limit of their amount:
// "semitones" up to 24, "depth" up to 1.
ClipRecipe::Wobble readWobble(const Reader& layer, const char* field, const char* amount,
                              float maxAmount) {
    ClipRecipe::Wobble w;
    if (!layer.has(field)) return w;
    Reader r = layer.child(field);
    r.onlyFields({"rate", amount});
    w.rate = r.number("rate", 0, 0, 1000);
    w.amount = r.number(amount, 0, 0, maxAmount);
    return w;
}

struct Note {
    bool sounds;
    float freq;
    float beats;
};

// "C4:1" -> a note of one beat at middle C.
Note readNote(const Reader& layer, const json& item, std::size_t index, float hitFreq) {
    std::string where = "notes[" + std::to_string(index) + "]";
    if (!item.is_string()) layer.fail(where, "expected a string like \"C4:1\"");
    std::string s = item.get<std::string>();
    auto colon = s.find(':');
    if (colon == std::string::npos) layer.fail(where, "\"" + s + "\" has no \":beats\"");
    std::string name = s.substr(0, colon);
    float beats = 0;
    try {
        std::size_t used = 0;
        beats = std::stof(s.substr(colon + 1), &used);
        // stof stops at the first character it cannot use, so the rest must be checked: in "C4:1x"
        // it uses 1 of the 2 characters after the colon, and the note is refused. Every bad number
        // becomes -1 and ends in the one error below.
        if (used != s.size() - colon - 1) beats = -1;
    } catch (const std::exception&) {
        beats = -1;
    }
    // Written as a negation so that a NaN, which compares false with everything, is refused too.
    if (!(beats > 0) || beats > 1000)
        layer.fail(where, "\"" + s + "\": beats must be a number above 0");
    // A rest makes no event but still takes up its beats.
    if (name == "-") return {false, 0, beats};
    // An "x" plays at the layer's own frequency, which suits noise and drum hits that have no note
    // name.
    if (name == "x") return {true, hitFreq, beats};
    float f = ClipRecipe::noteFrequency(name);
    if (f <= 0) layer.fail(where, "\"" + name + "\" is not a note (C4, F#3, Bb2, - or x)");
    return {true, f, beats};
}

// A layer is either a sequence of notes or one tone, and the fields of one kind are refused in the
// other. layer.freq must be set before this runs, because "x" notes and tones use it.
void readEvents(const Reader& r, ClipRecipe::Layer& layer, const ClipRecipe& clip) {
    if (r.has("notes")) {
        for (const char* toneOnly : {"start", "length"})
            if (r.has(toneOnly))
                r.fail(toneOnly, "a layer with notes has no \"" + std::string(toneOnly) + "\"");
        const json& notes = r.at("notes");
        if (!notes.is_array() || notes.empty()) r.fail("notes", "expected a list of notes");
        float tempo = r.number("tempo", clip.tempo, 1, 1000);
        // A fraction is cut off, so 2.7 repeats twice.
        int repeat = static_cast<int>(r.number("repeat", 1, 1, 1000));
        float gate = r.number("gate", 0.9f, 0.01f, 1);
        // Seconds per beat. At tempo 120 a beat is 0.5 s, so "C4:2" with the default gate sounds
        // for 0.9 s and the next note starts 1 s after it.
        float beat = 60.f / tempo;
        float t = 0;
        for (int pass = 0; pass < repeat; ++pass) {
            for (std::size_t i = 0; i < notes.size(); ++i) {
                Note n = readNote(r, notes[i], i, layer.freq);
                if (n.sounds) layer.events.push_back({t, n.beats * beat * gate, n.freq});
                t += n.beats * beat;
            }
        }
        // Rests count: a sequence ending in a rest still lasts until the rest ends.
        layer.end = t;
        return;
    }
    for (const char* notesOnly : {"tempo", "repeat", "gate"})
        if (r.has(notesOnly))
            r.fail(notesOnly, "only a layer with notes has \"" + std::string(notesOnly) + "\"");
    float start = r.number("start", 0, 0, 3600);
    float length = r.number("length", 0, 0, 3600);
    // A length of 0, written or left out, asks for a drone, which makes sense only when the clip
    // loops.
    if (length == 0 && !clip.loop)
        r.fail("length", "a tone needs a length above 0 (only a looping clip has drones)");
    if (length == 0) {
        // A drone takes its length from the clip, so the clip cannot in turn take its length from
        // the drone.
        if (clip.length <= 0) r.fail("length", "a drone needs the clip's \"length\"");
        if (start != 0) r.fail("start", "a drone fills the loop and has no start");
        layer.drone = true;
        length = clip.length;
    }
    layer.events.push_back({start, length, layer.freq});
}

ClipRecipe::Layer readLayer(const Reader& r, const ClipRecipe& clip) {
    r.expectObject();
    r.onlyFields({"wave", "gain", "freq", "duty", "start", "length", "notes", "tempo", "repeat",
                  "gate", "envelope", "sweep", "vibrato", "tremolo", "lowpass", "seed"});
    ClipRecipe::Layer layer;
    layer.wave = readWave(r);
    layer.gain = r.number("gain", 1, 0, 16);
    // Noise may have a frequency of 0, which is also its default; the other waves default to 440
    // Hz and need at least 1 Hz.
    bool noise = layer.wave == ClipRecipe::Wave::Noise;
    layer.freq = r.number("freq", noise ? 0 : 440, noise ? 0 : 1, 20000);
    layer.duty = r.number("duty", 0.5f, 0.01f, 0.99f);
    layer.envelope = readEnvelope(r);
    layer.sweep = readSweep(r);
    layer.vibrato = readWobble(r, "vibrato", "semitones", 24);
    layer.tremolo = readWobble(r, "tremolo", "depth", 1);
    layer.lowpass = r.number("lowpass", 0, 0, 20000);
    layer.seed = static_cast<std::uint32_t>(r.number("seed", 1, 0, 1e9f));
    // Last, since it uses the frequency read above.
    readEvents(r, layer, clip);
    return layer;
}

}  // namespace

ClipRecipe ClipRecipe::parse(const nlohmann::json& doc, const std::string& file) {
    Reader r(doc, file, "");
    if (!doc.is_object()) throw ContentError(file + ": expected an object with \"layers\"");
    r.onlyFields({"about", "rate", "gain", "length", "loop", "tempo", "layers"});
    ClipRecipe clip;
    // Read as a float like every number here, then cut to a whole number of samples per second.
    clip.rate = static_cast<int>(r.number("rate", 22050, 8000, 96000));
    clip.gain = r.number("gain", 1, 0, 16);
    clip.length = r.number("length", 0, 0, kLongestClip);
    clip.loop = r.flag("loop", false);
    clip.tempo = r.number("tempo", 120, 1, 1000);
    if (!r.has("layers")) r.fail("layers", "missing");
    const json& layers = r.at("layers");
    // An empty list is refused as well, so a parsed recipe has at least one layer.
    if (!layers.is_array() || layers.empty()) r.fail("layers", "expected a list of layers");
    for (std::size_t i = 0; i < layers.size(); ++i)
        clip.layers.push_back(readLayer(r.element(layers[i], "layers", i), clip));
    if (clip.duration() <= 0) r.fail("layers", "the clip would be empty");
    // Every second is made in memory at once: long rests, slow tempos and many repeats add up.
    if (clip.duration() > kLongestClip)
        r.fail("layers", "the clip would last " + std::to_string(long(clip.duration())) +
                             " s; at most " + std::to_string(long(kLongestClip)) + " s");
    return clip;
}

// A written length wins, even if it is shorter than the events. Otherwise the clip lasts until the
// latest layer or event ends. A one-shot adds the release: an event at 1 s held for 0.45 s with a
// release of 0.2 s ends at 1.65 s. A looping clip leaves the release out and ends at 1.45 s.
float ClipRecipe::duration() const {
    if (length > 0) return length;
    float end = 0;
    for (const Layer& l : layers) {
        end = std::max(end, l.end);
        for (const Event& e : l.events)
            end = std::max(end, e.start + e.hold + (loop ? 0 : l.envelope.release));
    }
    return end;
}

// Gives the frequency in equal temperament with A4 at 440 Hz, or 0 for anything that is not a
// note; a real note is never 0. Names are a capital A to G, an optional # or b, and one octave
// digit from 0 to 8.
float ClipRecipe::noteFrequency(const std::string& name) {
    static const int semitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return 0;
    // May leave 0..11 once the sign is applied, which still comes out right: Cb4 gives -1 and so
    // the same number as B3.
    int n = semitone[name[0] - 'A'];
    std::size_t i = 1;
    if (name[i] == '#')
        n += 1, ++i;
    else if (name[i] == 'b')
        n -= 1, ++i;
    // Exactly one character must be left. The size is tested first, so "C#" is refused before a
    // digit is looked for past its end.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') return 0;
    int octave = name[i] - '0';
    // Octaves start at C, and C4 is 60. A4 gives 12 * 5 + 9 = 69, hence 440 Hz; Bb2 gives 36 + 10
    // = 46, about 116.5 Hz.
    int midi = 12 * (octave + 1) + n;
    return 440.f * std::pow(2.f, (midi - 69) / 12.f);
}

}  // namespace engine
