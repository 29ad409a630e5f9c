#pragma once
// The garage's ten selector actions share one routine; this table holds what differs between them.
#include <array>

namespace game::garage {

struct Selector {
    const char* action;    // the operation bound to tapping the vehicle's card
    const char* key;       // whose code decides the play control
    bool selectionSound;   // plays the selection sound first (a re-tap of 2..9 plays it too)
    bool closePanelFirst;  // closes the upgrade panel before switching the vehicle
    bool alwaysBought;     // the play control shows play whatever the code holds
    bool exhaust;          // the vehicle has an exhaust to switch on
};

// In vehicle index order.
inline constexpr std::array<Selector, 10> Selectors = {{
    {"JeepSelected", "Jeep", false, true, true, true},
    {"Trucktor", "Trucktor", false, true, false, true},
    {"Army", "Army", true, false, false, true},
    {"Buggy", "Buggy", true, false, false, true},
    {"RedCar", "RedCar", true, false, false, true},
    {"SuperJeep", "SuperJeep", true, false, false, true},
    {"Electric", "Electric", true, false, false, false},
    {"SuperCharger", "SuperCharger", true, false, false, true},
    {"MonterTruck", "MonsterTruck", true, false, false, true},
    {"TrainSelected", "Train", true, false, false, true},
}};

}  // namespace game::garage
