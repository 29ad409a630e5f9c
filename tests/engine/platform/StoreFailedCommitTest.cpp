// A file that refuses the writes of a COMMIT, as a full disk does: SQLite rolls the transaction
// back by itself, and the store must still keep every change of it, for the rest of the run in
// memory and in the file as soon as the file takes writes again.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Log.hpp"
#include "game/app/GameProcess.hpp"
#include "platform/Store.hpp"

using engine::Store;

namespace {

// SQLite's own way of injecting a fault: a VFS over the default one, made the default while it
// lives, whose files answer every write with SQLITE_FULL while `failing` is set, or any write that
// would take a file past `room` bytes while that is not negative. Everything else passes through
// to the real file.
class FailingWrites {
  public:
    static inline bool failing = false;
    static inline sqlite3_int64 room = -1;

    FailingWrites() {
        base_ = sqlite3_vfs_find(nullptr);
        vfs_ = *base_;
        vfs_.zName = "tt-failing-writes";
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
        vfs_.xOpen = open;
        vfs_.pNext = nullptr;
        vfs_.pAppData = base_;
        sqlite3_vfs_register(&vfs_, 1);
        failing = false;
        room = -1;
    }
    ~FailingWrites() {
        failing = false;
        room = -1;
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(base_, 1);
    }
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;

  private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;  // the default VFS's file, right after this one
    };
    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
    static const sqlite3_io_methods* of(sqlite3_file* f) { return real(f)->pMethods; }

    static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags,
                    int* outFlags) {
        auto* shim = reinterpret_cast<File*>(file);
        shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
        auto* base = static_cast<sqlite3_vfs*>(vfs->pAppData);
        const int rc = base->xOpen(base, name, shim->real, flags, outFlags);
        shim->base.pMethods = rc == SQLITE_OK && shim->real->pMethods ? &methods : nullptr;
        return rc;
    }

    static constexpr sqlite3_io_methods methods = {
        3,
        [](sqlite3_file* f) { return of(f)->xClose(real(f)); },
        [](sqlite3_file* f, void* b, int n, sqlite3_int64 at) {
            return of(f)->xRead(real(f), b, n, at);
        },
        [](sqlite3_file* f, const void* b, int n, sqlite3_int64 at) {
            const bool full = failing || (room >= 0 && at + n > room);
            return full ? SQLITE_FULL : of(f)->xWrite(real(f), b, n, at);
        },
        [](sqlite3_file* f, sqlite3_int64 size) { return of(f)->xTruncate(real(f), size); },
        [](sqlite3_file* f, int flags) { return of(f)->xSync(real(f), flags); },
        [](sqlite3_file* f, sqlite3_int64* size) { return of(f)->xFileSize(real(f), size); },
        [](sqlite3_file* f, int lock) { return of(f)->xLock(real(f), lock); },
        [](sqlite3_file* f, int lock) { return of(f)->xUnlock(real(f), lock); },
        [](sqlite3_file* f, int* out) { return of(f)->xCheckReservedLock(real(f), out); },
        [](sqlite3_file* f, int op, void* arg) { return of(f)->xFileControl(real(f), op, arg); },
        [](sqlite3_file* f) { return of(f)->xSectorSize(real(f)); },
        [](sqlite3_file* f) { return of(f)->xDeviceCharacteristics(real(f)); },
        [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
            return of(f)->xShmMap(real(f), page, size, extend, out);
        },
        [](sqlite3_file* f, int offset, int n, int flags) {
            return of(f)->xShmLock(real(f), offset, n, flags);
        },
        [](sqlite3_file* f) { of(f)->xShmBarrier(real(f)); },
        [](sqlite3_file* f, int deleteFlag) { return of(f)->xShmUnmap(real(f), deleteFlag); },
        [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
            return of(f)->xFetch(real(f), at, n, out);
        },
        [](sqlite3_file* f, sqlite3_int64 at, void* p) { return of(f)->xUnfetch(real(f), at, p); },
    };

    sqlite3_vfs* base_ = nullptr;
    sqlite3_vfs vfs_{};
};

