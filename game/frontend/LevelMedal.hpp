#pragma once
// The medal on a level button (its child, so the level is the parent's name): the player's best
// time of the level in any vehicle against the level's par time, the level checker's autopilot
// time (content/settings/par_times.json). Gold at or under par, silver within 15 % over it, bronze
// within 35 %; no medal beyond that or without a best. The medal's picture takes the colour of
// its kind and is hidden when there is none.
#include <optional>
#include <string>

#include "core/Component.hpp"
#include "core/Registry.hpp"

namespace engine {
class Content;
}

namespace game {

class LevelMedal : public engine::Behaviour {
    TT_COMPONENT(LevelMedal)
  public:
    enum class Kind { None, Bronze, Silver, Gold };

    void fields(engine::FieldVisitor& v) override;
    void start() override;

    // The medal a best time earns against a par time; None without either.
    static Kind medalFor(std::optional<float> best, std::optional<float> par);
    static const char* name(Kind kind);  // "gold", "silver", "bronze", "none"
    // The par time of a level in seconds; none for a level without one or a broken par file
    // (logged once per file).
    static std::optional<float> parTime(engine::Content& content, const std::string& level);

    Kind kind() const { return kind_; }
    const std::string& level() const { return level_; }

    engine::Color Gold{1.0f, 0.82f, 0.2f, 1.0f};
    engine::Color Silver{0.82f, 0.86f, 0.9f, 1.0f};
    engine::Color Bronze{0.85f, 0.53f, 0.3f, 1.0f};

  private:
    std::string level_;
    Kind kind_ = Kind::None;
};

}  // namespace game
