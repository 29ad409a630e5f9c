#include "platform/Store.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/Log.hpp"

namespace fs = std::filesystem;
using engine::Store;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string randomBytes(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

std::string numbered(int i) {
    std::string key = "k";
    key += std::to_string(i);
    return key;
}

// Asks SQLite itself, apart from the store, whether the file is a sound database.
std::string quickCheck(const fs::path& path) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        } else {
            result = sqlite3_errmsg(db);
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

// Writes a save with plain SQL, as another program or a hand edit could have left it.
void makeSave(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// The first column of every row `sql` yields, as text; empty when it fails (no such table).
std::vector<std::string> query(const fs::path& file, const std::string& sql) {
    std::vector<std::string> found;
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW)
            found.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return found;
}

constexpr const char* kLayout =
    "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
    "WITHOUT ROWID;";

class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tt-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        previousSink_ =
            engine::setLogSink([this](const std::string& line) { logged_.push_back(line); });
    }

    void TearDown() override {
        engine::setLogSink(previousSink_);
        fs::remove_all(dir_);
    }

    fs::path dbPath() const { return dir_ / "progress.db"; }

    std::vector<fs::path> damagedFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            if (entry.path().filename().string().rfind("progress.db.damaged-", 0) == 0) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    fs::path dir_;
    std::vector<std::string> logged_;
    engine::LogSink previousSink_;
};

// --- Typed values

TEST_F(StoreTest, IntsRoundTripAcrossReopen) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"GoldCount", 0}, {"Jeep", 19999}, {"Neg", -1}, {"Max", INT_MAX}, {"Min", INT_MIN}};
    {
        auto store = Store::open(dir_.string());
        for (const auto& [key, value] : cases) store->setInt(key, value);
        for (const auto& [key, value] : cases) EXPECT_EQ(store->getInt(key), value) << key;
    }
    auto reopened = Store::open(dir_.string());
    for (const auto& [key, value] : cases) EXPECT_EQ(reopened->getInt(key), value) << key;
}

TEST_F(StoreTest, FloatsRoundTripBitExactAcrossReopen) {
    const std::vector<std::pair<std::string, float>> cases = {
        {"MaxSpeed", 0.1f}, {"hours", 23.999f}, {"Neg", -3.5f}, {"Big", 3.0e38f}, {"Tiny", 1e-40f}};
    {
        auto store = Store::open(dir_.string());
        for (const auto& [key, value] : cases) store->setFloat(key, value);
    }
    auto reopened = Store::open(dir_.string());
    for (const auto& [key, value] : cases) EXPECT_EQ(reopened->getFloat(key), value) << key;
}

TEST_F(StoreTest, StringsRoundTripAcrossReopen) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Date", "12/22/2026"},
        {"Empty", ""},
        {"Quotes", "it's \"quoted\"; DROP TABLE progress; --"},
        {"Utf8", "Gr\xc3\xbc\xc3\x9f dich \xe2\x9c\x93"},
        {"Long", std::string(100000, 'x')}};
    {
        auto store = Store::open(dir_.string());
        for (const auto& [key, value] : cases) store->setString(key, value);
    }
    auto reopened = Store::open(dir_.string());
    for (const auto& [key, value] : cases) EXPECT_EQ(reopened->getString(key), value) << key;
}

TEST_F(StoreTest, AbsentKeysReadZero) {
    auto store = Store::open(dir_.string());
    store->setInt("GoldCount", 300);

    EXPECT_EQ(store->getInt("never"), 0);
    EXPECT_EQ(store->getFloat("never"), 0.0f);
    EXPECT_EQ(store->getString("never"), "");
    EXPECT_EQ(store->findInt("never"), std::nullopt);
    EXPECT_EQ(store->findFloat("never"), std::nullopt);
    EXPECT_EQ(store->findString("never"), std::nullopt);
    // Keys are case-sensitive.
    EXPECT_EQ(store->getInt("goldcount"), 0);
    EXPECT_EQ(store->findInt("GoldCount"), 300);
    EXPECT_TRUE(logged_.empty());
}

