/*
 * Turns scripted drags into SDL mouse or finger events and puts them on SDL's queue frame by
 * frame. parse checks the text of one drag and fills a Drag; the constructor works out from the
 * whole list when the last lift happens. beginFrame compares a running frame counter with each
 * drag and has send build the event that is due. Nothing else moves that counter, so beginFrame
 * has to run once per frame, both for the timing and for done to turn true.
 */
#include "app/DragScript.hpp"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <sstream>

#include "app/InputScript.hpp"
#include "core/NumberText.hpp"
#include "render/Screen.hpp"

namespace engine {

namespace {

// Fingers no real touch screen numbers this high, one for each drag.
constexpr SDL_FingerID FirstScriptFinger = 0x7D00;

bool number(const std::string& text, float& out) {
    auto [end, ec] = numberFromText(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// from_chars takes a minus sign, so the last test is what refuses "-3"; the end test refuses
// trailing text such as "12a".
bool wholeNumber(const std::string& text, long& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size() && out >= 0;
}

// Both range ends are allowed. The tests ask for what is wanted, so a NaN fails them as well.
bool point(const std::string& text, Vec2& out) {
    const auto comma = text.find(',');
    if (comma == std::string::npos) return false;
    return number(text.substr(0, comma), out.x) && number(text.substr(comma + 1), out.y) &&
           out.x >= 0 && out.x <= 1 && out.y >= 0 && out.y <= 1;
}

}  // namespace

bool DragScript::parse(const std::string& text, Drag& out, std::string& error) {
    std::vector<std::string> parts;
    std::stringstream list(text);
    for (std::string part; std::getline(list, part, ':');) parts.push_back(part);
    // Filled apart from `out`, which stays untouched when the step is refused.
    Drag d;
    if (parts.size() < 4 || parts.size() > 5 || !wholeNumber(parts[0], d.frame) ||
        !point(parts[1], d.from) || !point(parts[2], d.to) || !wholeNumber(parts[3], d.frames) ||
        d.frames < 1 || (parts.size() == 5 && parts[4] != "mouse")) {
        error =
            "FRAME:X,Y:X,Y:FRAMES[:mouse] (points as fractions of the screen, 0 to 1; FRAMES at "
            "least 1)";
        return false;
    }
    // The frame of the lift (and the settling after it) is counted from both.
    if (d.frame > InputScript::MaxFrame || d.frames > InputScript::MaxFrame) {
        error = "FRAME and FRAMES go up to " + std::to_string(InputScript::MaxFrame);
        return false;
    }
    d.mouse = parts.size() == 5;
    out = d;
    return true;
}

DragScript::DragScript(std::vector<Drag> drags) : drags_(std::move(drags)) {
    // A drag at frame 10 over 5 frames goes down at 10, moves at 11 to 15 and lifts at 16, which
    // is 10 + 5 + 1.
    for (const Drag& d : drags_) last_ = std::max(last_, d.frame + d.frames + 1);
}

bool DragScript::done() const {
    return frame_ > last_ + SettleFrames;
}

void DragScript::beginFrame(Scene&) {
    for (std::size_t i = 0; i < drags_.size(); ++i) {
        const Drag& d = drags_[i];
        // Negative until the drag's frame comes, and then none of the branches below match.
        const long into = frame_ - d.frame;
        if (into == 0) send(d, i, d.mouse ? SDL_MOUSEBUTTONDOWN : SDL_FINGERDOWN, d.from);
        if (into >= 1 && into <= d.frames) {
            // With 4 frames t is 0.25, 0.5, 0.75 and 1, so the last move already lands on `to` and
            // the lift adds no jump.
            const float t = float(into) / float(d.frames);
            send(d, i, d.mouse ? SDL_MOUSEMOTION : SDL_FINGERMOTION, d.from + (d.to - d.from) * t);
        }
        if (into == d.frames + 1) send(d, i, d.mouse ? SDL_MOUSEBUTTONUP : SDL_FINGERUP, d.to);
    }
    ++frame_;
}

void DragScript::send(const Drag& drag, std::size_t index, unsigned type, Vec2 at) const {
    SDL_Event e{};
    e.type = type;
    if (!drag.mouse) {
        // The finger id comes from the drag's index, so drags that overlap in time stay separate
        // fingers.
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = FirstScriptFinger + SDL_FingerID(index);
        e.tfinger.x = at.x;
        e.tfinger.y = at.y;
        e.tfinger.pressure = type == SDL_FINGERUP ? 0 : 1;
    } else {
        // The window's points, which the input system scales to pixels.
        const float k = Screen::pixelsPerPoint > 0 ? Screen::pixelsPerPoint : 1;
        // A screen 2560 pixels wide at 2 pixels per point turns x = 0.5 into 640.
        const int x = int(at.x * float(Screen::width) / k),
                  y = int(at.y * float(Screen::height) / k);
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
        }
    }
    SDL_PushEvent(&e);
}

}  // namespace engine
