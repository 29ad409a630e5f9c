#include "platform/Store.hpp"

#include <sqlite3.h>

#include <cassert>
#include <charconv>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/Log.hpp"

namespace fs = std::filesystem;

namespace engine {
namespace {

constexpr const char* kFileName = "progress.db";
constexpr const char* kMemory = ":memory:";

// Another copy of the game may hold the write lock for a moment; waiting longer would stall a
// frame.
constexpr int kBusyTimeoutMs = 250;

Store* gCurrent = nullptr;

bool present(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool isDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// A float is stored as a double; the report shows it with the float's own shortest digits so that
// 0.1f reads 0.1 and not 0.10000000149011612.
nlohmann::json floatJson(double stored) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof(text) - 1, static_cast<float>(stored)).ptr;
    *end = '\0';
    return std::strtod(text, nullptr);
}

std::string savepointName(int depth) {
    std::string name = "s";
    name += std::to_string(depth);
    return name;
}

}  // namespace

// --- Opening

std::unique_ptr<Store> Store::open(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) log("progress store: cannot create folder " + dir + ": " + ec.message());
    std::unique_ptr<Store> store(new Store((fs::path(dir) / kFileName).string()));
    store->start();
    return store;
}

Store::Store(std::string filePath) : filePath_(std::move(filePath)) {}

Store::~Store() {
    disconnect();
    if (gCurrent == this) gCurrent = nullptr;
}

void Store::start() {
    Connect result = connect(filePath_);
    if (result == Connect::Damaged) {
        disconnect();
        result = setAside() ? connect(filePath_) : Connect::Failed;
    }
    if (result != Connect::Ok) fallBackToMemory();
}

Store::Connect Store::connect(const std::string& target) {
    path_ = target;
    const int rc =
        sqlite3_open_v2(target.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        report(rc, "open");
        return isDamage(rc) ? Connect::Damaged : Connect::Failed;
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // Holding the file's locks for the whole run saves the lock calls of every get and set (a get
    // drops from about 4 us to under 1 us) and keeps the log's index in memory instead of a -shm
    // file. It has to come before the first read to take effect.
    run("PRAGMA locking_mode=EXCLUSIVE");

    // sqlite3_open accepts any file; the first real read tells whether it is a database.
    sqlite3_stmt* check = nullptr;
    int checkRc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    if (checkRc == SQLITE_OK) checkRc = sqlite3_step(check);
    const bool ok =
        checkRc == SQLITE_ROW &&
        std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    if (!ok) {
        if (checkRc != SQLITE_ROW && !isDamage(checkRc)) {
            report(checkRc, "check");
            return Connect::Failed;
        }
        return Connect::Damaged;
    }
    return prepareSchema();
}

Store::Connect Store::prepareSchema() {
    // Nothing may change the file until it is known to be ours: a database with some other table of
    // this name keeps its own, the prepares fail and the file is set aside exactly as it was.
    run("CREATE TABLE IF NOT EXISTS progress ("
        "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID");
    const int getRc =
        sqlite3_prepare_v3(db_, "SELECT value FROM progress WHERE key = ?1 AND kind = ?2", -1,
                           SQLITE_PREPARE_PERSISTENT, &get_, nullptr);
    const int setRc = sqlite3_prepare_v3(
        db_, "INSERT OR REPLACE INTO progress (key, kind, value) VALUES (?1, ?2, ?3)", -1,
        SQLITE_PREPARE_PERSISTENT, &set_, nullptr);
    if (getRc != SQLITE_OK || setRc != SQLITE_OK) {
        const int rc = getRc != SQLITE_OK ? getRc : setRc;
        report(rc, "prepare");
        return rc == SQLITE_ERROR || isDamage(rc) ? Connect::Damaged : Connect::Failed;
    }
    const bool pragmas = run("PRAGMA journal_mode=WAL") && run("PRAGMA synchronous=NORMAL") &&
                         run("PRAGMA wal_autocheckpoint=0");
    return pragmas ? Connect::Ok : Connect::Failed;
}

void Store::disconnect() {
    sqlite3_finalize(get_);
    sqlite3_finalize(set_);
    get_ = set_ = nullptr;
    sqlite3_close(db_);  // the last connection to close also checkpoints the log
    db_ = nullptr;
    transactionDepth_ = 0;
}

// The file went bad while the game was running: keep it for inspection, carry on with a fresh one.
void Store::recover() {
    disconnect();
    ++generation_;
    if (path_ == kMemory || !setAside() || connect(filePath_) != Connect::Ok) fallBackToMemory();
}

bool Store::setAside() {
    std::string target = filePath_ + ".damaged-" + std::to_string(std::time(nullptr));
    for (int n = 1; present(target) || present(target + "-wal"); ++n) {
        target =
            filePath_ + ".damaged-" + std::to_string(std::time(nullptr)) + "-" + std::to_string(n);
    }
    std::error_code ec;
    fs::rename(filePath_, target, ec);
    if (ec) {
        log("progress store: " + filePath_ +
            " is damaged and cannot be moved aside: " + ec.message());
        return false;
    }
    // The log and index belong to the damaged file; left in place they would be replayed into the
    // new one.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (present(filePath_ + suffix)) fs::rename(filePath_ + suffix, target + suffix, ignored);
    }
    log("progress store: " + filePath_ + " is not a readable database; moved it to " + target +
        " and started a fresh store");
    return true;
}

