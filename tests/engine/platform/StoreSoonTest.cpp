// Values set to be committed soon (a speed record raised on every physics step): at most one
// commit a second while they keep rising, never read stale, and never lost to a change, a
// transaction, a checkpoint or the store's closing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "game/app/GameProcess.hpp"
#include "platform/Store.hpp"

using engine::Store;

namespace {

// A store on a clock the test moves, counting the commits that reach the file.
struct SoonStore {
    gametest::TempDir dir;
    double now = 100;
    int commits = 0;
    std::unique_ptr<Store> store = open();

    std::unique_ptr<Store> open() {
        auto s = Store::open(dir.str());
        s->setClock([this] { return now; });
        s->onCommitted([this] { ++commits; });
        return s;
    }
    // What a later run finds in the file.
    float storedAfterClosing(const std::string& key) {
        store.reset();
        store = Store::open(dir.str());
        return store->getFloat(key);
    }
};

TEST(StoreSoonTest, ARisingValueIsCommittedAtMostOnceASecond) {
    SoonStore s;
    struct Step {
        double at;
        float value;  // 0: a frame's upkeep instead of a set
        int commits;  // after the step
    };
    const Step steps[] = {
        {100.0, 10, 1},  // the first goes at once
        {100.2, 11, 1}, {100.5, 12, 1},
        {100.9, 0, 1},  {101.0, 0, 2},   // its second has passed: the frame's upkeep commits 12
        {101.1, 0, 2},                   // nothing waits
        {101.5, 13, 2}, {102.0, 14, 3},  // a second after the last commit: at once
        {102.1, 15, 3},
    };
    for (const Step& step : steps) {
        s.now = step.at;
        if (step.value > 0)
            s.store->setFloatSoon("MaxSpeed", step.value);
        else
            s.store->upkeep();
        EXPECT_EQ(s.commits, step.commits) << "at " << step.at;
    }
    for (int i = 0; i < 600; ++i) s.store->setFloatSoon("MaxSpeed", 20 + i * 0.01f);
    EXPECT_EQ(s.commits, 3) << "six hundred rises within the same second";
    EXPECT_FLOAT_EQ(s.store->getFloat("MaxSpeed"), 25.99f);
    EXPECT_EQ(s.commits, 4) << "the read commits what it reads";
}

TEST(StoreSoonTest, AWaitingValueLandsBeforeAnythingCouldMissIt) {
    struct Case {
        const char* what;
        std::function<void(Store&)> then;
    };
    const Case cases[] = {
        {"a read of the key", [](Store& st) { EXPECT_FLOAT_EQ(st.getFloat("MaxSpeed"), 20); }},
        {"a list of every key",
         [](Store& st) { EXPECT_FLOAT_EQ(st.entries().at(0).second.get<float>(), 20); }},
        {"a checkpoint (focus lost, scene loaded, exit)", [](Store& st) { st.checkpoint(); }},
        {"a change of another key", [](Store& st) { st.setInt("Attempts", 3); }},
        {"a record",
         [](Store& st) {
             st.setRecord("best/F0/Jeep", {51.3, "x"});
         }},
        {"a transaction rolled back",
         [](Store& st) {
             Store::Transaction t(st);
             st.setInt("GoldCount", 5);
         }},
        {"the store closing", [](Store&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoonStore s;
        s.store->setFloatSoon("MaxSpeed", 10);
        s.now += 0.1;
        s.store->setFloatSoon("MaxSpeed", 12);
        s.now += 0.1;
        s.store->setFloatSoon("MaxSpeed", 20);
        ASSERT_EQ(s.commits, 1);
        c.then(*s.store);
        EXPECT_FLOAT_EQ(s.storedAfterClosing("MaxSpeed"), 20);
        EXPECT_EQ(s.store->findInt("GoldCount"), std::nullopt) << "the rollback keeps its own";
    }
}

TEST(StoreSoonTest, TwoKeysSetSoonKeepBothValues) {
    SoonStore s;
    s.store->setFloatSoon("MaxSpeed", 10);
    s.now += 0.1;
    s.store->setFloatSoon("MaxSpeed", 12);
    s.store->setFloatSoon("TopClimb", 3);
    s.store->setFloatSoon("TopClimb", 4);
    EXPECT_FLOAT_EQ(s.storedAfterClosing("MaxSpeed"), 12);
    EXPECT_FLOAT_EQ(s.store->getFloat("TopClimb"), 4);
}

TEST(StoreSoonTest, InsideATransactionItIsAnOrdinarySet) {
    SoonStore s;
    s.store->setFloatSoon("MaxSpeed", 10);
    {
        Store::Transaction t(*s.store);
        s.store->setFloatSoon("MaxSpeed", 30);
    }
    EXPECT_FLOAT_EQ(s.storedAfterClosing("MaxSpeed"), 10) << "rolled back with the transaction";
}

}  // namespace