TEST_F(StoreTest, RewritingAKeyWithAnotherKindReplacesIt) {
    auto store = Store::open(dir_.string());
    store->setInt("hours", 7);
    store->setFloat("hours", 7.25f);
    EXPECT_EQ(store->getFloat("hours"), 7.25f);
    const std::vector<std::pair<std::string, nlohmann::json>> expected = {{"hours", 7.25}};
    EXPECT_EQ(store->entries(), expected);
}

// A save edited by hand or by another program: "GoldCount" holding text, a float or a number too
// big for an int. Read as the kind the game asks for, it converts when that loses nothing and is
// otherwise kept aside, never left to be overwritten by the next write of what read as zero.
TEST_F(StoreTest, AValueOfAnotherKindIsConvertedOrKeptAside) {
    struct Case {
        const char* stored;  // kind, value (SQL)
        char asked;          // i, f or s
        nlohmann::json read;
        const char* after;  // kind|type|value of the row afterwards, "" when gone
        const char* aside;  // kind|value kept aside, "" for none
        bool logged = true;
    };
    const Case cases[] = {
        // As written: nothing to do.
        {"1, 10000", 'i', 10000, "1|integer|10000", "", false},
        {"3, 'x'", 's', "x", "3|text|'x'", "", false},
        // Nothing lost: converted in the file.
        {"3, '1234'", 'i', 1234, "1|integer|1234", ""},
        {"1, '1234'", 'i', 1234, "1|integer|1234", ""},
        {"3, '-12'", 'i', -12, "1|integer|-12", ""},
        {"2, 1234.0", 'i', 1234, "1|integer|1234", ""},
        {"7, 5", 'i', 5, "1|integer|5", ""},
        {"1, 7", 'f', 7.0, "2|real|7", ""},
        {"3, '2.5'", 'f', 2.5, "2|real|2.5", ""},
        {"3, '0.1'", 'f', 0.1, "2|real|0.1", ""},
        {"1, 5", 's', "5", "3|text|'5'", ""},
        {"2, 2.5", 's', "2.5", "3|text|'2.5'", ""},
        // Beyond an int: the nearest int, the original kept.
        {"1, 1099511627776", 'i', INT_MAX, "1|integer|2147483647", "1|1099511627776"},
        {"1, -1099511627776", 'i', INT_MIN, "1|integer|-2147483648", "1|-1099511627776"},
        // Something would be lost: kept aside, the key reads as absent.
        {"2, 12.5", 'i', 0, "", "2|12.5"},
        {"3, '12abc'", 'i', 0, "", "3|'12abc'"},
        {"3, ''", 'i', 0, "", "3|''"},
        {"3, ' 12'", 'i', 0, "", "3|' 12'"},
        {"3, '3000000000'", 'i', 0, "", "3|'3000000000'"},
        {"1, NULL", 'i', 0, "", "1|NULL"},
        {"1, x'0102'", 'i', 0, "", "1|X'0102'"},
        {"1, 16777217", 'f', 0.0, "", "1|16777217"},
        {"3, 'inf'", 'f', 0.0, "", "3|'inf'"},
        {"3, '1e39'", 'f', 0.0, "", "3|'1e39'"},
        {"3, '0.123456789123'", 'f', 0.0, "", "3|'0.123456789123'"},
        {"1, x'00'", 's', "", "", "1|X'00'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " read as " + c.asked);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        logged_.clear();
        makeSave(dbPath(), std::string(kLayout) + "INSERT INTO progress VALUES ('GoldCount', " +
                               c.stored + "), ('Date', 3, 'd');");
        {
            auto store = Store::open(dir_.string());
            ASSERT_EQ(store->path(), dbPath().string());
            for (int time = 0; time < 2; ++time) {
                if (c.asked == 'i') {
                    EXPECT_EQ(store->getInt("GoldCount"), c.read.get<int>());
                } else if (c.asked == 'f') {
                    EXPECT_EQ(store->getFloat("GoldCount"), c.read.get<float>());
                } else {
                    EXPECT_EQ(store->getString("GoldCount"), c.read);
                }
            }
            ASSERT_EQ(logged_.size(), c.logged ? 1u : 0u) << "one line, the first time only";
            if (c.logged) {
                EXPECT_NE(logged_[0].find("\"GoldCount\""), std::string::npos) << logged_[0];
                EXPECT_NE(logged_[0].find(dbPath().string()), std::string::npos) << logged_[0];
            }
            EXPECT_EQ(store->getString("Date"), "d");
        }
        const auto row =
            query(dbPath(),
                  "SELECT kind || '|' || typeof(value) || '|' || CASE typeof(value) WHEN 'real' "
                  "THEN printf('%g', value) ELSE quote(value) END "
                  "FROM progress WHERE key = 'GoldCount'");
        EXPECT_EQ(row, *c.after ? std::vector<std::string>{c.after} : std::vector<std::string>{});
        const auto kept = query(dbPath(),
                                "SELECT key || '|' || kind || '|' || quote(value) FROM "
                                "progress_aside");
        EXPECT_EQ(kept, *c.aside ? std::vector<std::string>{"GoldCount|" + std::string(c.aside)}
                                 : std::vector<std::string>{});
    }
}

// A read that finds nothing leaves the key free for the next write, which then holds.
TEST_F(StoreTest, AKeyKeptAsideTakesTheNextWrite) {
    makeSave(dbPath(),
             std::string(kLayout) + "INSERT INTO progress VALUES ('GoldCount', 3, 'lots');");
    {
        auto store = Store::open(dir_.string());
        EXPECT_EQ(store->findInt("GoldCount"), std::nullopt);
        store->setInt("GoldCount", 300);
        EXPECT_EQ(store->getInt("GoldCount"), 300);
    }
    EXPECT_EQ(Store::open(dir_.string())->getInt("GoldCount"), 300);
    EXPECT_EQ(query(dbPath(), "SELECT value FROM progress_aside"),
              std::vector<std::string>{"lots"});
}

TEST_F(StoreTest, EntriesListEverySetKeyWithItsLatestValue) {
    auto store = Store::open(dir_.string());
    EXPECT_TRUE(store->entries().empty());
    store->setInt("GoldCount", 10);
    store->setInt("GoldCount", 310);
    store->setFloat("MaxSpeed", 0.1f);
    store->setString("Date", "d");
    store->setInt("Attempts", 0);  // written zero is still a set key

    const std::vector<std::pair<std::string, nlohmann::json>> expected = {
        {"Attempts", 0}, {"Date", "d"}, {"GoldCount", 310}, {"MaxSpeed", 0.1}};
    EXPECT_EQ(store->entries(), expected);
    EXPECT_TRUE(store->entries()[0].second.is_number_integer());
}

// --- Transactions

TEST_F(StoreTest, CommittedTransactionKeepsBothValues) {
    {
        auto store = Store::open(dir_.string());
        store->setInt("GoldCount", 1000);
        Store::Transaction purchase(*store);
        store->setInt("GoldCount", 400);
        store->setInt("Army", 10000);
        purchase.commit();
    }
    auto reopened = Store::open(dir_.string());
    EXPECT_EQ(reopened->getInt("GoldCount"), 400);
    EXPECT_EQ(reopened->getInt("Army"), 10000);
}

TEST_F(StoreTest, TransactionLeftWithoutCommitUndoesBothValues) {
    auto store = Store::open(dir_.string());
    store->setInt("GoldCount", 1000);
    {
        Store::Transaction purchase(*store);
        store->setInt("GoldCount", 400);
        store->setInt("Army", 10000);
        EXPECT_EQ(store->getInt("GoldCount"), 400);  // the action sees its own writes
    }
    EXPECT_EQ(store->getInt("GoldCount"), 1000);
    EXPECT_EQ(store->getInt("Army"), 0);
    // The store is back in write-through mode.
    store->setInt("Attempts", 1);
    store.reset();
    EXPECT_EQ(Store::open(dir_.string())->getInt("Attempts"), 1);
}

TEST_F(StoreTest, NestedTransactionRollsBackOnlyItsOwnPart) {
    auto store = Store::open(dir_.string());
    {
        Store::Transaction outer(*store);
        store->setInt("GoldCount", 5);
        {
            Store::Transaction inner(*store);
            store->setInt("Jeep", 11000);
        }
        outer.commit();
    }
    EXPECT_EQ(store->getInt("GoldCount"), 5);
    EXPECT_EQ(store->getInt("Jeep"), 0);
}

// A browser keeps the file in memory and copies it out when told a change is committed: a copy
// taken inside a transaction would save half a purchase, a missed one would lose a paid reward.
TEST_F(StoreTest, CommittedIsHeardOnceForEachFinishedChangeAndNeverForAnOpenOrUndoneOne) {
    auto store = Store::open(dir_.string());
    std::vector<std::string> heard;  // what the store held at each call
    store->onCommitted([&] {
        heard.push_back(std::to_string(store->getInt("GoldCount")) + "/" +
                        std::to_string(store->getInt("Army")));
    });
    store->setInt("GoldCount", 1000);
    EXPECT_EQ(heard, std::vector<std::string>{"1000/0"});
    {
        Store::Transaction purchase(*store);
        store->setInt("GoldCount", 400);
        {
            Store::Transaction inner(*store);
            store->setInt("Army", 10000);
            inner.commit();
        }
        EXPECT_EQ(heard.size(), 1u) << "heard inside the purchase";
        purchase.commit();
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"1000/0", "400/10000"}));
    {
        Store::Transaction abandoned(*store);
        store->setInt("GoldCount", 1);
    }
    store->getInt("GoldCount");
    store->checkpoint();
    EXPECT_EQ(heard.size(), 2u) << "heard for a rollback, a read or a checkpoint";
}

