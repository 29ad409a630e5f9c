#pragma once
// Watching a run again. Sits on the level's game canvas. "REPLAY" on the end-of-run panel (and
// a level button's replay, with the level's best) loads the level anew in replay mode: the
// vehicle itself, not a see-through copy, is moved along the recorded drive (its bodies made
// kinematic, so it triggers nothing: no coin, no finish, no crash), seen by the level's camera,
// with the clock showing the time left at that moment. The scripts that pay, count or record are
// switched off for the replay (named in the scene, `Silenced`), so nothing is paid or kept. The
// panel pauses, plays at 0.25x to 4x, takes a drag of its bar to any moment and leaves to the
// menu (Escape, a pad's B, the back button).
//
// The last run of a level, won or not, is kept (class-wide, for the program run) until the next
// run ends, so it can be replayed from its end-of-run panel.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Component.hpp"
#include "core/Registry.hpp"
#include "state/GhostTrack.hpp"

namespace engine {
class ScrollBar;
class Text;
}  // namespace engine

namespace game {

struct ReplayRun {
    std::string level, vehicle;
    GhostTrack drive;
};

class ReplayDirector : public engine::Behaviour {
    TT_COMPONENT(ReplayDirector)
  public:
    static constexpr float Speeds[] = {0.25f, 1.0f, 2.0f, 4.0f};

    void fields(engine::FieldVisitor& v) override;
    void operations(engine::Operations& ops) override;
    void start() override;
    void update() override;
    void onDestroy() override;

    // Button actions: replay the last run (end-of-run panel), pause or play, the next speed,
    // leave.
    void Replay();
    void ToggleReplayPause();
    void NextReplaySpeed();
    void LeaveReplay();

    // Keeps `run` as the last run, for its end-of-run panel's replay.
    static void keepLastRun(ReplayRun run);
    static const std::optional<ReplayRun>& lastRun() { return last_; }
    // Loads `run`'s level to play it back; false when the level cannot be loaded.
    static bool play(ReplayRun run);
    // A level in replay mode is playing (or has played to its end).
    static bool replaying() { return current_ && current_->run_.has_value(); }
    static bool finished() { return replaying() && current_->finished_; }
    // The report's "replay" section: null outside a replay.
    static nlohmann::json describe();

    engine::ObjectRef Panel;                // the replay's controls, shown only in a replay
    engine::Ref<engine::ScrollBar> Bar;     // the moment of the run, 0..1
    engine::Ref<engine::Text> SpeedLabel;   // "1x"
    engine::Ref<engine::Text> PauseLabel;   // "PAUSE" / "PLAY"
    std::vector<engine::ObjectRef> Hidden;  // the run's own controls (pedals, pause), hidden
    std::vector<std::string> Silenced;      // script types switched off in a replay
    std::string PauseText = "PAUSE";
    std::string PlayText = "PLAY";
    std::string LeaveScene = "MainMenu";
    // The back wheel counts as on the ground (for its dust) while the rear probe finds the
    // ground nearer than this, in world units.
    float GroundedProbe = 1.6f;

  private:
    void begin();
    void silence();
    void pose();
    void snapCamera();
    void showClock();
    void showControls();

    std::optional<ReplayRun> run_;
    std::vector<engine::ObjectRef> parts_;  // chassis, then the wheels in the drive's order
    float t_ = 0;
    int speed_ = 1;
    bool paused_ = false, finished_ = false, settingBar_ = false, seeked_ = false;

    static inline std::optional<ReplayRun> last_, pending_;
    static inline engine::Ref<ReplayDirector> current_;
};

}  // namespace game
