#pragma once
// The drawing, UI and effects module: its component types and its part of the frame loop, put
// together here, above the layers they come from.
#include <memory>
#include <vector>

#include "core/Registry.hpp"
#include "core/System.hpp"
#include "render/GraphicsOptions.hpp"

namespace engine {

class InputSink;
class RenderSystem;

// Registers every render, ui and fx component type.
void registerGraphics(Registry& registry);
// A display that draws the canvases and the particles' shared canvas over the world, handing
// input it does not take itself to `input` (may be null).
std::unique_ptr<RenderSystem> makeDisplay(const GraphicsOptions& options, InputSink* input);
// The window / off-screen display, the UI input system and the drawing, in frame-loop order.
std::vector<std::unique_ptr<System>> makeGraphicsSystems(const GraphicsOptions& options);

}  // namespace engine