void Store::fallBackToMemory() {
    disconnect();
    log("progress store: no usable file at " + filePath_ +
        "; progress is kept in memory for this run");
    if (connect(kMemory) != Connect::Ok) disconnect();  // every read then yields its zero value
}

// The file refuses writes but still reads: its values and the ones set since go on in memory, and
// the file keeps what it had.
void Store::keepInMemory(int rc) {
    const std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    // Read inside any open transaction, so its uncommitted sets come along.
    const unsigned before = generation_;
    std::vector<std::pair<std::string, nlohmann::json>> kept = entries();
    if (generation_ != before) return;  // entries() found the file damaged and replaced it
    disconnect();
    ++generation_;
    log("progress store: cannot write to " + filePath_ + " (" + why +
        "); it keeps what it had and progress is kept in memory for the rest of this run");
    if (connect(kMemory) != Connect::Ok) return disconnect();
    for (const auto& [key, value] : kept) {
        if (value.is_number_integer())
            setInt(key, value.get<int>());
        else if (value.is_number())
            setFloat(key, value.get<float>());
        else if (value.is_string())
            setString(key, value.get<std::string>());
    }
}

bool Store::run(const char* sql) {
    if (!db_) return false;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) report(rc, sql);
    return rc == SQLITE_OK;
}

void Store::report(int rc, const char* what) {
    if (rc == lastReported_) return;
    lastReported_ = rc;
    const std::string detail = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    log("progress store: " + std::string(what) + " failed on " + path_ + ": " + detail);
}

// --- Typed values

template <class Bind>
void Store::write(const std::string& key, Kind kind, Bind bindValue) {
    // A second try goes to the fresh store that replaced a damaged file, so the value is not lost.
    for (int attempt = 0; attempt < 2 && set_; ++attempt) {
        sqlite3_bind_text(set_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(set_, 2, static_cast<int>(kind));
        bindValue(set_);
        const int rc = sqlite3_step(set_);
        sqlite3_reset(set_);
        if (rc == SQLITE_DONE) return;
        if (isDamage(rc))
            recover();
        else if (path_ == kMemory)
            return report(rc, "write");
        else
            keepInMemory(rc);
    }
}

template <class T, class Column>
T Store::read(const std::string& key, Kind kind, Column column) {
    for (int attempt = 0; attempt < 2 && get_; ++attempt) {
        sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(get_, 2, static_cast<int>(kind));
        const int rc = sqlite3_step(get_);
        T value{};
        if (rc == SQLITE_ROW) value = column(get_);
        sqlite3_reset(get_);
        if (rc == SQLITE_ROW || rc == SQLITE_DONE) return value;
        if (!isDamage(rc)) {
            report(rc, "read");
            return T{};
        }
        recover();
    }
    return T{};
}

int Store::getInt(const std::string& key) {
    return read<int>(key, Kind::Int, [](sqlite3_stmt* s) { return sqlite3_column_int(s, 0); });
}

void Store::setInt(const std::string& key, int value) {
    write(key, Kind::Int, [value](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, value); });
}

