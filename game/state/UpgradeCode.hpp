#pragma once

namespace game {

// A vehicle's upgrade code is its stored int read as decimal text "Lbsmj": the lock digit, then the
// boost, suspension, motor and jump levels 0..9. The garage writes these codes and the vehicle in a
// level reads them; every user goes through these rules.

inline constexpr int BoughtCode = 10000;  // just bought or unlocked by sharing, every level 0
inline constexpr int LockedCode = 20000;

// Text positions of the four levels (position 0 is the lock digit).
namespace UpgradePosition {
inline constexpr int Boost = 1;
inline constexpr int Suspension = 2;
inline constexpr int Motor = 3;
inline constexpr int Jump = 4;
}  // namespace UpgradePosition

inline constexpr int MaxUpgradeLevel = 9;

// Bought when 10000 <= code <= 19999; the lock digit alone is never consulted.
bool isUnlocked(int code);

// The digit at `position` of the code's decimal text. Codes are five digits once the garage has
// seen them, but an absent key reads 0: a position the text does not reach (or that is not a digit)
// reads 0.
int levelAt(int code, int position);

// The code with the level at `position` (1..4) one higher, keeping the first five characters of the
// text. Unchanged when that level is already 9, when the position is not a level, or when the code
// has fewer than five digits (nothing to raise; the garage never raises such a code).
int raiseLevel(int code, int position);

// The Trucktor's code once the game has been shared: a locked Trucktor becomes bought with every
// level 0; a bought one keeps its code, so sharing again never takes back upgrades paid for.
int codeAfterShare(int code);

}  // namespace game
