// The store's records: a number and bytes per key, in a table of their own beside the typed values.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "game/app/GameProcess.hpp"
#include "platform/Store.hpp"

using engine::Store;

namespace {

// Gives 258 bytes: 0 to 255 in order, then two more zeros. Handling them as a C string would stop
// at the very first byte, and trimming would lose the tail. The length 2 is spelled out because
// std::string("\0\0") alone is empty.
std::string withEveryByte() {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    return bytes + std::string("\0\0", 2);
}

TEST(StoreRecordsTest, ARecordKeepsItsNumberAndEveryByteAcrossAReopen) {
    gametest::TempDir dir;
    const std::string bytes = withEveryByte();
    {
        auto store = Store::open(dir.str());
        store->setRecord("best/F0/Jeep", {51.36, bytes});
        store->setRecord("it's \"quoted\"; DROP TABLE records", {2, "x"});
    }
    // The block above has destroyed the first store, so what is found from here on was read back
    // from the file.
    auto store = Store::open(dir.str());
    auto record = store->findRecord("best/F0/Jeep");
    ASSERT_TRUE(record);
    EXPECT_DOUBLE_EQ(record->number, 51.36);
    EXPECT_EQ(record->bytes, bytes);
    EXPECT_EQ(store->findRecordNumber("best/F0/Jeep"), 51.36);
    // Keys are bound, never spliced into the statement.
    ASSERT_TRUE(store->findRecord("it's \"quoted\"; DROP TABLE records"));
    EXPECT_EQ(store->findRecord("it's \"quoted\"; DROP TABLE records")->bytes, "x");
    // An unknown key gives an empty optional, which a caller can tell from a record whose number
    // is 0.
    EXPECT_FALSE(store->findRecord("best/F1/Jeep"));
    EXPECT_FALSE(store->findRecordNumber("best/F1/Jeep"));
}

TEST(StoreRecordsTest, RecordsAndTypedValuesNeverMeet) {
    gametest::TempDir dir;
    auto store = Store::open(dir.str());
    store->setInt("GoldCount", 700);
    store->setRecord("GoldCount", {5, "ghost"});
    EXPECT_EQ(store->getInt("GoldCount"), 700);
    // Both tables now hold the key GoldCount, yet only the typed value is listed, and erasing the
    // record below leaves the 700 alone.
    EXPECT_EQ(store->entries().size(), 1u) << "a record must not show among the typed values";
    store->eraseRecord("GoldCount");
    EXPECT_FALSE(store->findRecord("GoldCount"));
    EXPECT_EQ(store->getInt("GoldCount"), 700);
}

TEST(StoreRecordsTest, ARecordSetInATransactionLandsWithItsValuesOrNotAtAll) {
    gametest::TempDir dir;
    auto store = Store::open(dir.str());
    {
        // Goes out of scope without commit(), so the record set under it is rolled back; the
        // second block differs only in committing.
        Store::Transaction dropped(*store);
        store->setInt("GoldCount", 1);
        store->setRecord("best/F0/Jeep", {1, "a"});
    }
    EXPECT_FALSE(store->findRecord("best/F0/Jeep"));
    {
        Store::Transaction kept(*store);
        store->setInt("GoldCount", 2);
        store->setRecord("best/F0/Jeep", {2, "b"});
        kept.commit();
    }
    EXPECT_EQ(store->findRecord("best/F0/Jeep")->bytes, "b");
}

// A file of an older build has no records table: it gets one, and its values stay.
TEST(StoreRecordsTest, AFileWithoutARecordsTableGainsOneAndKeepsItsValues) {
    gametest::TempDir dir;
    {
        auto store = Store::open(dir.str());
        store->setInt("ForestLVLReached", 3);
    }
    sqlite3* db = nullptr;
    // Goes round the store with a plain SQLite connection, once the block above has closed the
    // file. Dropping the table leaves typed values only, the shape the next open has to cope with.
    ASSERT_EQ(sqlite3_open((dir.path / "progress.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DROP TABLE records", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    auto store = Store::open(dir.str());
    EXPECT_EQ(store->getInt("ForestLVLReached"), 3);
    // Needs the table that was dropped, so it works only if opening the store made it again.
    store->setRecord("best/F0/Jeep", {40, "g"});
    EXPECT_EQ(store->findRecordNumber("best/F0/Jeep"), 40);
}

}  // namespace
