#pragma once
// The labels of a run that did not fit: drawn wider than their rectangle (or, wrapped, taller),
// or shrunk below a third of the size they ask for to fit it. The report's "textFit" lists them,
// each once per text, so a run through every screen in a language shows where its texts do not fit.
#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class TextFitLog {
  public:
    // Below this share of its asked size a shrunk label is too small to read.
    static constexpr float SmallestShrink = 0.35f;

    struct Misfit {
        std::string label, text, why;
        bool operator<(const Misfit& o) const {
            return std::tie(label, text, why) < std::tie(o.label, o.text, o.why);
        }
    };
    static void add(Misfit m);
    static nlohmann::json report();
    static void clear();

  private:
    static std::set<Misfit>& misfits();
};

}  // namespace engine
