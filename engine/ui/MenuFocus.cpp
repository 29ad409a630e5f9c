/*
 * Keeps one button as the focus for key and gamepad navigation and picks the next one by geometry.
 * The state is a reference to a button plus a shown flag, and focused() tests both again on each
 * call instead of trusting the last answer. move() goes through showFocus(), which keeps a usable
 * focus or chooses a starting button, then scores the reachable buttons with nearestInDirection().
 */
#include "ui/MenuFocus.hpp"

#include <cmath>
#include <limits>

#include "core/Scene.hpp"
#include "render/Screen.hpp"
#include "ui/Button.hpp"
#include "ui/UIInputSystem.hpp"
#include "ui/UILayout.hpp"

namespace engine {

namespace {
// How much a step sideways costs against a step along the pressed direction.
constexpr float SidewaysWeight = 2;
// Centres this close along the direction are side by side, not ahead.
constexpr float AheadMargin = 1;
}  // namespace

// Expects a direction of length 1, so that the dot product is the distance ahead and the cross
// product the distance off the line. Going right from (0, 0), a point at (100, 0) scores 100 and
// one at (40, 40) scores 40 + 2 * 40 = 120, so the farther point straight ahead wins. On a tie the
// earlier point stays.
int MenuFocus::nearestInDirection(const std::vector<Vec2>& points, Vec2 from, Vec2 direction) {
    int best = -1;
    float bestScore = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < points.size(); ++i) {
        Vec2 d = points[i] - from;
        float along = d.x * direction.x + d.y * direction.y;
        // This also drops the starting button itself, whose offset is zero, so the caller can pass
        // it in with the rest.
        if (along <= AheadMargin) continue;
        float sideways = std::abs(d.x * direction.y - d.y * direction.x);
        float score = along + SidewaysWeight * sideways;
        if (score < bestScore) {
            bestScore = score;
            best = int(i);
        }
    }
    return best;
}

std::vector<MenuFocus::Candidate> MenuFocus::candidates(Scene& scene, UIInputSystem& input) {
    std::vector<Candidate> list;
    for (Component* c : scene.liveComponents()) {
        auto* b = dynamic_cast<Button*>(c);
        if (!b || !b->isActiveAndEnabled() || !b->interactable) continue;
        Vec2 centre;
        if (input.reachable(scene, b->object(), centre)) list.push_back({b, centre});
    }
    return list;
}

// A failed test leaves focused_ alone: a button that is only covered for a while has the focus
// again once it can be pressed, unless showFocus() chose another meanwhile.
Button* MenuFocus::focused(Scene& scene, UIInputSystem& input) {
    Button* b = focused_.get();
    if (!shown_ || !b || &b->object().scene() != &scene) return nullptr;
    Vec2 centre;
    if (!b->isActiveAndEnabled() || !b->interactable ||
        !input.reachable(scene, b->object(), centre))
        return nullptr;
    return b;
}

void MenuFocus::focusOn(Button& button) {
    focused_ = &button;
    shown_ = true;
}

// With no reachable button this returns nullptr, yet the focus still counts as shown.
Button* MenuFocus::showFocus(Scene& scene, UIInputSystem& input) {
    shown_ = true;
    if (Button* b = focused(scene, input)) return b;
    std::vector<Candidate> list = candidates(scene, input);
    focused_ = nullptr;
    // The top-left button: rows first, then columns.
    const Candidate* first = nullptr;
    // Centres within AheadMargin in height count as one row: of (300, 100) and (50, 100.5) the
    // second wins, being further left.
    for (const Candidate& c : list)
        if (!first || c.centre.y < first->centre.y - AheadMargin ||
            (std::abs(c.centre.y - first->centre.y) <= AheadMargin && c.centre.x < first->centre.x))
            first = &c;
    if (first) focused_ = first->button;
    return focused_.get();
}

void MenuFocus::move(Scene& scene, UIInputSystem& input, Vec2 direction) {
    // Must be read before showFocus() sets the flag. A press that only brings the focus into view
    // stops there and does not move it as well.
    bool wasShown = focused(scene, input) != nullptr;
    Button* from = showFocus(scene, input);
    if (!from || !wasShown) return;
    std::vector<Candidate> list = candidates(scene, input);
    std::vector<Vec2> points;
    Vec2 start;
    for (const Candidate& c : list) {
        points.push_back(c.centre);
        if (c.button == from) start = c.centre;
    }
    int next = nearestInDirection(points, start, direction);
    // With nothing that way the focus stays where it is; it does not wrap round.
    if (next >= 0) focused_ = list[std::size_t(next)].button;
}

}  // namespace engine
