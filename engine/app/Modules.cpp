#include "app/Application.hpp"
#include "core/Engine.hpp"

namespace engine {

void installModules(Engine& engine, const AppOptions& options) {}

}  // namespace engine