// A column of the row under `key` in the file itself, read apart from the store; empty when absent.
std::optional<std::string> inFile(const std::string& dir, const std::string& table,
                                  const std::string& column, const std::string& key) {
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    std::optional<std::string> found;
    const std::string sql = "SELECT " + column + " FROM " + table + " WHERE key = ?1";
    if (sqlite3_open_v2((dir + "/progress.db").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
            SQLITE_OK &&
        sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW)
            found = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return found;
}

std::optional<std::string> goldInFile(const std::string& dir) {
    return inFile(dir, "progress", "value", "GoldCount");
}

struct Case {
    const char* name;
    std::function<void(Store&)> change;  // made while the file refuses writes
    std::function<void(Store&)> check;   // what the change left, wherever the store keeps it
};

// What the game's actions do to the store, each as it does it.
const Case kCases[] = {
    {"a payout with the next level opened",
     [](Store& s) {
         Store::Transaction both(s);
         s.setInt("GoldCount", 1500);
         s.setInt("ForestLVLReached", 3);
         both.commit();
     },
     [](Store& s) {
         EXPECT_EQ(s.getInt("GoldCount"), 1500);
         EXPECT_EQ(s.getInt("ForestLVLReached"), 3);
     }},
    {"a purchase whose inner part was undone",
     [](Store& s) {
         Store::Transaction purchase(s);
         s.setInt("GoldCount", 200);
         s.setInt("Army", 10000);
         {
             Store::Transaction undone(s);
             s.setInt("Buggy", 10000);
         }
         purchase.commit();
     },
     [](Store& s) {
         EXPECT_EQ(s.getInt("GoldCount"), 200);
         EXPECT_EQ(s.getInt("Army"), 10000);
         EXPECT_EQ(s.findInt("Buggy"), std::nullopt);
     }},
    {"a best time and its ghost in a transaction",
     [](Store& s) {
         Store::Transaction t(s);
         s.setRecord("best/F0/Jeep", {40.5, "new ghost"});
         s.eraseRecord("best/F2/Jeep");
         t.commit();
     },
     [](Store& s) {
         ASSERT_TRUE(s.findRecord("best/F0/Jeep"));
         EXPECT_EQ(s.findRecord("best/F0/Jeep")->bytes, "new ghost");
         EXPECT_FALSE(s.findRecord("best/F2/Jeep"));
     }},
    {"a best time and its ghost on their own",
     [](Store& s) {
         s.setRecord("best/F0/Jeep", {40.5, "new ghost"});
     },
     [](Store& s) { EXPECT_EQ(s.findRecordNumber("best/F0/Jeep"), 40.5); }},
};

TEST(StoreFailedCommitTest, TheChangesOfAFailedWriteAreKeptAndWrittenOnceTheFileTakesThem) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        gametest::TempDir dir;
        std::vector<std::string> lines;
        const engine::LogSink previous =
            engine::setLogSink([&lines](const std::string& l) { lines.push_back(l); });
        FailingWrites faults;
        auto store = Store::open(dir.str());
        store->setInt("GoldCount", 1000);
        store->setRecord("best/F1/Jeep", {60, "old ghost"});
        store->setRecord("best/F2/Jeep", {70, "other ghost"});
        store->checkpoint();

        FailingWrites::failing = true;
        c.change(*store);
        {
            // Undone: none of it may reach the file later.
            Store::Transaction undone(*store);
            store->setInt("Attempts", 99);
        }
        c.check(*store);
        EXPECT_EQ(store->findInt("Attempts"), std::nullopt);
        EXPECT_EQ(store->findRecordNumber("best/F1/Jeep"), 60) << "the records came along";
        EXPECT_EQ(store->path(), ":memory:");
        EXPECT_EQ(goldInFile(dir.str()), "1000") << "the file keeps what it had";
        store->checkpoint();  // still refused: nothing changes
        c.check(*store);
        EXPECT_EQ(goldInFile(dir.str()), "1000");

        FailingWrites::failing = false;
        store->checkpoint();
        EXPECT_EQ(store->path(), dir.str() + "/progress.db") << "back on the file";
        store->setInt("TimeSpent", 3);  // now straight to the file
        c.check(*store);
        bool said = false;
        for (const std::string& l : lines)
            said |= l.find("takes writes again") != std::string::npos;
        EXPECT_TRUE(said);
        store.reset();

        auto reopened = Store::open(dir.str());
        c.check(*reopened);
        EXPECT_EQ(reopened->getInt("TimeSpent"), 3);
        EXPECT_EQ(reopened->findInt("Attempts"), std::nullopt);
        EXPECT_EQ(reopened->findRecordNumber("best/F1/Jeep"), 60);
        reopened.reset();
        engine::setLogSink(previous);
    }
}

// Room for the gold but not for a long drive: the gold and what else fits land, the drive waits.
TEST(StoreFailedCommitTest, ADriveTooBigForTheRoomLeftKeepsNothingElseOut) {
    gametest::TempDir dir;
    FailingWrites faults;
    auto store = Store::open(dir.str());
    store->setInt("GoldCount", 1000);
    store->checkpoint();
    FailingWrites::failing = true;
    kCases[0].change(*store);
    const std::string longDrive(1 << 20, 'd');
    store->setRecord("best/F0/Jeep", {40.5, longDrive});
    store->setRecord("best/F1/Jeep", {50.5, "short drive"});
    FailingWrites::failing = false;
    FailingWrites::room = 256 << 10;
    store->checkpoint();
    EXPECT_EQ(goldInFile(dir.str()), "1500");
    EXPECT_EQ(inFile(dir.str(), "records", "number", "best/F1/Jeep"), "50.5");
    EXPECT_EQ(inFile(dir.str(), "records", "number", "best/F0/Jeep"), std::nullopt);
    EXPECT_EQ(store->path(), ":memory:") << "the drive is still only here";
    EXPECT_EQ(store->findRecord("best/F0/Jeep")->bytes, longDrive);

    FailingWrites::room = -1;
    store->checkpoint();
    EXPECT_EQ(store->path(), dir.str() + "/progress.db");
    store.reset();
    auto reopened = Store::open(dir.str());
    kCases[0].check(*reopened);
    ASSERT_TRUE(reopened->findRecord("best/F0/Jeep"));
    EXPECT_EQ(reopened->findRecord("best/F0/Jeep")->bytes, longDrive);
    EXPECT_EQ(reopened->findRecordNumber("best/F1/Jeep"), 50.5);
}

TEST(StoreFailedCommitTest, ClosingWritesTheKeptChangesWhenItCan) {
    gametest::TempDir dir;
    FailingWrites faults;
    {
        auto store = Store::open(dir.str());
        store->setInt("GoldCount", 1000);
        FailingWrites::failing = true;
        kCases[0].change(*store);
        EXPECT_EQ(goldInFile(dir.str()), "1000");
        FailingWrites::failing = false;
    }
    auto reopened = Store::open(dir.str());
    kCases[0].check(*reopened);
}

}  // namespace
