#pragma once
// The fuel of an endless drive: it runs down with time and faster with the gas held, a can fills
// it up again, and once it is empty nothing drives the wheels.
namespace game::endless {

class FuelTank {
  public:
    float capacity = 100;
    float idleDrain = 0.5f;      // a second, engine running
    float throttleDrain = 1.0f;  // a second more with the gas or boost held
    float canRefill = 50;        // a can's share of a full tank

    void fill() { level_ = capacity; }
    // `seconds` of driving, the gas held or not. An empty tank stays empty.
    void drain(float seconds, bool throttle);
    // A can: up to the capacity, never past it. Nothing on an empty tank: the run is over then.
    void refill();
    float level() const { return level_; }
    float fraction() const { return capacity > 0 ? level_ / capacity : 0; }
    bool empty() const { return level_ <= 0; }

  private:
    float level_ = 100;
};

}  // namespace game::endless