float Store::getFloat(const std::string& key) {
    return read<float>(key, Kind::Float, [](sqlite3_stmt* s) {
        return static_cast<float>(sqlite3_column_double(s, 0));
    });
}

void Store::setFloat(const std::string& key, float value) {
    write(key, Kind::Float, [value](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, value); });
}

std::string Store::getString(const std::string& key) {
    return read<std::string>(key, Kind::String, [](sqlite3_stmt* s) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
    });
}

void Store::setString(const std::string& key, const std::string& value) {
    write(key, Kind::String, [&value](sqlite3_stmt* s) {
        sqlite3_bind_text(s, 3, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    });
}

std::vector<std::pair<std::string, nlohmann::json>> Store::entries() {
    std::vector<std::pair<std::string, nlohmann::json>> result;
    sqlite3_stmt* all = nullptr;
    if (!db_ || sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM progress ORDER BY key", -1,
                                   &all, nullptr) != SQLITE_OK) {
        return result;
    }
    int rc;
    while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(all, 0)));
        switch (static_cast<Kind>(sqlite3_column_int(all, 1))) {
            case Kind::Int:
                result.emplace_back(key, sqlite3_column_int(all, 2));
                break;
            case Kind::Float:
                result.emplace_back(key, floatJson(sqlite3_column_double(all, 2)));
                break;
            case Kind::String: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(all, 2));
                result.emplace_back(key, std::string(text ? text : ""));
                break;
            }
        }
    }
    sqlite3_finalize(all);
    if (rc != SQLITE_DONE) {
        if (isDamage(rc))
            recover();
        else
            report(rc, "list");
        result.clear();
    }
    return result;
}

// --- Upkeep

void Store::checkpoint() {
    if (!db_ || transactionDepth_ > 0) return;
    const int rc =
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (isDamage(rc))
        recover();
    else if (rc != SQLITE_OK && rc != SQLITE_BUSY)
        report(rc, "checkpoint");
}

Store* Store::current() {
    return gCurrent;
}

void Store::setCurrent(Store* store) {
    gCurrent = store;
}

// --- Transaction

Store::Transaction::Transaction(Store& store)
    : store_(store), generation_(store.generation_), depth_(store.transactionDepth_), open_(false) {
    const std::string savepoint = "SAVEPOINT " + savepointName(depth_);
    open_ = store_.run(depth_ == 0 ? "BEGIN IMMEDIATE" : savepoint.c_str());
    if (open_) ++store_.transactionDepth_;
}

Store::Transaction::~Transaction() {
    finish(false);
}

void Store::Transaction::commit() {
    finish(true);
}

void Store::Transaction::finish(bool keep) {
    // A damaged file replaced in the meantime took this transaction with it; later sets went to the
    // fresh store one by one.
    if (!open_ || generation_ != store_.generation_) {
        open_ = false;
        return;
    }
    assert(store_.transactionDepth_ == depth_ + 1 &&
           "Transactions must end in reverse order of creation");
    open_ = false;
    --store_.transactionDepth_;
    const std::string name = savepointName(depth_);
    if (depth_ > 0) {
        if (!keep) store_.run(("ROLLBACK TO " + name).c_str());
        store_.run(("RELEASE " + name).c_str());
    } else if (!keep) {
        if (store_.db_ && !sqlite3_get_autocommit(store_.db_)) store_.run("ROLLBACK");
    } else if (!store_.run("COMMIT") && store_.db_ && !sqlite3_get_autocommit(store_.db_)) {
        // A failed COMMIT leaves the transaction open: its sets go on in memory with the rest.
        const int rc = sqlite3_errcode(store_.db_);
        if (isDamage(rc) || store_.path_ == kMemory)
            store_.run("ROLLBACK");
        else
            store_.keepInMemory(rc);
    }
}

}  // namespace engine
