#include "frontend/RegisterFrontend.hpp"

#include "core/Registry.hpp"
#include "frontend/MainMenuCanvas.hpp"

namespace game {

void registerFrontend() {
    engine::Registry::instance().add<MainMenuCanvas>();
}

}  // namespace game
