#include "garage/Purchase.hpp"

#include <cstdint>

#include "platform/Store.hpp"
#include "state/StoreKeys.hpp"
#include "state/UpgradeCode.hpp"

namespace game::garage {
namespace {

// Gold and code land together or not at all. The balance is read inside the transaction, so the
// check and the charge see the same value.
Purchase spend(engine::Store& store, const std::string& key, int newCode, int price) {
    engine::Store::Transaction both(store);
    const std::int64_t gold = store.getInt(keys::GoldCount);
    if (price < 0 || gold < price) return Purchase::NotEnoughGold;
    store.setInt(key, newCode);
    store.setInt(keys::GoldCount, static_cast<int>(gold - price));
    both.commit();
    return Purchase::Bought;
}

}  // namespace

Purchase buyVehicle(engine::Store& store, const std::string& key, int price) {
    if (isUnlocked(store.getInt(key))) return Purchase::Refused;
    return spend(store, key, BoughtCode, price);
}

Purchase buyLevel(engine::Store& store, const std::string& key, int position, int price) {
    const int code = store.getInt(key);
    if (!isUnlocked(code) || levelAt(code, position) + 1 > MaxUpgradeLevel)
        return Purchase::Refused;
    return spend(store, key, raiseLevel(code, position), price);
}

bool giveVehicle(engine::Store& store, const std::string& key) {
    const int code = store.getInt(key);
    if (codeAfterShare(code) == code) return false;
    store.setInt(key, codeAfterShare(code));
    return true;
}

}  // namespace game::garage
