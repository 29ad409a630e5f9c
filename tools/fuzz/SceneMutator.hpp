#pragma once
// Damages a scene or template file the ways broken content arrives: numbers at the edges of what
// a double, a float or an int holds, values of the wrong JSON type, keys dropped or given twice,
// lists shuffled, cut or blown up, nesting far deeper than any real file and very long strings.
// The same text and seed always give the same damage, so a failure found once is found again.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fuzz {

class SceneMutator {
  public:
    struct Result {
        std::string text;         // the damaged file
        std::string description;  // what was done where, one clause per change
    };

    // `names` are strings worth swapping in: template names, object names, tags.
    explicit SceneMutator(std::vector<std::string> names) : names_(std::move(names)) {}

    Result mutate(const std::string& original, std::uint64_t seed) const;

  private:
    class Random {
      public:
        explicit Random(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
        std::uint64_t next();
        std::size_t below(std::size_t n) { return n == 0 ? 0 : std::size_t(next() % n); }
        template <class T>
        const T& pick(const std::vector<T>& list) {
            return list[below(list.size())];
        }

      private:
        std::uint64_t state_;
    };

    // One change to `doc`; the value it puts in may be raw text (1e999 has no JSON value), left
    // as a placeholder string that `text` swaps in after the dump.
    std::string changeOnce(nlohmann::json& doc, Random& rng, std::vector<std::string>& raw) const;
    std::string replaceValue(nlohmann::json& node, Random& rng,
                             std::vector<std::string>& raw) const;
    std::string changeContainer(nlohmann::json& node, Random& rng,
                                std::vector<std::string>& raw) const;
    static std::string placeholder(std::vector<std::string>& raw, std::string text);
    static std::string deepText(Random& rng);

    std::vector<std::string> names_;
};

}  // namespace fuzz
