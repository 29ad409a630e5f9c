/*
 * Plays a list of button names as finger events, one step per frame. Each frame first lifts a
 * finger that has been held long enough, then, if the gap has passed, looks for the next button
 * and presses it or counts the wait. Events go through SDL's queue, so their effect comes when the
 * queue is next read, not inside beginFrame.
 */
#include "ui/ClickDriver.hpp"

#include <SDL.h>

#include <sstream>

#include "core/Scene.hpp"
#include "render/Screen.hpp"
#include "ui/Button.hpp"
#include "ui/UILayout.hpp"

namespace engine {

namespace {
ClickDriver* live = nullptr;

// A finger no real touch screen numbers this high.
constexpr SDL_FingerID ScriptFinger = 0x7C1C;

bool shown(const Button& b) {
    return b.isActiveAndEnabled() && b.interactable;
}

// "MainMenuCanvas.Play" and "Play" both answer to "Play".
bool bindsOperation(const Button& b, const std::string& name) {
    for (const std::string& op : b.onClick.operations) {
        std::size_t dot = op.rfind('.');
        if ((dot == std::string::npos ? op : op.substr(dot + 1)) == name) return true;
    }
    return false;
}

void pushFinger(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = ScriptFinger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = 1;
    SDL_PushEvent(&e);
}
}  // namespace

bool parseClickNames(const std::string& text, std::vector<std::string>& out) {
    std::vector<std::string> names;
    std::stringstream list(text);
    std::string name;
    while (std::getline(list, name, ',')) {
        if (name.empty()) return false;
        names.push_back(name);
    }
    // getline gives no empty last item for "A,", so the trailing comma is tested apart. Empty text
    // leaves no names, which stops the test before back() is called.
    if (names.empty() || text.back() == ',') return false;
    out = std::move(names);
    return true;
}

ClickDriver::ClickDriver(std::vector<std::string> names) : names_(std::move(names)) {
    live = this;
}

ClickDriver::~ClickDriver() {
    // A later driver may have taken over the pointer, which must then stay.
    if (live == this) live = nullptr;
}

ClickDriver* ClickDriver::current() {
    return live;
}

Button* ClickDriver::find(Scene& scene, const std::string& name) {
    Button* byAction = nullptr;
    for (Component* c : scene.liveComponents()) {
        auto* b = dynamic_cast<Button*>(c);
        if (!b || !shown(*b)) continue;
        if (b->object().name == name) return b;
        // An operation match is only remembered, because a button later in the list may still
        // match by object name.
        if (!byAction && bindsOperation(*b, name)) byAction = b;
    }
    return byAction;
}

bool ClickDriver::done() const {
    // The settling time counts from the last press, not from its release.
    return next_ >= names_.size() && heldFor_ < 0 && sinceLast_ >= SettleFrames;
}

void ClickDriver::beginFrame(Scene& scene) {
    ++sinceLast_;
    // The count is 0 on the frame of the press, so with HoldFrames 2 the finger lifts two frames
    // later.
    if (heldFor_ >= 0 && ++heldFor_ >= HoldFrames) fingerUp();
    if (next_ >= names_.size() || heldFor_ >= 0 || sinceLast_ < MinGap) return;
    if (Button* b = find(scene, names_[next_])) {
        fingerDown(scene, *b);
    } else if (++waited_ > waitFrames) {
        // Only frames that searched and found nothing count. At the default 300 the name is given
        // up on the 301st, and the next is tried a frame later.
        missed_.push_back(names_[next_]);
        ++next_;
        waited_ = 0;
    }
}

Vec2 ClickDriver::fingerPoint(Scene& scene, const SceneObject& object) {
    UILayout& layout = scene.service<UILayout>();
    layout.compute(Screen::width, Screen::height);
    const UINode* node = layout.node(&object);
    Vec2 centre = node ? node->screenCenter() : Vec2();
    // SDL's finger events carry fractions of the window: 960 of 1920 becomes 0.5.
    return {centre.x / float(Screen::width), centre.y / float(Screen::height)};
}

void ClickDriver::fingerDown(Scene& scene, Button& button) {
    const Vec2 point = fingerPoint(scene, button.object());
    // Kept so that the lift lands where the press did, even if the button has moved.
    fingerX_ = point.x;
    fingerY_ = point.y;
    pushFinger(SDL_FINGERDOWN, fingerX_, fingerY_);
    heldFor_ = 0;
    sinceLast_ = 0;
    waited_ = 0;
    ++next_;
}

void ClickDriver::fingerUp() {
    pushFinger(SDL_FINGERUP, fingerX_, fingerY_);
    heldFor_ = -1;
}

}  // namespace engine
