// Purchases on a real store file: the balance check, what each purchase writes, and that a
// process killed during purchases never keeps gold without the code or the code without gold.
#include <gtest/gtest.h>
#include <unistd.h>

#include "game/app/GameProcess.hpp"
#include "game/app/KilledChild.hpp"
#include "garage/GarageRules.hpp"
#include "garage/Purchase.hpp"
#include "platform/Store.hpp"
#include "state/UpgradeCode.hpp"

namespace {

using game::garage::Purchase;

class PurchaseTest : public ::testing::Test {
  protected:
    gametest::TempDir dir_;
    std::unique_ptr<engine::Store> store_ = engine::Store::open(dir_.str());
    engine::Store& store() { return *store_; }
};

struct BalanceCase {
    int gold, price;
    Purchase result;
    int goldAfter;
};

// An equal balance is enough; one less writes nothing.
const BalanceCase BalanceCases[] = {
    {3000, 3000, Purchase::Bought, 0},
    {2999, 3000, Purchase::NotEnoughGold, 2999},
    {575, 575, Purchase::Bought, 0},
    {574, 575, Purchase::NotEnoughGold, 574},
    {100000, 310, Purchase::Bought, 99690},
    {0, 0, Purchase::Bought, 0},
    {2147483647, 28000, Purchase::Bought, 2147483647 - 28000},
};

TEST_F(PurchaseTest, VehicleAtExactlyItsPriceIsBoughtAndOneLessWritesNothing) {
    for (const BalanceCase& c : BalanceCases) {
        SCOPED_TRACE("gold " + std::to_string(c.gold) + " price " + std::to_string(c.price));
        store().setInt("GoldCount", c.gold);
        store().setInt("Army", game::LockedCode);
        EXPECT_EQ(game::garage::buyVehicle(store(), "Army", c.price), c.result);
        EXPECT_EQ(store().getInt("GoldCount"), c.goldAfter);
        EXPECT_EQ(store().getInt("Army"),
                  c.result == Purchase::Bought ? game::BoughtCode : game::LockedCode);
    }
}

TEST_F(PurchaseTest, LevelAtExactlyItsPriceIsBoughtAndOneLessWritesNothing) {
    for (const BalanceCase& c : BalanceCases) {
        SCOPED_TRACE("gold " + std::to_string(c.gold) + " price " + std::to_string(c.price));
        store().setInt("GoldCount", c.gold);
        store().setInt("Army", 10000);
        EXPECT_EQ(game::garage::buyLevel(store(), "Army", game::UpgradePosition::Boost, c.price),
                  c.result);
        EXPECT_EQ(store().getInt("GoldCount"), c.goldAfter);
        EXPECT_EQ(store().getInt("Army"), c.result == Purchase::Bought ? 11000 : 10000);
    }
}

TEST_F(PurchaseTest, CodesThatAllowNoPurchaseAreRefusedWithoutCharge) {
    const struct {
        int code;
        int position;  // 0: buy the vehicle
    } cases[] = {
        {10000, 0},              // already bought: a second tap on its buy button
        {13572, 0}, {20000, 3},  // a locked vehicle has no upgrades for sale
        {0, 1},     {10090, 3},  // motor already at 9 (shown 10)
        {19999, 1}, {19999, 2}, {19999, 3}, {19999, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code) + " position " + std::to_string(c.position));
        store().setInt("GoldCount", 1000000);
        store().setInt("Buggy", c.code);
        const Purchase r = c.position == 0
                               ? game::garage::buyVehicle(store(), "Buggy", 100)
                               : game::garage::buyLevel(store(), "Buggy", c.position, 100);
        EXPECT_EQ(r, Purchase::Refused);
        EXPECT_EQ(store().getInt("GoldCount"), 1000000);
        EXPECT_EQ(store().getInt("Buggy"), c.code);
    }
}

TEST_F(PurchaseTest, GivingAVehicleKeepsAnOwnedOnesUpgrades) {
    store().setInt("Trucktor", 20000);
    EXPECT_TRUE(game::garage::giveVehicle(store(), "Trucktor"));
    EXPECT_EQ(store().getInt("Trucktor"), 10000);
    store().setInt("Trucktor", 13572);
    EXPECT_FALSE(game::garage::giveVehicle(store(), "Trucktor"));
    EXPECT_EQ(store().getInt("Trucktor"), 13572);
}

// --- Killed during purchases

constexpr int StartGold = 1000000;

std::string vehicleKey(int i) {
    return "V" + std::to_string(i);
}

// Buys vehicle after vehicle, and every level of each, for 1 gold apiece, until killed.
[[noreturn]] void purchaseUntilKilled(const std::string& dir, int readyFd) {
    auto store = engine::Store::open(dir);
    for (int i = 0;; ++i) {
        const std::string key = vehicleKey(i);
        store->setInt(key, game::LockedCode);
        store->setInt("Vehicles", i + 1);
        game::garage::buyVehicle(*store, key, 1);
        for (int level = 0; level < 9; ++level)
            for (int position = 1; position <= 4; ++position)
                game::garage::buyLevel(*store, key, position, 1);
        if (i == 3) {
            const char ready = 1;
            (void)!write(readyFd, &ready, 1);
        }
    }
}

// Every purchase cost 1, so the gold spent must equal the purchases the codes show.
int purchasesShown(engine::Store& store) {
    int shown = 0;
    for (int i = 0; i < store.getInt("Vehicles"); ++i) {
        const int code = store.getInt(vehicleKey(i));
        if (!game::isUnlocked(code)) continue;
        shown += 1;
        for (int position = 1; position <= 4; ++position) shown += game::levelAt(code, position);
    }
    return shown;
}

TEST_F(PurchaseTest, ProcessKilledDuringPurchasesKeepsGoldAndCodesTogether) {
    // Different instants of the kill: early in a run of purchases and well into one.
    for (int delayMs : {3, 17, 41, 90, 160}) {
        SCOPED_TRACE("killed after " + std::to_string(delayMs) + " ms");
        gametest::TempDir dir;
        engine::Store::open(dir.str())->setInt("GoldCount", StartGold);
        ASSERT_TRUE(gametest::killDuring(
            [&dir](int readyFd) { purchaseUntilKilled(dir.str(), readyFd); }, delayMs))
            << "the buyer never got going or outlived the kill";

        auto after = engine::Store::open(dir.str());
        const int spent = StartGold - after->getInt("GoldCount");
        EXPECT_GE(spent, 4 * 37) << "the kill came before the purchases it should interrupt";
        EXPECT_EQ(spent, purchasesShown(*after));
    }
}

}  // namespace
