#pragma once
// Spending gold. A purchase changes "GoldCount" and one vehicle's upgrade code in one store
// transaction, so a crash or a kill at any instant leaves both old values or both new ones.
#include <string>

namespace engine {
class Store;
}

namespace game::garage {

enum class Purchase {
    Bought,
    NotEnoughGold,  // balance below the price (an equal balance is enough)
    Refused,        // the code does not allow it: already bought, locked, level already 10
};

// Buys a locked vehicle: its code becomes 10000 and the price leaves the balance.
Purchase buyVehicle(engine::Store& store, const std::string& key, int price);

// Raises the level at `position` (1..4) of a bought vehicle's code by one for `price`.
Purchase buyLevel(engine::Store& store, const std::string& key, int position, int price);

// Makes a locked vehicle owned (10000) for free; an owned one keeps its code and its upgrades.
// True when it wrote.
bool giveVehicle(engine::Store& store, const std::string& key);

}  // namespace game::garage