TEST_F(StoreTest, CheckpointKeepsValuesAndEmptiesTheLog) {
    auto store = Store::open(dir_.string());
    for (int i = 0; i < 100; ++i) store->setFloat("MaxSpeed", static_cast<float>(i));
    EXPECT_GT(fs::file_size(dir_ / "progress.db-wal"), 0u);
    store->checkpoint();
    EXPECT_EQ(fs::file_size(dir_ / "progress.db-wal"), 0u);
    EXPECT_EQ(store->getFloat("MaxSpeed"), 99.0f);
}

// --- Damaged files

struct DamageCase {
    const char* name;
    std::string (*make)(const fs::path& dir);
};

std::string garbage(const fs::path&) {
    return randomBytes(8192, 7);
}

std::string textFile(const fs::path&) {
    return "GoldCount=999999\n";
}

// A real database whose table pages were overwritten: the header still says SQLite.
std::string brokenPages(const fs::path& dir) {
    const fs::path scratch = dir / "scratch";
    {
        auto store = Store::open(scratch.string());
        for (int i = 0; i < 400; ++i) store->setString(numbered(i), std::string(50, 'v'));
    }
    std::string bytes = readFile(scratch / "progress.db");
    const std::string noise = randomBytes(bytes.size() - 4096, 11);
    bytes.replace(4096, noise.size(), noise);
    fs::remove_all(scratch);
    return bytes;
}

