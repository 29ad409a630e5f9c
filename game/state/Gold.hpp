#pragma once

namespace engine {
class Store;
}

namespace game {

// Gold is an int wherever it is kept: the stored "GoldCount" and the run's `WinFlag.GoldCollected`.
// Every sum is taken in 64 bits and kept within 0..2^31-1, so a coin worth the whole range or a
// balance near the limit saturates instead of wrapping into a negative balance. Every gain of the
// balance goes through addGold, and what the player is shown comes from storedGold.

inline constexpr int MaxGold = 2147483647;

// `amount` kept within 0..MaxGold.
int clampGold(long long amount);

// A bonus computed in minutes and fractions: truncated, then kept within 0..MaxGold (0 for NaN).
int truncatedGold(float amount);

// The stored "GoldCount", never below 0: a save that holds less (edited, or written by an older
// build) reads as 0, with a log line.
int storedGold(engine::Store& store);

// Adds `amount` (negative to spend) to the stored balance at once: read, add, write.
void addGold(engine::Store& store, long long amount);

}  // namespace game
