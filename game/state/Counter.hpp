#pragma once

namespace engine {
class Store;
}

namespace game {

// Adds one to a stored statistics counter ("Attempts", the flip counts). A hand-edited or very old
// save may hold the largest int already; the counter then stays there instead of wrapping negative.
void countOne(engine::Store& store, const char* key);

}  // namespace game