// The bytes of a sound database made with `sql`.
std::string databaseMadeWith(const fs::path& dir, const std::string& sql) {
    const fs::path other = dir / "other.db";
    makeSave(other, sql);
    std::string bytes = readFile(other);
    fs::remove(other);
    return bytes;
}

// A sound database that some other program made: not ours to read or overwrite.
std::string foreignDatabase(const fs::path& dir) {
    return databaseMadeWith(
        dir, "CREATE TABLE progress (level INTEGER); INSERT INTO progress VALUES (3);");
}

TEST_F(StoreTest, DamagedFileIsSetAsideUnchangedAndAFreshStoreStarts) {
    const std::vector<DamageCase> cases = {{"garbage bytes", garbage},
                                           {"text file", textFile},
                                           {"overwritten pages", brokenPages},
                                           {"foreign database", foreignDatabase}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        logged_.clear();
        const std::string bytes = c.make(dir_);
        writeFile(dbPath(), bytes);

        auto store = Store::open(dir_.string());

        const auto damaged = damagedFiles();
        ASSERT_EQ(damaged.size(), 1u);
        EXPECT_TRUE(readFile(damaged[0]) == bytes) << "the damaged file was changed";
        EXPECT_EQ(store->path(), dbPath().string());
        EXPECT_TRUE(store->entries().empty());
        EXPECT_EQ(store->getInt("GoldCount"), 0);
        ASSERT_FALSE(logged_.empty());
        EXPECT_NE(logged_.back().find(damaged[0].filename().string()), std::string::npos)
            << logged_.back();

        // The fresh store is a real file again.
        store->setInt("GoldCount", 7);
        store.reset();
        EXPECT_EQ(quickCheck(dbPath()), "ok");
        EXPECT_EQ(Store::open(dir_.string())->getInt("GoldCount"), 7);
        EXPECT_EQ(damagedFiles().size(), 1u);
    }
}

