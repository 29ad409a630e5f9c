#include "app/Application.hpp"
#include "audio/AudioModule.hpp"
#include "core/Engine.hpp"
#include "core/Registry.hpp"
#include "physics/PhysicsModule.hpp"
#include "render/GraphicsModule.hpp"

namespace engine {

void installModules(Engine& engine, const AppOptions& options) {
    Registry& registry = Registry::instance();
    registerPhysics(registry);
    registerGraphics(registry);
    registerAudio(registry);
    engine.addSystem(makePhysicsSystem());
    GraphicsOptions graphics;
    graphics.headless = options.headless;
    graphics.width = options.width;
    graphics.height = options.height;
    graphics.screenshotPath = options.screenshot;
    for (auto& system : makeGraphicsSystems(graphics)) engine.addSystem(std::move(system));
    engine.addSystem(makeAudioSystem());
}

}  // namespace engine
