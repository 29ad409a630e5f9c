/*
 * Turns the stored best time of the parent's level into a medal once, at start, and paints or
 * hides its object to match. The best comes from the store and the par from a JSON content file;
 * either may be missing, and both travel as optionals into medalFor, which decides without
 * touching the scene. Nothing here refreshes the medal after start.
 */
#include "frontend/LevelMedal.hpp"

#include <cmath>
#include <set>

#include "core/Content.hpp"
#include "core/ContentError.hpp"
#include "core/Log.hpp"
#include "core/Scene.hpp"
#include "core/SceneObject.hpp"
#include "platform/Store.hpp"
#include "state/BestRuns.hpp"
#include "ui/Image.hpp"

namespace game {

namespace {

constexpr const char* ParFile = "settings/par_times.json";
constexpr float SilverMargin = 1.15f;
constexpr float BronzeMargin = 1.35f;

}  // namespace

void LevelMedal::fields(engine::FieldVisitor& v) {
    v("Gold", Gold);
    v("Silver", Silver);
    v("Bronze", Bronze);
}

void LevelMedal::start() {
    level_ = object().parent() ? object().parent()->name : std::string();
    engine::Store* store = engine::Store::current();
    engine::Content* content = scene().content();
    std::optional<float> best = store ? bestruns::levelBest(*store, level_) : std::nullopt;
    kind_ = medalFor(best, content ? parTime(*content, level_) : std::nullopt);
    if (auto* image = object().get<engine::Image>()) {
        if (kind_ == Kind::Gold) image->color = Gold;
        if (kind_ == Kind::Silver) image->color = Silver;
        if (kind_ == Kind::Bronze) image->color = Bronze;
    }
    object().setActive(kind_ != Kind::None);
}

LevelMedal::Kind LevelMedal::medalFor(std::optional<float> best, std::optional<float> par) {
    // The negated test also turns away a NaN par, since every comparison with NaN is false.
    if (!best || !par || !(*par > 0)) return Kind::None;
    if (*best <= *par) return Kind::Gold;
    // Limits run from tightest to loosest, so their order matters: with a par of 40 s, a best of
    // 44 s is silver (limit about 46) and 50 s is bronze (limit about 54).
    if (*best <= *par * SilverMargin) return Kind::Silver;
    if (*best <= *par * BronzeMargin) return Kind::Bronze;
    return Kind::None;
}

const char* LevelMedal::name(Kind kind) {
    switch (kind) {
        case Kind::Gold:
            return "gold";
        case Kind::Silver:
            return "silver";
        case Kind::Bronze:
            return "bronze";
        default:
            return "none";
    }
}

std::optional<float> LevelMedal::parTime(engine::Content& content, const std::string& level) {
    // Keyed by path plus reason and kept for the program run, so several buttons meeting the same
    // fault log it once.
    static std::set<std::string> reported;
    const std::string file = content.path(ParFile);
    try {
        const nlohmann::json& doc = content.json(ParFile);
        const nlohmann::json* seconds =
            doc.is_object() && doc.contains("seconds") ? &doc["seconds"] : nullptr;
        if (!seconds || !seconds->is_object()) throw engine::ContentError("no \"seconds\" object");
        // A level absent from the table is normal and leaves quietly; a malformed value throws to
        // the log below.
        if (!seconds->contains(level)) return std::nullopt;
        const nlohmann::json& value = (*seconds)[level];
        if (!value.is_number() || !(value.get<double>() > 0) || !std::isfinite(value.get<double>()))
            throw engine::ContentError("\"seconds\"/\"" + level + "\" is not a positive number");
        return value.get<float>();
    } catch (const std::exception& e) {
        if (reported.insert(file + e.what()).second)
            engine::log(file + ": par times not read: " + e.what());
        return std::nullopt;
    }
}

}  // namespace game