// A table with the columns the store reads, keyed by key, is ours whatever else it holds: another
// tool's column beside ours must not cost the player the save.
TEST_F(StoreTest, AProgressTableWithColumnsBesideOursIsRead) {
    const char* const layouts[] = {
        "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value, "
        "note TEXT) WITHOUT ROWID;",
        "CREATE TABLE progress (edited INTEGER NOT NULL DEFAULT 0, key TEXT PRIMARY KEY, kind "
        "INTEGER, value, note);",
    };
    for (const char* layout : layouts) {
        SCOPED_TRACE(layout);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        makeSave(dbPath(), std::string(layout) +
                               "INSERT INTO progress (key, kind, value) VALUES ('GoldCount', 1, "
                               "1234), ('Date', 3, 'd');");
        {
            auto store = Store::open(dir_.string());
            EXPECT_EQ(store->path(), dbPath().string());
            EXPECT_EQ(store->getInt("GoldCount"), 1234);
            EXPECT_EQ(store->getString("Date"), "d");
            store->setInt("GoldCount", 1300);
            store->setInt("Jeep", 10000);
        }
        EXPECT_TRUE(damagedFiles().empty());
        auto reopened = Store::open(dir_.string());
        EXPECT_EQ(reopened->getInt("GoldCount"), 1300);
        EXPECT_EQ(reopened->getInt("Jeep"), 10000);
    }
}

