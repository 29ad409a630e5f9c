#pragma once
// The drawing, UI and effects module: its component types and its part of the frame loop.
#include <memory>
#include <vector>

#include "core/Registry.hpp"
#include "core/System.hpp"
#include "render/GraphicsOptions.hpp"

namespace engine {

// Registers every render, ui and fx component type.
void registerGraphics(Registry& registry);
// The window / off-screen display, the UI input system and the drawing, in frame-loop order.
std::vector<std::unique_ptr<System>> makeGraphicsSystems(const GraphicsOptions& options);

}  // namespace engine
