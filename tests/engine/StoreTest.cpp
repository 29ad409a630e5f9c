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
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/Log.hpp"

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

TEST_F(StoreTest, AbsentKeysAndOtherKindsReadZero) {
    auto store = Store::open(dir_.string());
    store->setInt("GoldCount", 300);
    store->setFloat("MaxSpeed", 12.5f);
    store->setString("Date", "today");

    EXPECT_EQ(store->getInt("never"), 0);
    EXPECT_EQ(store->getFloat("never"), 0.0f);
    EXPECT_EQ(store->getString("never"), "");
    // Keys are case-sensitive.
    EXPECT_EQ(store->getInt("goldcount"), 0);
    // A read of another kind than the one written sees nothing there.
    EXPECT_EQ(store->getFloat("GoldCount"), 0.0f);
    EXPECT_EQ(store->getString("GoldCount"), "");
    EXPECT_EQ(store->getInt("MaxSpeed"), 0);
    EXPECT_EQ(store->getInt("Date"), 0);
    EXPECT_EQ(store->getInt("GoldCount"), 300);
}

TEST_F(StoreTest, RewritingAKeyWithAnotherKindReplacesIt) {
    auto store = Store::open(dir_.string());
    store->setInt("hours", 7);
    store->setFloat("hours", 7.25f);
    EXPECT_EQ(store->getInt("hours"), 0);
    EXPECT_EQ(store->getFloat("hours"), 7.25f);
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

// A sound database that some other program made: not ours to read or overwrite.
std::string foreignDatabase(const fs::path& dir) {
    const fs::path other = dir / "other.db";
    sqlite3* db = nullptr;
    sqlite3_open(other.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE progress (level INTEGER); INSERT INTO progress VALUES (3);",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::string bytes = readFile(other);
    fs::remove(other);
    return bytes;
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
    }
    bool said = false;
    for (const std::string& line : logged_) said |= line.find("in memory") != std::string::npos;
    EXPECT_TRUE(said);
    // The file keeps what it held before, unharmed.
    EXPECT_EQ(quickCheck(dbPath()), "ok");
    auto reopened = Store::open(dir_.string());
    EXPECT_EQ(reopened->getInt("GoldCount"), 5);
    EXPECT_EQ(reopened->getString("Name"), "before");
    EXPECT_TRUE(damagedFiles().empty());
}

TEST_F(StoreTest, SecondStoreOnABusyFileLeavesItAlone) {
    auto first = Store::open(dir_.string());
    first->setInt("GoldCount", 5);

    auto second = Store::open(dir_.string());
    EXPECT_EQ(second->path(), ":memory:");
    second->setInt("GoldCount", 99);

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