// Any other progress table is not written to: it is set aside unchanged, but every row of it that
// can be read (a text key, a kind, a value) and every record go on in the fresh store.
TEST_F(StoreTest, AProgressTableOfAnotherLayoutIsSetAsideWithItsReadableRowsCopied) {
    struct Case {
        const char* name;
        const char* sql;
        std::vector<std::pair<std::string, nlohmann::json>> copied;
    };
    const Case cases[] = {
        // Every set would add a row: the last one added is the latest value.
        {"no key",
         "CREATE TABLE progress (key TEXT, kind INTEGER, value);"
         "INSERT INTO progress VALUES ('GoldCount', 1, 5), ('GoldCount', 1, 9), ('Jeep', 1, "
         "10000);",
         {{"GoldCount", 9}, {"Jeep", 10000}}},
        // One key could hold an int and a text at once.
        {"key over key and kind",
         "CREATE TABLE progress (key TEXT, kind INTEGER, value, PRIMARY KEY (key, kind));"
         "INSERT INTO progress VALUES ('Jeep', 1, 5), (NULL, 1, 7);",
         {{"Jeep", 5}}},
        // Our writes could not leave the column out.
        {"a column that must be given",
         "CREATE TABLE progress (key TEXT PRIMARY KEY, kind INTEGER, value, slot INTEGER NOT "
         "NULL);"
         "INSERT INTO progress VALUES ('GoldCount', 1, 777, 1), ('Date', 3, 'd', 1);",
         {{"Date", "d"}, {"GoldCount", 777}}},
        {"a key that is not text",
         "CREATE TABLE progress (key INTEGER PRIMARY KEY, kind INTEGER, value);"
         "INSERT INTO progress VALUES (12, 1, 5);",
         {{"12", 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        logged_.clear();
        makeSave(dbPath(), std::string(c.sql) +
                               "CREATE TABLE records (key TEXT PRIMARY KEY NOT NULL, number REAL, "
                               "bytes BLOB) WITHOUT ROWID;"
                               "INSERT INTO records VALUES ('best/F0/Jeep', 51.5, x'0102');");
        const std::string bytes = readFile(dbPath());
        {
            auto store = Store::open(dir_.string());
            EXPECT_EQ(store->path(), dbPath().string());
            EXPECT_EQ(store->entries(), c.copied);
            ASSERT_TRUE(store->findRecord("best/F0/Jeep"));
            EXPECT_EQ(store->findRecord("best/F0/Jeep")->bytes, "\x01\x02");
        }
        const auto damaged = damagedFiles();
        ASSERT_EQ(damaged.size(), 1u);
        EXPECT_TRUE(readFile(damaged[0]) == bytes) << "the file set aside was changed";
        ASSERT_FALSE(logged_.empty());
        EXPECT_NE(logged_.back().find("copied values: " + std::to_string(c.copied.size())),
                  std::string::npos)
            << logged_.back();
        // The copy is a store of our own layout, kept across a restart.
        auto reopened = Store::open(dir_.string());
        EXPECT_EQ(reopened->entries(), c.copied);
        EXPECT_EQ(damagedFiles().size(), 1u);
    }
}

TEST_F(StoreTest, DamageFoundWhileRunningSetsTheFileAsideAndKeepsLaterValues) {
    auto store = Store::open(dir_.string());
    // More than the page cache holds, so that an early key must be read from the file again.
    for (int i = 0; i < 3000; ++i) store->setString(numbered(i), std::string(2000, 'v'));
    store->checkpoint();
    std::string bytes = readFile(dbPath());
    const std::string noise = randomBytes(bytes.size() - 4096, 3);
    bytes.replace(4096, noise.size(), noise);
    {
        // Another program scribbling over the file behind the store's back.
        std::fstream file(dbPath(), std::ios::binary | std::ios::in | std::ios::out);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    EXPECT_EQ(store->getString(numbered(0)), "");
    ASSERT_EQ(damagedFiles().size(), 1u);
    store->setInt("GoldCount", 7);
    EXPECT_EQ(store->getInt("GoldCount"), 7);
    store.reset();
    EXPECT_EQ(Store::open(dir_.string())->getInt("GoldCount"), 7);
}

TEST_F(StoreTest, DamagedFileOfTheSameSecondGetsItsOwnName) {
    writeFile(dbPath(), randomBytes(4096, 1));
    Store::open(dir_.string());
    writeFile(dbPath(), randomBytes(4096, 2));
    Store::open(dir_.string());

    const auto damaged = damagedFiles();
    ASSERT_EQ(damaged.size(), 2u);
    EXPECT_NE(readFile(damaged[0]), readFile(damaged[1]));
}

TEST_F(StoreTest, UnusableFolderKeepsProgressInMemory) {
    // A plain file where the folder should be: nothing can be created under it.
    writeFile(dir_ / "blocked", "x");
    auto store = Store::open((dir_ / "blocked").string());
    EXPECT_EQ(store->path(), ":memory:");
    store->setInt("GoldCount", 42);
    EXPECT_EQ(store->getInt("GoldCount"), 42);
    EXPECT_EQ(readFile(dir_ / "blocked"), "x");
    EXPECT_FALSE(logged_.empty());
}

// While alive, files this process writes cannot grow (writes past the start fail as on a full
// disk); pipes and the terminal are not files.
class FilesCannotGrow {
  public:
    FilesCannotGrow() {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldSignal_ = signal(SIGXFSZ, SIG_IGN);
        rlimit none = old_;
        none.rlim_cur = 1;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FilesCannotGrow() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldSignal_);
    }

  private:
    rlimit old_{};
    void (*oldSignal_)(int) = nullptr;
};

TEST_F(StoreTest, AFileThatStopsTakingWritesLosesNoValueOfTheRun) {
    {
        auto store = Store::open(dir_.string());
        store->setInt("GoldCount", 5);
        store->setString("Name", "before");
        store->checkpoint();  // the log is empty: the next set has to grow it
        {
            FilesCannotGrow full;
            store->setInt("GoldCount", 9);
            {
                // A purchase made meanwhile still lands whole.
                Store::Transaction purchase(*store);
                store->setInt("GoldCount", 4);
                store->setInt("Jeep", 10001);
                purchase.commit();
            }
        }
        EXPECT_EQ(store->getInt("GoldCount"), 4);
        EXPECT_EQ(store->getInt("Jeep"), 10001);
        EXPECT_EQ(store->getString("Name"), "before");  // carried over from the file
        store->setFloat("MaxSpeed", 2.5f);
        EXPECT_EQ(store->getFloat("MaxSpeed"), 2.5f);
        EXPECT_EQ(store->path(), ":memory:");
        // The file keeps what it held before, unharmed, while it cannot take the run's values.
        EXPECT_EQ(quickCheck(dbPath()), "ok");
        EXPECT_EQ(query(dbPath(), "SELECT value FROM progress WHERE key = 'GoldCount'"),
                  std::vector<std::string>{"5"});
    }
    bool said = false;
    for (const std::string& line : logged_) said |= line.find("in memory") != std::string::npos;
    EXPECT_TRUE(said);
    // Closing, with the file taking writes again, hands it the run's values.
    EXPECT_EQ(quickCheck(dbPath()), "ok");
    auto reopened = Store::open(dir_.string());
    EXPECT_EQ(reopened->getInt("GoldCount"), 4);
    EXPECT_EQ(reopened->getInt("Jeep"), 10001);
    EXPECT_EQ(reopened->getFloat("MaxSpeed"), 2.5f);
    EXPECT_EQ(reopened->getString("Name"), "before");
    EXPECT_TRUE(damagedFiles().empty());
}

// A layout with a rowid keeps NULL keys apart from each other: nothing can read such a row, and it
// must not stop the listing or a move to memory.
TEST_F(StoreTest, RowsWithoutAKeyAreSkipped) {
    makeSave(dbPath(),
             "CREATE TABLE progress (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value);"
             "INSERT INTO progress VALUES (NULL, 1, 5), ('GoldCount', 1, 1234), (NULL, 3, 'x');");
    auto store = Store::open(dir_.string());
    ASSERT_EQ(store->path(), dbPath().string()) << "an older layout keyed by key is accepted";
    const std::vector<std::pair<std::string, nlohmann::json>> expected = {{"GoldCount", 1234}};
    EXPECT_EQ(store->entries(), expected);
    store->checkpoint();
    {
        FilesCannotGrow full;
        store->setInt("Attempts", 1);
    }
    EXPECT_EQ(store->path(), ":memory:");
    EXPECT_EQ(store->getInt("GoldCount"), 1234);
    EXPECT_EQ(store->getInt("Attempts"), 1);
}

// --- A file that can be read but not written

// Runs `body` where file permissions hold: in a child process of an unprivileged user when the
// tests run as root (root writes through any permission), else right here.
std::string withoutRoot(const std::function<std::string()>& body) {
    if (geteuid() != 0) return body();
    int out[2];
    if (pipe(out) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        const uid_t nobody = 65534;
        const std::string result =
            setgid(nobody) == 0 && setuid(nobody) == 0 ? body() : "cannot drop root";
        (void)!write(out[1], result.data(), result.size());
        _exit(0);
    }
    close(out[1]);
    std::string result;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) result.append(buffer, n);
    close(out[0]);
    waitpid(child, nullptr, 0);
    return result;
}

TEST_F(StoreTest, ASaveThatCannotBeWrittenIsReadIntoMemory) {
    struct Case {
        const char* name;
        fs::perms folder, file;
        bool logBlocked;  // a folder where the write-ahead log belongs
    };
    const auto all = fs::perms::all;
    const auto readable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const auto writable =
        readable | fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    const auto enterable =
        readable | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    const Case cases[] = {{"read-only file", all, readable, false},
                          {"read-only folder", enterable, writable, false},
                          {"log blocked", all, writable, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        {
            auto store = Store::open(dir_.string());
            store->setInt("GoldCount", 1234);
            store->setFloat("MaxSpeed", 2.5f);
            store->setString("Date", "d");
        }
        if (c.logBlocked) fs::create_directory(dir_ / "progress.db-wal");
        fs::permissions(dbPath(), c.file);
        fs::permissions(dir_, c.folder);

        const std::string seen = withoutRoot([this] {
            auto store = Store::open(dir_.string());
            nlohmann::json result = {{"path", store->path()}};
            for (const auto& [key, value] : store->entries()) result["entries"][key] = value;
            store->setInt("GoldCount", 1300);
            result["after"] = store->getInt("GoldCount");
            return result.dump();
        });

        fs::permissions(dir_, fs::perms::owner_all);
        fs::permissions(dbPath(), fs::perms::owner_read | fs::perms::owner_write);
        fs::remove_all(dir_ / "progress.db-wal");
        const nlohmann::json expected = {
            {"path", ":memory:"},
            {"entries", {{"Date", "d"}, {"GoldCount", 1234}, {"MaxSpeed", 2.5}}},
            {"after", 1300}};
        EXPECT_EQ(nlohmann::json::parse(seen, nullptr, false), expected) << seen;
        // The file keeps what it had.
        EXPECT_EQ(quickCheck(dbPath()), "ok");
        EXPECT_EQ(Store::open(dir_.string())->getInt("GoldCount"), 1234);
        EXPECT_TRUE(damagedFiles().empty());
    }
}

TEST_F(StoreTest, SecondStoreOnABusyFileGoesOnInMemoryFromWhatTheFirstSaved) {
    auto first = Store::open(dir_.string());
    first->setInt("GoldCount", 5);
    first->setString("Date", "d");  // in the first store's log only: it never checkpoints here

    auto second = Store::open(dir_.string());
    EXPECT_EQ(second->path(), ":memory:");
    EXPECT_EQ(second->getInt("GoldCount"), 5);
    EXPECT_EQ(second->getString("Date"), "d");
    second->setInt("GoldCount", 99);
    EXPECT_EQ(second->getInt("GoldCount"), 99);

    EXPECT_TRUE(damagedFiles().empty());
    EXPECT_EQ(first->getInt("GoldCount"), 5);
    first->setInt("GoldCount", 6);
    EXPECT_EQ(first->getInt("GoldCount"), 6);
}

// --- A process killed while writing

// Writes k<i> = i and then last = i, each committed on its own, until killed.
[[noreturn]] void writeUntilKilled(const std::string& dir, int readyFd) {
    auto store = Store::open(dir);
    for (int i = 0;; ++i) {
        store->setInt(numbered(i), i);
        store->setInt("last", i);
        if (i == 10) {
            const char ready = 1;
            (void)!write(readyFd, &ready, 1);
        }
    }
}

TEST_F(StoreTest, ProcessKilledMidWriteLeavesEveryCommittedValue) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        writeUntilKilled(dir_.string(), ready[1]);
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the writer never got going";
    close(ready[0]);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    EXPECT_EQ(quickCheck(dbPath()), "ok");
    auto store = Store::open(dir_.string());
    EXPECT_TRUE(damagedFiles().empty());
    const int last = store->getInt("last");
    EXPECT_GE(last, 10);
    int missing = 0;
    for (int i = 0; i <= last; ++i) missing += store->getInt(numbered(i)) != i;
    EXPECT_EQ(missing, 0) << "of " << last + 1 << " committed values";
}

// --- The process-wide store

TEST_F(StoreTest, CurrentStoreIsClearedWhenItCloses) {
    auto store = Store::open(dir_.string());
    Store::setCurrent(store.get());
    EXPECT_EQ(Store::current(), store.get());
    store.reset();
    EXPECT_EQ(Store::current(), nullptr);
}

}  // namespace
