/*
 * Each static clock value is assigned by name, so a field added to Time needs a line here too.
 */
#include "core/Time.hpp"

namespace engine {

void Time::reset() {
    deltaTime = unscaledDeltaTime = smoothDeltaTime = 0;
    fixedDeltaTime = 0.02f;
    timeScale = 1;
    time = timeSinceLevelLoad = 0;
    frameCount = 0;
    inFixedStep = false;
    stepFraction = 0;
}

}  // namespace engine
