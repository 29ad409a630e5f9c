/*
 * Puts the drawing side of the engine together: it registers the component types and builds the
 * systems for the frame loop. makeGraphicsSystems links its two systems by handing the UI input
 * system to the display as the sink for input.
 */
#include "app/GraphicsModule.hpp"

#include "fx/AnimationPlayer.hpp"
#include "fx/ParticleEffect.hpp"
#include "fx/ParticlePass.hpp"
#include "render/Camera.hpp"
#include "render/LineRenderer.hpp"
#include "render/MeshRenderer.hpp"
#include "render/RenderSystem.hpp"
#include "render/SpriteRenderer.hpp"
#include "render/TerrainRenderer.hpp"
#include "ui/Button.hpp"
#include "ui/Canvas.hpp"
#include "ui/CanvasPass.hpp"
#include "ui/Image.hpp"
#include "ui/ScrollBar.hpp"
#include "ui/ScrollDrag.hpp"
#include "ui/Text.hpp"
#include "ui/UIInputSystem.hpp"
#include "ui/UIPanel.hpp"
#include "ui/UIRect.hpp"

namespace engine {

// Adds the types to the registry it is given; a new component of these layers needs its own line
// here.
void registerGraphics(Registry& registry) {
    registry.add<Camera>();
    registry.add<SpriteRenderer>();
    registry.add<LineRenderer>();
    registry.add<MeshRenderer>();
    registry.add<TerrainRenderer>();
    registry.add<Canvas>();
    registry.add<UIRect>();
    registry.add<Image>();
    registry.add<Text>();
    registry.add<Button>();
    registry.add<ScrollBar>();
    registry.add<ScrollDrag>();
    registry.add<ParticleEffect>();
    registry.add<AnimationPlayer>();
    registry.add<UIPanel>();
}

std::unique_ptr<RenderSystem> makeDisplay(const GraphicsOptions& options, InputSink* input) {
    auto display = std::make_unique<RenderSystem>(options, input);
    display->addPass(std::make_unique<ParticlePass>());
    display->addPass(std::make_unique<CanvasPass>());
    return display;
}

std::vector<std::unique_ptr<System>> makeGraphicsSystems(const GraphicsOptions& options) {
    // Made before the display, which takes a plain pointer to it, yet placed after it in the list.
    auto input = std::make_unique<UIInputSystem>();
    std::vector<std::unique_ptr<System>> systems;
    // Events are read at the start of the frame by the display, which hands input on.
    systems.push_back(makeDisplay(options, input.get()));
    // Moving the unique_ptr leaves the object where it is, so the pointer given to the display
    // still holds.
    systems.push_back(std::move(input));
    return systems;
}

}  // namespace engine
