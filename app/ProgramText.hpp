#pragma once
// What `torque-trails --help` and `--version` tell a player or packager.
#include "app/Application.hpp"

namespace app {

engine::ProgramInfo programInfo();

}  // namespace app
