#pragma once
// The run state every script shares: the class-wide values, each under the class that writes it
// (`signals::lose.Lose` is `lose::Lose`, which stays a reference to it). They live here, at the
// bottom of game/, so a script reads them without reaching the folder of the class that writes
// them.
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Ref.hpp"

namespace engine {
class ParticleEffect;
}

namespace game {

namespace signals {

struct LoseValues {
    bool Lose = false;
};
struct WinFlagValues {
    bool WIN = false;
    int GoldCollected = 0;
};
struct CanvasValues {
    bool Mute_SE = false;
    bool Mute_Music = false;
};
struct GameManegerValues {
    bool Flip = false;
};
struct FlipsLogicValues {
    int ForntFlipsCount = 0;
    int BackFlipsCount = 0;
};
struct BackWheelValues {
    bool BWIsCollided = false;
    bool GroundPS = false;
    bool FluidsCollided = false;
};
struct FrontWheelValues {
    bool FWIsCollided = false;
};
struct RayCasterValues {
    float Distance = 0;
};
struct FrontWheelRaycasterValues {
    float FrontWheelDistance = 0;
};
struct GasOnTouchValues {
    bool GasOn = false;
};
struct reverseTouchValues {
    bool Reverse = false;
};
struct BoostPedalValues {
    float BoostValue = 0;
};
struct MainMenuCanvasValues {
    int looseCounter = 0;
    int RateUsCounter = 0;
    std::vector<float> ScrollBarValue;
};
struct MotoSelectValues {
    std::vector<engine::Ref<engine::ParticleEffect>> Ps_static;
};

inline LoseValues lose;
inline WinFlagValues WinFlag;
inline CanvasValues GameCanvas;
inline CanvasValues DemoGameCanvas;
inline GameManegerValues GameManeger;
inline FlipsLogicValues FlipsLogic;
inline BackWheelValues BackWheel;
inline FrontWheelValues FrontWheel;
inline RayCasterValues RayCaster;
inline FrontWheelRaycasterValues FrontWheelRaycaster;
inline GasOnTouchValues GasOnTouch;
inline reverseTouchValues reverseTouch;
inline BoostPedalValues BoostPedal;
inline MainMenuCanvasValues MainMenuCanvas;
inline MotoSelectValues MotoSelect;

}  // namespace signals

// Every class-wide value under its written name ("lose.Lose").
nlohmann::json raceSignalsJson();
// Back to program start: false, 0, 0.0, empty.
void resetRaceSignals();

}  // namespace game
