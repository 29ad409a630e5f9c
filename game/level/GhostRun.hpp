#pragma once
// The ghost of the best run. Sits on the level's game canvas: records the vehicle's drive at every
// physics step, keeps it as the best of the level and vehicle when a won run beats the stored
// time, and plays the stored best back as a translucent copy of the vehicle with the live time
// difference to it next to the clock ("-1.3" ahead, "+0.8" behind, judged at the same distance
// along the track). The end-of-run panel shows the best time and "New best!"; a toggle in the
// pause panel hides the ghost (remembered in the store's settings).
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Component.hpp"
#include "core/Registry.hpp"
#include "level/GhostCar.hpp"
#include "state/BestRuns.hpp"
#include "state/GhostTrack.hpp"

namespace engine {
class Text;
}

namespace game {

class GhostRun : public engine::Behaviour {
    TT_COMPONENT(GhostRun)
  public:
    void fields(engine::FieldVisitor& v) override;
    void operations(engine::Operations& ops) override;

    void start() override;
    void fixedUpdate() override;
    void update() override;
    void onDestroy() override;

    // Button action of the pause panel: shows or hides the ghost and its time difference.
    void ToggleGhost();

    // "+0.8" / "-1.3": the live run's lead (negative) or lag on the ghost in seconds.
    static std::string differenceText(float seconds);
    // "Best: 51.34"
    static std::string bestText(float seconds);
    // The "best" section of the --report line: null outside a level.
    static nlohmann::json describe();

    static GhostRun* current() { return current_.get(); }
    // The wheels of `vehicle` in the order a drive keeps them: the bodies of its wheel joints.
    static std::vector<engine::SceneObject*> wheelsOf(const engine::SceneObject& vehicle);
    // Game time of the drive: the physics steps since the level was loaded.
    float driveTime() const;
    // The drive's time at the pose the live vehicle is drawn at this frame.
    float drawnDriveTime() const;
    // The least time in which this level can be won from where the vehicle started (0 until the
    // first physics step): a stored best below it cannot be a real drive.
    float leastSeconds() const { return least_; }
    const GhostCar& car() const { return car_; }
    // The level, the vehicle's name and its objects, once the first physics step has begun the
    // drive (empty and null before).
    const std::string& level() const { return level_; }
    const std::string& vehicleName() const { return vehicle_; }
    engine::SceneObject* vehicle() const { return vehicleObject_.get(); }
    const std::vector<engine::ObjectRef>& wheels() const { return wheels_; }
    bool begun() const { return begun_; }
    bool ghostShown() const { return shown_; }

    engine::Ref<engine::Text> GhostDiff;  // next to the clock
    engine::Ref<engine::Text> BestTime;   // on the end-of-run panel
    engine::ObjectRef NewBest;            // on the end-of-run panel, shown when the run beat it
    engine::ObjectRef GhostOn;  // on the pause panel's toggle, shown while the ghost is shown
    engine::Color GhostTint{0.85f, 0.93f, 1.0f, 0.45f};
    engine::Color AheadColor{0.55f, 1.0f, 0.5f, 1.0f};
    engine::Color BehindColor{1.0f, 0.55f, 0.5f, 1.0f};
    int GhostOrder = -50;  // draws this many places before the live vehicle's pictures

  private:
    void begin();
    float leastSecondsFrom(const engine::SceneObject& vehicle) const;
    void record();
    void showDifference();
    void finishWon();
    void keepForReplay();
    void showBest(std::optional<float> seconds);
    void setDifferenceShown(bool shown);

    std::string level_, vehicle_;
    engine::ObjectRef vehicleObject_;
    std::vector<engine::ObjectRef> wheels_;
    GhostTrack drive_;
    std::vector<GhostPose> poses_;  // one sample's poses, kept to spare an allocation a step
    int shownTenths_ = -1000000;    // what the difference label shows, in tenths of a second
    std::optional<BestRun> best_;
    GhostCar car_;
    long steps_ = 0;
    float least_ = 0;
    bool begun_ = false, decided_ = false, newBest_ = false, shown_ = true;
    static inline engine::Ref<GhostRun> current_;
};

}  // namespace game
