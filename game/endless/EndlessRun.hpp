#pragma once
// An endless drive's run: the fuel (drained with time and the gas, filled by cans, and at empty
// nothing drives the wheels until the vehicle has rolled to a stop and the run ends "Out of
// fuel", the finish flag's end-of-run panel showing it: not a crash, the vehicle stays whole),
// the distance on the HUD, the best distance kept once the run ends, and, for a run that ran
// dry, its distance, coins and flips paid as gold once. A crash ends the run as in a level
// (the finish flag shows the panel, nothing is paid) and its distance still counts as a record.
// Scene fields: "Capacity", "IdleDrain", "ThrottleDrain", "CanRefill" (the tank), "UnitsPerGold"
// (distance paid as one gold), "FuelBar" (Image whose fill shows the tank), "LowFuelColor",
// "DistanceText" (Text), texts "OutOfFuelText", "DistanceLabel", "BestLabel", "NewBestText",
// "GoldLabel", "Unit".
#include <optional>
#include <string>

#include "core/Component.hpp"
#include "core/Registry.hpp"
#include "endless/FuelTank.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class EndlessRun : public engine::Behaviour {
    TT_COMPONENT(EndlessRun)
  public:
    enum class Ending { None, OutOfFuel, Crash };

    void fields(engine::FieldVisitor& v) override;
    void operations(engine::Operations& ops) override;
    void start() override;
    void fixedUpdate() override;
    void update() override;
    void lateUpdate() override;
    void onDestroy() override;

    static EndlessRun* current() { return current_.get(); }

    // A can picked up.
    void refuel();
    const endless::FuelTank& tank() const { return tank_; }
    double distance() const { return distance_; }
    std::optional<double> best() const { return best_; }
    int cans() const { return cans_; }
    Ending ending() const { return ending_; }
    long long paid() const { return paid_; }
    bool newBest() const { return newBest_; }
    const std::string& vehicle() const { return vehicle_; }

    float Capacity = 100;
    float IdleDrain = 0.5f;
    float ThrottleDrain = 1.0f;
    float CanRefill = 50;
    float UnitsPerGold = 10;
    engine::Ref<engine::Image> FuelBar;
    engine::Color LowFuelColor{0.95f, 0.3f, 0.2f, 1};
    engine::Ref<engine::Text> DistanceText;
    std::string OutOfFuelText = "Out of fuel";
    std::string DistanceLabel = "Distance";
    std::string BestLabel = "Best";
    std::string NewBestText = "New best!";
    std::string GoldLabel = "Gold";
    std::string Unit = "m";

    // Timer: the end-of-run panel of a run that ran dry.
    void ShowPanel();

  private:
    void cutPedals();
    void stopStuckWatch();
    void coast();
    void end(Ending how);
    void showEnd();
    void showHud();
    std::string metres(double d) const;

    endless::FuelTank tank_;
    engine::Color fullColor_{1, 1, 1, 1};
    std::string vehicle_;
    double distance_ = 0;
    std::optional<double> best_;
    int cans_ = 0;
    float stillFor_ = 0;
    float coastFor_ = 0;
    Ending ending_ = Ending::None;
    long long paid_ = 0;
    bool newBest_ = false;
    std::optional<std::string> title_;  // the finish flag's line over ours ("Driver Down")
    static inline engine::Ref<EndlessRun> current_;
};

}  // namespace game
