#pragma once

namespace engine {
class Store;
}

namespace game {

// Gold is an int wherever it is kept: the stored "GoldCount" and the run's `WinFlag.GoldCollected`.
// Every sum is taken in 64 bits and kept within 0..2^31-1, so a coin worth the whole range or a
// balance near the limit saturates instead of wrapping into a negative balance. Every change of the
// balance goes through addGold.

inline constexpr int MaxGold = 2147483647;

// `amount` kept within 0..MaxGold.
int clampGold(long long amount);

// A bonus computed in minutes and fractions: truncated, then kept within 0..MaxGold (0 for NaN).
int truncatedGold(float amount);

// Adds `amount` (negative to spend) to the stored "GoldCount" at once: read, add, write.
void addGold(engine::Store& store, long long amount);

}  // namespace game
