// Statistics counters on a real store file: they count up from nothing and stop at the largest int.
#include <gtest/gtest.h>

#include <climits>

#include "game/app/GameProcess.hpp"
#include "platform/Store.hpp"
#include "state/Counter.hpp"

namespace {

TEST(CounterTest, CountsUpAndSaturatesInsteadOfWrapping) {
    gametest::TempDir dir;
    auto store = engine::Store::open(dir.str());
    const struct {
        int stored;
        int after;
    } cases[] = {{0, 1}, {41, 42}, {INT_MAX - 1, INT_MAX}, {INT_MAX, INT_MAX}, {-3, -2}};
    for (const auto& c : cases) {
        store->setInt("Attempts", c.stored);
        game::countOne(*store, "Attempts");
        EXPECT_EQ(store->getInt("Attempts"), c.after) << "stored " << c.stored;
    }
    game::countOne(*store, "BackFlipCount");
    EXPECT_EQ(store->getInt("BackFlipCount"), 1);
}

}  // namespace
