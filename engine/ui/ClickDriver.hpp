#pragma once
// Scripted clicks for tests and screenshots (the developer option "--click NAMES"). Each name
// picks a shown, interactable button: by its object's name or, where no shown button has that
// name, by an operation its click is bound to ("OpenForestPanel" matches "MainMenuCanvas.
// OpenForestPanel"). Clicks run in order, at least MinGap frames apart; each waits for its button
// at most `waitFrames` frames (a level played to its end first needs longer), then counts as
// missed. A click is a finger pressed and lifted at the
// button's centre, sent as window events, so it meets whatever a finger would meet on the way
// (an overlay over the game, another element on top of the button).
#include <string>
#include <vector>

#include "core/Math.hpp"
#include "core/System.hpp"

namespace engine {

class Button;
class Scene;
class SceneObject;

class ClickDriver : public System {
  public:
    static constexpr long WaitFrames = 300;
    // How long each click waits for its button ("--click-wait").
    static inline long waitFrames = WaitFrames;
    static constexpr int MinGap = 20;
    static constexpr int HoldFrames = 2;     // a finger stays down this long
    static constexpr int SettleFrames = 30;  // after the last click, before "done"

    explicit ClickDriver(std::vector<std::string> names);
    // The live driver of this run, or nullptr when no clicks were asked for.
    static ClickDriver* current();
    ~ClickDriver() override;

    void beginFrame(Scene& scene) override;

    // Every click pressed or given up, and the last one has had time to take effect.
    bool done() const;
    const std::vector<std::string>& missed() const { return missed_; }

    // The shown, interactable button a name picks in the scene; nullptr for none.
    static Button* find(Scene& scene, const std::string& name);
    // Where a finger pressing a UI object lands: its centre, as fractions of the screen.
    static Vec2 fingerPoint(Scene& scene, const SceneObject& object);

  private:
    void fingerDown(Scene& scene, Button& button);
    void fingerUp();

    std::vector<std::string> names_;
    std::size_t next_ = 0;
    long waited_ = 0;
    long sinceLast_ = MinGap;
    long heldFor_ = -1;  // -1: no finger down
    float fingerX_ = 0, fingerY_ = 0;
    std::vector<std::string> missed_;
};

// "A,B,C" into its names; false for an empty list or an empty name.
bool parseClickNames(const std::string& text, std::vector<std::string>& out);

}  // namespace engine
