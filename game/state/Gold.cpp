/*
 * Works out gold amounts that cannot leave 0..MaxGold and writes the changed balance back to the
 * store.
 */
#include "state/Gold.hpp"

#include <algorithm>
#include <cmath>

#include "platform/Store.hpp"
#include "state/StoreKeys.hpp"

namespace game {

int clampGold(long long amount) {
    return static_cast<int>(std::clamp<long long>(amount, 0, MaxGold));
}

int truncatedGold(float amount) {
    const double whole = std::trunc(static_cast<double>(amount));
    if (!(whole > 0)) return 0;  // NaN lands here too
    // The bound is tested before the cast, because converting a double beyond the int range is
    // undefined.
    return whole >= MaxGold ? MaxGold : static_cast<int>(whole);
}

void addGold(engine::Store& store, long long amount) {
    store.setInt(keys::GoldCount, clampGold(store.getInt(keys::GoldCount) + amount));
}

}  // namespace game
