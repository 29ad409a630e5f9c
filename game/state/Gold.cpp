/*
 * Changes the balance by reading it through storedGold(), which turns a negative save into 0, and
 * clamping the sum before it is written back.
 */
#include "state/Gold.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Log.hpp"
#include "platform/Store.hpp"
#include "state/StoreKeys.hpp"

namespace game {

int clampGold(long long amount) {
    return static_cast<int>(std::clamp<long long>(amount, 0, MaxGold));
}

int truncatedGold(float amount) {
    const double whole = std::trunc(static_cast<double>(amount));
    if (!(whole > 0)) return 0;  // NaN lands here too
    // The range is tested before the cast, since converting a value too large for an int is
    // undefined.
    return whole >= MaxGold ? MaxGold : static_cast<int>(whole);
}

int storedGold(engine::Store& store) {
    const int gold = store.getInt(keys::GoldCount);
    if (gold >= 0) return gold;
    engine::log("gold: \"" + std::string(keys::GoldCount) + "\" holds " + std::to_string(gold) +
                ", below 0; read as 0");
    return 0;
}

// Spending more than the balance leaves 0 rather than failing.
void addGold(engine::Store& store, long long amount) {
    store.setInt(keys::GoldCount, clampGold(storedGold(store) + amount));
}

}  // namespace game
