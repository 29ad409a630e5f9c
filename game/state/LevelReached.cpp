/*
 * Reads a world's progress from the store, held to the levels that world has.
 */
#include "state/LevelReached.hpp"

#include <algorithm>

#include "platform/Store.hpp"
#include "state/StoreKeys.hpp"

namespace game {

int lastLevel(char world) {
    switch (world) {
        case 'F':
            return 9;
        case 'C':
        case 'I':
        case 'D':
            return 8;
        default:
            return -1;
    }
}

int levelReached(engine::Store& store, char world) {
    const char* key = keys::levelReachedKey(world);
    // Returning here also spares std::clamp an upper bound of -1, below its lower one.
    if (!key) return 0;
    return std::clamp(store.getInt(key), 0, lastLevel(world));
}

}  // namespace game
