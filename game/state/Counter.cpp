/*
 * Raises a stored counter by one, testing before the addition because signed overflow is
 * undefined.
 */
#include "state/Counter.hpp"

#include <climits>

#include "platform/Store.hpp"

namespace game {

void countOne(engine::Store& store, const char* key) {
    const int count = store.getInt(key);
    store.setInt(key, count < INT_MAX ? count + 1 : INT_MAX);
}

}  // namespace game
