/*
 * Blends colours between keys held as two parallel lists, times and colours. fields() passes the
 * colours through the visitor as hex text and brings the lists to equal length, which evaluate()
 * relies on, along with times in rising order.
 */
#include "render/Gradient.hpp"

#include <algorithm>

#include "core/ContentError.hpp"
#include "core/Excerpt.hpp"
#include "render/ColorUtil.hpp"

namespace engine {

Gradient::Gradient(std::vector<float> times, std::vector<Color> colors)
    : times_(std::move(times)), colors_(std::move(colors)) {}

namespace {
std::string hexOf(Color c) {
    static const char* digits = "0123456789abcdef";
    std::string s = "#";
    for (float ch : {c.r, c.g, c.b, c.a}) {
        // Two digits per channel: a byte of 200 gives 12 and 8, so "c8".
        int b = toByte(ch);
        s += digits[b / 16];
        s += digits[b % 16];
    }
    return s;
}
}  // namespace

void Gradient::fields(FieldVisitor& v) {
    // Filled with the present colours first, so a visitor that changes nothing gets them back,
    // rounded to bytes.
    std::vector<std::string> names;
    for (Color c : colors_) names.push_back(hexOf(c));
    v("times", times_);
    v("colors", names);
    colors_.clear();
    for (auto& n : names) {
        Color c;
        if (!parseHexColor(n, c))
            throw ContentError("gradient colour '" + excerpt(n) +
                               "' is not \"#rrggbb\" or \"#rrggbbaa\"");
        colors_.push_back(c);
    }
    // Missing times spread the keys evenly, so a two-colour gradient needs no "times".
    if (times_.size() != colors_.size()) {
        // Any mismatch drops the given times: three colours get 0, 0.5 and 1, a single one gets 0.
        times_.clear();
        for (std::size_t i = 0; i < colors_.size(); ++i)
            times_.push_back(colors_.size() > 1 ? float(i) / float(colors_.size() - 1) : 0.0f);
    }
}

Color Gradient::evaluate(float t) const {
    if (colors_.empty()) return {};
    if (t <= times_.front()) return colors_.front();
    for (std::size_t i = 1; i < times_.size(); ++i) {
        if (t <= times_[i]) {
            float span = times_[i] - times_[i - 1];
            // Between keys at 0.2 and 0.6, t = 0.3 gives 0.25.
            float f = span > 0 ? (t - times_[i - 1]) / span : 1.0f;
            return lerpColor(colors_[i - 1], colors_[i], f);
        }
    }
    return colors_.back();
}

}  // namespace engine
