#pragma once
// The endless drive's behaviours and its report section.
namespace game {
void registerEndless();
}
