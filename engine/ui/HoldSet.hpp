#pragma once
// Which sources hold each control. A control (a pedal, a button) is held while any source holds it:
// a finger, the mouse, a key, a gamepad's button or trigger. Only the first press and the last
// release change the control, so letting go of a key never lets go of a finger on the same pedal,
// and a second press never presses it twice.
#include <map>
#include <set>

namespace engine {

template <class Control, class Source>
class HoldSet {
  public:
    // True when this press makes the control held (no source held it before).
    bool press(const Control& control, const Source& source) {
        auto& holders = holds_[control];
        return holders.insert(source).second && holders.size() == 1;
    }
    // True when this release lets the control go (it was the last source holding it).
    bool release(const Control& control, const Source& source) {
        auto it = holds_.find(control);
        if (it == holds_.end() || it->second.erase(source) == 0) return false;
        if (!it->second.empty()) return false;
        holds_.erase(it);
        return true;
    }
    bool held(const Control& control) const { return holds_.count(control) > 0; }
    // How many sources hold the control.
    std::size_t holders(const Control& control) const {
        auto it = holds_.find(control);
        return it == holds_.end() ? 0 : it->second.size();
    }
    // Forgets the control and every source on it (its scene is going).
    void forget(const Control& control) { holds_.erase(control); }
    void clear() { holds_.clear(); }

  private:
    std::map<Control, std::set<Source>> holds_;
};

}  // namespace engine
