/*
 * Puts the engine together from the launch options. The modules add themselves to the registry
 * first, then the physics, graphics and audio systems are handed to the engine in that order. Once
 * the graphics systems are in, the input and render systems are looked up among them, to be set up
 * and given overlays; a lookup that finds nothing skips its step.
 */
#include "app/Application.hpp"
#include "app/GraphicsModule.hpp"
#include "audio/AudioDevice.hpp"
#include "audio/AudioModule.hpp"
#include "core/Engine.hpp"
#include "core/Registry.hpp"
#include "physics/PhysicsModule.hpp"
#include "render/RenderSystem.hpp"
#include "ui/AdOverlay.hpp"
#include "ui/FocusRing.hpp"
#include "ui/ShareOverlay.hpp"
#include "ui/UIInputSystem.hpp"
#include "ui/UIReport.hpp"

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
    graphics.fullscreen = options.fullscreen;
    graphics.windowSettingsFile = options.windowSettingsFile;
    // An empty name keeps the default that GraphicsOptions starts with.
    if (!options.renderer.empty()) graphics.renderer = options.renderer;
    for (auto& system : makeGraphicsSystems(graphics)) engine.addSystem(std::move(system));
    if (auto* input = engine.findSystem<UIInputSystem>()) input->watchDevicePads(!options.headless);
    if (auto* display = engine.findSystem<RenderSystem>()) {
        // Under the advert and the share sheet, which cover the buttons it rings.
        if (auto* input = engine.findSystem<UIInputSystem>())
            display->addOverlay(&input->focusRing());
        auto overlay = std::make_unique<AdOverlay>();
        // The pointer is taken before the move below empties the unique_ptr.
        display->addOverlay(overlay.get());
        engine.addSystem(std::move(overlay));
        auto share = std::make_unique<ShareOverlay>();
        display->addOverlay(share.get());
        engine.addSystem(std::move(share));
    }
    // Headless runs (tests, tools, benchmarks) never make a sound, even on a machine with speakers.
    if (options.headless) AudioDevice::open(AudioDevice::Mode::Silent);
    // A headless run has opened the silent device by now, so later AudioDevice::instance() calls
    // do not open the default output.
    engine.addSystem(makeAudioSystem());
    addUIReport();
}

}  // namespace engine
