/*
 * Turns a valid JSON text and a seed into a damaged text and a description of the damage. One to
 * three changes are applied in turn to the parsed document, each at a path drawn from the nodes
 * present at that moment. Text that a JSON value cannot hold is kept in a side list, with a
 * numbered placeholder string standing in the document; after the dump the placeholders are
 * replaced from the highest number down. Every choice comes from one random stream, so adding,
 * removing or reordering a draw changes the result of existing seeds.
 */
#include "SceneMutator.hpp"

#include <algorithm>

namespace fuzz {

using nlohmann::json;

namespace {

// Numbers at the edges: past a double, past a float, past an int, tiny, zero, negative, and text
// that a careless reader takes for a number.
const std::vector<std::string> Extremes = {"1e999",
                                           "-1e999",
                                           "1e39",
                                           "-1e39",
                                           "1e30",
                                           "-1e9",
                                           "1e9",
                                           "2e11",
                                           "2147483648",
                                           "2147483647",
                                           "4294967296",
                                           "-2147483649",
                                           "9223372036854775808",
                                           "18446744073709551616",
                                           "1e-40",
                                           "1e-30",
                                           "0",
                                           "-0.0",
                                           "-1",
                                           "-100",
                                           "0.5",
                                           "1.5",
                                           "65536",
                                           "100000",
                                           "\"nan\"",
                                           "\"NaN\"",
                                           "\"inf\"",
                                           "\"-1e999\""};

// Values of another JSON type than the field expects.
const std::vector<std::string> Swaps = {"null",
                                        "true",
                                        "false",
                                        "\"\"",
                                        "\"x\"",
                                        "[]",
                                        "{}",
                                        "0",
                                        "[0, 0]",
                                        "[1, 2, 3, 4, 5]",
                                        "[[0, 0], [0, 0]]",
                                        "{\"ref\": \"Nowhere\"}",
                                        "{\"ref\": \"/\"}",
                                        "{\"a\": 1}"};

// Strings that stress names and paths.
const std::vector<std::string> OddStrings = {"\"\"",
                                             "\" \"",
                                             "\"../../../etc/passwd\"",
                                             "\"/tmp/x\"",
                                             "\"a/../b\"",
                                             "\"%s%n%x\"",
                                             "\"\\u00e9\\u6f22\"",
                                             "\"a\\u0000b\"",
                                             "\"#zzzzzz\"",
                                             "\"#fff\"",
                                             "\".\"",
                                             "\"..\""};

// Lists the path of every node, parents before children, starting with the root's empty path, so
// the list is never empty. Paths are kept rather than references so that the caller can sort them
// into groups and print the chosen one.
void collect(const json& node, const json::json_pointer& at, std::vector<json::json_pointer>& all) {
    all.push_back(at);
    if (node.is_object())
        for (auto& [k, v] : node.items()) collect(v, at / k, all);
    else if (node.is_array())
        for (std::size_t i = 0; i < node.size(); ++i) collect(node[i], at / i, all);
}

// Dumping through the library adds the quotes and escapes, so a name containing a quote or a
// backslash still gives a valid JSON string.
std::string jsonString(const std::string& s) {
    return json(s).dump();
}

}  // namespace

std::uint64_t SceneMutator::Random::next() {
    // splitmix64: a fixed sequence for a seed on every platform, unlike std's distributions.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    // The mixing works on a copy. The state itself only moves on by a fixed odd step and so passes
    // through all 2^64 values before it repeats.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The number in the mark is the text's index in `raw`, which mutate relies on to find it again.
// Entries must therefore be appended only, never removed or reordered.
std::string SceneMutator::placeholder(std::vector<std::string>& raw, std::string text) {
    raw.push_back(std::move(text));
    return "@@FZ" + std::to_string(raw.size() - 1) + "@@";
}

// Nested text is put together by plain loops, so even 100000 levels need no recursion here and
// never exist as a JSON value in this program.
std::string SceneMutator::deepText(Random& rng) {
    static const std::size_t Depths[] = {70, 300, 5000, 100000};
    std::size_t depth = Depths[rng.below(4)];
    std::string open, close;
    switch (rng.below(3)) {
        case 0:
            open = "[", close = "]";
            break;
        case 1:
            open = "{\"a\": ", close = "}";
            break;
        default:
            // This shape opens an object and a list at each level, so a depth of 70 means 140
            // nested brackets around the innermost object.
            open = "{\"name\": \"D\", \"children\": [", close = "]}";
            break;
    }
    std::string text;
    text.reserve(depth * (open.size() + close.size()) + 4);
    for (std::size_t i = 0; i < depth; ++i) text += open;
    // A list of children ends in an object, so that the nesting has the form of a scene down to
    // its last level; the other two shapes end in a plain number.
    text += close == "]}" ? "{\"name\": \"E\"}" : "0";
    for (std::size_t i = 0; i < depth; ++i) text += close;
    return text;
}

// Three in four numbers get an extreme and two in three strings get a long, odd or known string.
// The rest, along with booleans, nulls and empty containers, get a value from the list of other
// types. The node ends up as a placeholder string, so a later change may pick it again as a
// string; its first text then simply goes unused.
std::string SceneMutator::replaceValue(json& node, Random& rng,
                                       std::vector<std::string>& raw) const {
    std::string value;
    if (node.is_number() && rng.below(4) != 0) {
        value = rng.pick(Extremes);
    } else if (node.is_string() && rng.below(3) != 0) {
        switch (rng.below(3)) {
            case 0:
                // The length is a power of two from 2^8 to 2^16, so 256 to 65536 characters.
                value = jsonString(std::string(std::size_t(1) << (8 + rng.below(9)), 'x'));
                break;
            case 1:
                value = rng.pick(OddStrings);
                break;
            default:
                // Without any names a plain "x" stands in, since picking from an empty list would
                // read past its end.
                value = names_.empty() ? "\"x\"" : jsonString(rng.pick(names_));
                break;
        }
    } else {
        value = rng.pick(Swaps);
    }
    node = placeholder(raw, value);
    // Cut to 40 characters, or a 65536-character string would flood the report.
    return "value -> " + (value.size() > 40 ? value.substr(0, 40) + "..." : value);
}

std::string SceneMutator::changeContainer(json& node, Random& rng,
                                          std::vector<std::string>& raw) const {
    // One container in eight is replaced whole by nested text, whatever it holds, the root
    // included.
    if (rng.below(8) == 0) {
        std::string deep = deepText(rng);
        node = placeholder(raw, deep);
        // Counts opening brackets rather than levels: the object-and-list shape at depth 70
        // reports 141, with its innermost object.
        return "nested " +
               std::to_string(std::count(deep.begin(), deep.end(), '[') +
                              std::count(deep.begin(), deep.end(), '{')) +
               " deep";
    }
    if (node.is_object() && !node.empty()) {
        auto it = std::next(node.begin(), long(rng.below(node.size())));
        // Copied, because the erase below destroys the entry the iterator points at.
        std::string key = it.key();
        switch (rng.below(3)) {
            case 0:
                node.erase(key);
                return "key '" + key + "' dropped";
            case 1: {
                // A key given twice: JSON allows it and the reader keeps one of the two.
                std::string text = node.dump();
                // Takes off the closing brace and appends the key once more: {"a":1} can become
                // {"a":1, "a": null}. A JSON object cannot hold a key twice, so this exists only
                // as raw text, and it may carry placeholders from earlier changes inside it.
                text.pop_back();
                text += ", " + jsonString(key) + ": " + rng.pick(Swaps) + "}";
                node = placeholder(raw, text);
                return "key '" + key + "' given twice";
            }
            default:
                node["zzUnknown"] = 1;
                return "unknown key added";
        }
    }
    if (node.is_array() && !node.empty()) {
        switch (rng.below(4)) {
            case 0:
                // Shuffled by hand with the seeded generator, because std::shuffle may order a
                // list differently from one standard library to another. A list of one stays as it
                // is.
                for (std::size_t i = node.size() - 1; i > 0; --i)
                    std::swap(node[i], node[rng.below(i + 1)]);
                return "list shuffled";
            case 1: {
                // Keeps between none and all but one, so at least one element goes and the list
                // may end up empty.
                std::size_t keep = rng.below(node.size());
                json cut = json::array();
                for (std::size_t i = 0; i < keep; ++i) cut.push_back(node[i]);
                node = cut;
                return "list cut to " + std::to_string(keep);
            }
            case 2: {
                static const std::size_t Copies[] = {2, 50, 3000, 120000};
                // A copy, since appending to the list may move its elements while they are being
                // added.
                json element = node[rng.below(node.size())];
                // With an element of 998 characters the limit below is 4000000 / 1000 = 4000: a
                // draw of 120000 is cut to 4000 and a draw of 3000 stays. Even a huge element is
                // added twice.
                std::size_t copies = Copies[rng.below(4)];
                // Kept to a few megabytes so that the file, not the disk, is what is tested.
                copies = std::min(copies,
                                  std::max<std::size_t>(2, 4000000 / (element.dump().size() + 2)));
                for (std::size_t i = 0; i < copies; ++i) node.push_back(element);
                return "an element repeated " + std::to_string(copies) + " times";
            }
            default:
                std::reverse(node.begin(), node.end());
                return "list reversed";
        }
    }
    // Reached by empty objects and lists, which have nothing to drop, cut or reorder.
    return replaceValue(node, rng, raw);
}

// The paths are gathered anew for each change, because the one before may have removed or replaced
// parts of the document.
std::string SceneMutator::changeOnce(json& doc, Random& rng, std::vector<std::string>& raw) const {
    std::vector<json::json_pointer> all;
    collect(doc, json::json_pointer(), all);
    // Numbers first: most of what a reader gets wrong is a number it did not expect.
    std::vector<json::json_pointer> numbers, strings, containers;
    // Whatever is neither number nor string lands in the third group, so it holds booleans and
    // nulls besides objects and lists.
    for (auto& p : all) {
        const json& n = doc[p];
        (n.is_number() ? numbers : n.is_string() ? strings : containers).push_back(p);
    }
    // Numbers get 45 rolls in 100, strings 20 and the rest 35. In a document without numbers,
    // rolls below 45 fall through to strings, and without strings to the third group.
    std::size_t roll = rng.below(100);
    const auto& from = roll < 45 && !numbers.empty()   ? numbers
                       : roll < 65 && !strings.empty() ? strings
                                                       : containers;
    // The chosen group can be empty: once the root itself has become a placeholder, the document
    // is a single string and the third group has nothing. The full list still holds the root.
    const json::json_pointer& at = rng.pick(from.empty() ? all : from);
    json& node = doc[at];
    std::string what = node.is_object() || node.is_array() ? changeContainer(node, rng, raw)
                                                           : replaceValue(node, rng, raw);
    return at.to_string() + ": " + what;
}

// The original must be valid JSON, since parse throws otherwise.
SceneMutator::Result SceneMutator::mutate(const std::string& original, std::uint64_t seed) const {
    Random rng(seed);
    json doc = json::parse(original);
    std::vector<std::string> raw;
    Result r;
    std::size_t changes = 1 + rng.below(3);
    for (std::size_t i = 0; i < changes; ++i) {
        // A change may have swapped a subtree for a placeholder; later changes then work around it.
        r.description += (i ? "; " : "") + changeOnce(doc, rng, raw);
    }
    r.text = doc.dump(1);
    // Placeholders may sit inside others (a key given twice around a changed value): resolve
    // the latest first, which can only contain earlier ones.
    for (std::size_t k = raw.size(); k-- > 0;) {
        // The quotes belong to the mark, so that 1e999 replaces the whole string and stands bare
        // in the text. The closing @@ keeps number 1 from matching inside number 12.
        std::string mark = "\"@@FZ" + std::to_string(k) + "@@\"";
        // A mark can occur many times when a later change repeated the element around it. The
        // search goes on behind the inserted text, so that text is not searched for the same mark
        // again.
        for (std::size_t pos = r.text.find(mark); pos != std::string::npos;
             pos = r.text.find(mark, pos + raw[k].size()))
            r.text.replace(pos, mark.size(), raw[k]);
    }
    return r;
}

}  // namespace fuzz
