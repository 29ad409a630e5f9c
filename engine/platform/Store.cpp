#include "platform/Store.hpp"

#include <sqlite3.h>

#include <charconv>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <system_error>
#include <type_traits>

#include "core/Assert.hpp"
#include "core/Log.hpp"

namespace fs = std::filesystem;

namespace engine {
namespace {

constexpr const char* kFileName = "progress.db";
constexpr const char* kMemory = ":memory:";

// Another copy of the game may hold the write lock for a moment; waiting longer would stall a
// frame.
constexpr int kBusyTimeoutMs = 250;

// The longest a setFloatSoon value waits for its commit.
constexpr double kSoonSeconds = 1.0;

double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

Store* gCurrent = nullptr;

bool present(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool isDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

const char* kindName(int kind) {
    switch (kind) {
        case 1:
            return "an int";
        case 2:
            return "a float";
        case 3:
            return "a text";
        default:
            return "a value";
    }
}

// The reading of `value` as T that loses nothing, if there is one.
template <class T>
std::optional<T> exactly(const StoredValue& value) {
    if constexpr (std::is_same_v<T, int>)
        return value.exactInt();
    else if constexpr (std::is_same_v<T, float>)
        return value.exactFloat();
    else
        return value.exactText();
}

// The value of the row under `statement` (kind, value) when it holds what `kind` writes; empty for
// anything else, which the caller settles.
template <class T>
std::optional<T> asWritten(sqlite3_stmt* statement, int kind) {
    if (sqlite3_column_int(statement, 0) != kind) return std::nullopt;
    const int type = sqlite3_column_type(statement, 1);
    if constexpr (std::is_same_v<T, int>) {
        const sqlite3_int64 value = sqlite3_column_int64(statement, 1);
        if (type != SQLITE_INTEGER || value < INT_MIN || value > INT_MAX) return std::nullopt;
        return static_cast<int>(value);
    } else if constexpr (std::is_same_v<T, float>) {
        if (type != SQLITE_FLOAT) return std::nullopt;
        return static_cast<float>(sqlite3_column_double(statement, 1));
    } else {
        if (type != SQLITE_TEXT) return std::nullopt;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        if (!text) return std::string();
        return std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, 1)));
    }
}

template <class T>
StoredValue stored(const T& value) {
    if constexpr (std::is_same_v<T, int>)
        return StoredValue(static_cast<long long>(value));
    else if constexpr (std::is_same_v<T, float>)
        return StoredValue(static_cast<double>(value));
    else
        return StoredValue(value);
}

void bindText(sqlite3_stmt* s, int index, const std::string& text) {
    sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

std::string blobAt(sqlite3_stmt* s, int index) {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(s, index));
    return bytes ? std::string(bytes, static_cast<size_t>(sqlite3_column_bytes(s, index)))
                 : std::string();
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

Store::Store(std::string filePath) : filePath_(std::move(filePath)), clock_(steadySeconds) {}

Store::~Store() {
    commitSoonValue();
    writeBack();
    disconnect();
    if (gCurrent == this) gCurrent = nullptr;
}

void Store::start() {
    Connect result = connect(filePath_);
    // Whatever of a table not ours can be read is the player's progress all the same.
    Contents foreign;
    if (result == Connect::Foreign) {
        const unsigned before = generation_;
        foreign = {rows("SELECT key, kind, value FROM progress"), records()};
        // A damaged page found on the way has set the file aside already.
        result = generation_ == before ? Connect::Damaged : Connect::Ok;
    }
    if (result == Connect::Damaged) {
        disconnect();
        result = setAside() ? connect(filePath_) : Connect::Damaged;
    }
    if (result != Connect::Ok) fallBackToMemory(result == Connect::Failed);
    if (foreign.rows.empty() && foreign.records.empty()) return;
    // A table without our key may hold a key more than once; the last row listed was added last.
    std::map<std::string, const Row*> latest;
    for (const Row& row : foreign.rows) latest[row.key] = &row;
    for (const auto& [key, row] : latest) change(Change{false, key, row->kind, row->value, {}});
    for (const auto& [key, record] : foreign.records) change(Change{true, key, 0, {}, record});
    log("progress store: copied values: " + std::to_string(latest.size()) + ", records: " +
        std::to_string(foreign.records.size()) + ", of the file set aside into " + path_);
}

Store::Connect Store::connect(const std::string& target) {
    path_ = target;
    const int rc =
        sqlite3_open_v2(target.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        report(rc, "open");
        return isDamage(rc) ? Connect::Damaged : Connect::Failed;
    }
    // SQLite quietly opens a write-protected file for reading only; every set would then fail.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        log("progress store: " + target + " is write-protected");
        return Connect::Failed;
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
    // Nothing may change the file until it is known to be ours.
    const Connect layout = checkSchema();
    if (layout != Connect::Ok) return layout;
    const int getRc = sqlite3_prepare_v3(db_, "SELECT kind, value FROM progress WHERE key = ?1", -1,
                                         SQLITE_PREPARE_PERSISTENT, &get_, nullptr);
    const int setRc = sqlite3_prepare_v3(
        db_, "INSERT OR REPLACE INTO progress (key, kind, value) VALUES (?1, ?2, ?3)", -1,
        SQLITE_PREPARE_PERSISTENT, &set_, nullptr);
    if (getRc != SQLITE_OK || setRc != SQLITE_OK) {
        const int rc = getRc != SQLITE_OK ? getRc : setRc;
        report(rc, "prepare");
        return rc == SQLITE_ERROR || isDamage(rc) ? Connect::Damaged : Connect::Failed;
    }
#ifdef __EMSCRIPTEN__
    // A browser's files live in memory and are copied whole to its storage after each commit: a
    // write-ahead log would grow with every set until the next checkpoint and be copied again each
    // time, while a rollback journal keeps the copy at the file's own few pages.
    const char* journal = "PRAGMA journal_mode=TRUNCATE";
#else
    const char* journal = "PRAGMA journal_mode=WAL";
#endif
    const bool pragmas =
        run(journal) && run("PRAGMA synchronous=NORMAL") && run("PRAGMA wal_autocheckpoint=0");
    // Without its records table the store still keeps every typed value; the failure is logged.
    run("CREATE TABLE IF NOT EXISTS records (key TEXT PRIMARY KEY NOT NULL, number REAL, bytes "
        "BLOB) WITHOUT ROWID");
    return pragmas ? Connect::Ok : Connect::Failed;
}

// `progress` must hold one row per key: without `key` as its whole primary key (some other
// program's table, or ours after an edit dropped the key) every set would add a row and every get
// read the oldest. Older layouts with a rowid are fine, and so are columns of someone else's beside
// ours, as long as a row can be written without them.
Store::Connect Store::checkSchema() {
    sqlite3_stmt* columns = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA table_info(progress)", -1, &columns, nullptr);
    int count = 0, keyColumns = 0;
    bool textKey = false, kind = false, value = false, needsOthers = false;
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(columns)) == SQLITE_ROW) {
            ++count;
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(columns, 1));
            const std::string name = text ? text : "";
            const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(columns, 2));
            const bool inKey = sqlite3_column_int(columns, 5) > 0;
            keyColumns += inKey;
            if (name == "key")
                textKey = inKey && type && sqlite3_stricmp(type, "TEXT") == 0;
            else if (name == "kind")
                kind = !inKey;
            else if (name == "value")
                value = !inKey;
            else if (sqlite3_column_int(columns, 3) != 0 &&
                     sqlite3_column_type(columns, 4) == SQLITE_NULL)
                needsOthers = true;  // NOT NULL without a default: our writes would fail
        }
    }
    sqlite3_finalize(columns);
    if (rc != SQLITE_DONE) {
        report(rc, "schema check");
        return isDamage(rc) ? Connect::Damaged : Connect::Failed;
    }
    if (count == 0) {
        return run("CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                   "value) WITHOUT ROWID")
                   ? Connect::Ok
                   : Connect::Failed;
    }
    if (textKey && keyColumns == 1 && kind && value && !needsOthers) return Connect::Ok;
    log("progress store: " + path_ +
        " has a progress table of another layout (not key TEXT, kind, value keyed by key)");
    return Connect::Foreign;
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
    if (path_ == kMemory || !setAside() || connect(filePath_) != Connect::Ok)
        fallBackToMemory(false);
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

// `readFile`: the file is sound but cannot be used here; what it holds carries on in memory.
void Store::fallBackToMemory(bool readFile) {
    disconnect();
    const Contents held = readFile ? snapshot() : Contents();
    if (connect(kMemory) != Connect::Ok) {
        disconnect();  // every read then yields its zero value
        log("progress store: no usable file at " + filePath_ + " and no memory store either");
        return;
    }
    restore(held);
    log("progress store: cannot use " + filePath_ + (readFile ? "; read its " : "; started with ") +
        std::to_string(held.rows.size()) + " values, progress is kept in memory for this run");
}

// The file refuses writes but still reads: its values and the ones set since go on in memory, and
// the file keeps what it had until it takes writes again (writeBack).
void Store::keepInMemory(int rc) {
    const std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    const unsigned before = generation_;
    const Contents kept = contents();
    if (generation_ != before) return;  // rows() found the file damaged and replaced it
    disconnect();
    ++generation_;
    log("progress store: cannot write to " + filePath_ + " (" + why +
        "); it keeps what it had and progress is kept in memory until it takes writes again");
    if (connect(kMemory) != Connect::Ok) return disconnect();
    restore(kept);
    fileBehind_ = true;
}

// The file failed a change or a COMMIT. SQLite may have rolled the open transaction back by itself
// (it does on a full disk), so whatever happened to it there, the transaction's changes are made
// again from the journal wherever progress goes on: a fresh file for a damaged one, or memory.
void Store::moveOn(int rc) {
    const std::vector<Change> open = std::move(journal_);
    journal_.clear();
    if (db_ && !sqlite3_get_autocommit(db_)) run("ROLLBACK");
    if (isDamage(rc))
        recover();
    else
        keepInMemory(rc);
    for (const Change& c : open) change(c);
}

// Progress went on in memory after the file stopped taking writes. Once it takes them again, the
// changes made since land in it and the store goes on with the file; until then nothing changes
// here. The typed values land together (a payout's gold with the level it opened), each record on
// its own after them: a drive too big for the room left must not keep the gold out. Only those
// changes are written: the file may have been moved on by another copy of the game while this one
// did not hold it.
void Store::writeBack() {
    if (!fileBehind_ || transactionDepth_ > 0 || !db_) return;
    sqlite3* memory = db_;
    sqlite3_stmt* memoryGet = get_;
    sqlite3_stmt* memorySet = set_;
    db_ = nullptr;
    get_ = set_ = nullptr;
    std::vector<Change> values, left;
    for (const Change& c : unsaved_)
        if (!c.isRecord) values.push_back(c);
    const bool open = connect(filePath_) == Connect::Ok;
    if (!open || !writeAll(values)) {
        left = unsaved_;
    } else {
        for (const Change& c : unsaved_)
            if (c.isRecord && !writeAll({c})) left.push_back(c);
    }
    const std::size_t wrote = unsaved_.size() - left.size();
    if (wrote > 0) {
        log("progress store: " + filePath_ + " takes writes again; wrote to it " +
            std::to_string(wrote) + " changes kept in memory" +
            (left.empty() ? "" : ", " + std::to_string(left.size()) + " records wait for room"));
        committed();
    }
    unsaved_ = std::move(left);
    if (!unsaved_.empty()) {
        disconnect();
        db_ = memory;
        get_ = memoryGet;
        set_ = memorySet;
        path_ = kMemory;
        return;
    }
    sqlite3_finalize(memoryGet);
    sqlite3_finalize(memorySet);
    sqlite3_close(memory);
    fileBehind_ = false;
}

bool Store::writeAll(const std::vector<Change>& changes) {
    if (changes.empty()) return true;
    if (!run("BEGIN IMMEDIATE")) return false;
    for (const Change& c : changes) {
        const int rc = apply(c);
        if (rc != SQLITE_OK && rc != SQLITE_DONE) {
            report(rc, "write back");
            break;
        }
        if (&c == &changes.back() && run("COMMIT")) return true;
    }
    if (!sqlite3_get_autocommit(db_)) run("ROLLBACK");
    return false;
}

// What the file holds, read from a copy: the file itself may be held by another copy of the game or
// refuse even the writes SQLite makes to read it (its log cannot be opened or created). The log is
// copied first: a checkpoint by its owner in between then only repeats pages the copy has.
Store::Contents Store::snapshot() {
    std::error_code ec;
    if (!fs::is_regular_file(filePath_, ec)) return {};
    std::string folder = (fs::temp_directory_path(ec) / "torque-trails-save-XXXXXX").string();
    if (ec || !mkdtemp(folder.data())) {
        log("progress store: no temporary folder to read " + filePath_ + " from");
        return {};
    }
    const std::string copy = (fs::path(folder) / kFileName).string();
    std::error_code noLog;
    // Copies keep the originals' permissions: a write-protected file would stay unusable.
    const auto ours = fs::perms::owner_read | fs::perms::owner_write;
    if (fs::is_regular_file(filePath_ + "-wal", noLog) &&
        fs::copy_file(filePath_ + "-wal", copy + "-wal", ec))
        fs::permissions(copy + "-wal", ours, ec);
    if (!ec && fs::copy_file(filePath_, copy, ec)) fs::permissions(copy, ours, ec);
    Contents held;
    if (ec)
        log("progress store: cannot copy " + filePath_ + " to read it: " + ec.message());
    else if (connect(copy) == Connect::Ok)
        held = contents();
    disconnect();
    fs::remove_all(folder, ec);
    return held;
}

Store::Contents Store::contents() {
    Contents held;
    held.rows = rows();
    held.records = records();
    return held;
}

// Every row as stored, in key order, or as `sql` (key, kind, value) lists them. A row without a
// key is skipped: no get can reach it.
std::vector<Store::Row> Store::rows(const char* sql) {
    std::vector<Row> result;
    sqlite3_stmt* all = nullptr;
    if (!db_ ||
        sqlite3_prepare_v2(db_, sql ? sql : "SELECT key, kind, value FROM progress ORDER BY key",
                           -1, &all, nullptr) != SQLITE_OK) {
        return result;
    }
    int rc;
    while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
        if (!key) continue;
        result.push_back({std::string(key, static_cast<size_t>(sqlite3_column_bytes(all, 0))),
                          sqlite3_column_int(all, 1), StoredValue::column(all, 2)});
    }
    sqlite3_finalize(all);
    if (rc != SQLITE_DONE) {
        // Only the player's own file is set aside; a copy read from is just dropped.
        if (isDamage(rc) && path_ == filePath_)
            recover();
        else
            report(rc, "list");
        result.clear();
    }
    return result;
}

// Every record; none when the table cannot be read.
std::vector<std::pair<std::string, Store::Record>> Store::records() {
    std::vector<std::pair<std::string, Record>> result;
    sqlite3_stmt* all = nullptr;
    if (!db_ || sqlite3_prepare_v2(db_, "SELECT key, number, bytes FROM records", -1, &all,
                                   nullptr) != SQLITE_OK) {
        return result;
    }
    while (sqlite3_step(all) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
        if (!key) continue;
        result.emplace_back(std::string(key, static_cast<size_t>(sqlite3_column_bytes(all, 0))),
                            Record{sqlite3_column_double(all, 1), blobAt(all, 2)});
    }
    sqlite3_finalize(all);
    return result;
}

// Puts rows back exactly as they were, odd kinds included (reads settle them as before), and the
// records with them.
void Store::restore(const Contents& held) {
    for (const Row& row : held.rows) {
        const int rc = apply(Change{false, row.key, row.kind, row.value, {}});
        if (rc != SQLITE_DONE) report(rc, "restore");
    }
    for (const auto& [key, record] : held.records) {
        const int rc = apply(Change{true, key, 0, {}, record});
        if (rc != SQLITE_OK) report(rc, "restore");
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

// `step` makes one change and returns SQLite's result. A second try goes to the fresh store that
// replaced a damaged file, or to memory when the file stopped taking writes, so the change is not
// lost. `what` (if any) is the change as the game asked for it, remembered while it may have to be
// made again.
template <class Step>
void Store::change(Step step, const Change* what) {
    commitSoonValue();  // first, so the two land in the order they were set
    for (int attempt = 0; attempt < 2 && set_; ++attempt) {
        const int rc = step();
        if (rc == SQLITE_DONE || rc == SQLITE_OK) {
            if (what) remember(*what);
            if (transactionDepth_ == 0) committed();
            return;
        }
        if (!isDamage(rc) && (path_ == kMemory || (rc & 0xff) == SQLITE_ERROR))
            return report(rc, "write");
        moveOn(rc);
    }
}

void Store::change(const Change& what) {
    change([&] { return apply(what); }, &what);
}

// Makes one change on the connection open now; SQLite's result.
int Store::apply(const Change& what) {
    if (!what.isRecord) {
        if (!set_) return SQLITE_MISUSE;
        bindText(set_, 1, what.key);
        sqlite3_bind_int(set_, 2, what.kind);
        what.value.bind(set_, 3);
        const int rc = sqlite3_step(set_);
        sqlite3_reset(set_);
        return rc;
    }
    if (!db_) return SQLITE_MISUSE;
    if (!what.record) {
        return execute("DELETE FROM records WHERE key = ?1",
                       [&](sqlite3_stmt* s) { bindText(s, 1, what.key); });
    }
    return execute("INSERT OR REPLACE INTO records (key, number, bytes) VALUES (?1, ?2, ?3)",
                   [&](sqlite3_stmt* s) {
                       bindText(s, 1, what.key);
                       sqlite3_bind_double(s, 2, what.record->number);
                       sqlite3_bind_blob(s, 3, what.record->bytes.data(),
                                         static_cast<int>(what.record->bytes.size()),
                                         SQLITE_STATIC);
                   });
}

// A change made inside a transaction joins its journal; one made in memory while the file is behind
// waits for writeBack (only the latest of a key: the file needs nothing older).
void Store::remember(const Change& what) {
    if (transactionDepth_ > 0) return journal_.push_back(what);
    if (!fileBehind_) return;
    for (Change& waiting : unsaved_) {
        if (waiting.isRecord == what.isRecord && waiting.key == what.key) {
            waiting = what;
            return;
        }
    }
    unsaved_.push_back(what);
}

void Store::write(const std::string& key, Kind kind, StoredValue value) {
    change(Change{false, key, static_cast<int>(kind), std::move(value), {}});
}

template <class T>
std::optional<T> Store::find(const std::string& key, Kind kind) {
    if (soon_ && soon_->key == key) commitSoonValue();
    for (int attempt = 0; attempt < 2 && get_; ++attempt) {
        sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        const int rc = sqlite3_step(get_);
        std::optional<T> value;
        std::optional<Row> row;
        if (rc == SQLITE_ROW) {
            value = asWritten<T>(get_, static_cast<int>(kind));
            if (!value) row = Row{key, sqlite3_column_int(get_, 0), StoredValue::column(get_, 1)};
        }
        sqlite3_reset(get_);
        if (value) return value;
        if (row) return settle<T>(*row, kind);
        if (rc == SQLITE_DONE) return std::nullopt;
        if (!isDamage(rc)) {
            report(rc, "read");
            return std::nullopt;
        }
        recover();
    }
    return std::nullopt;
}

// The row's value as T. A row written as another kind (or holding what its kind cannot) is
// rewritten as T when nothing is lost and kept aside otherwise, so the next write of what would
// have read as zero cannot replace it.
template <class T>
std::optional<T> Store::settle(const Row& row, Kind kind) {
    const std::string found = "progress store: \"" + row.key + "\" in " + path_ + " held " +
                              row.value.describe() + " where " + kindName(static_cast<int>(kind)) +
                              " is read; ";
    std::optional<T> value = exactly<T>(row.value);
    if (value) {
        log(found + "stored it as " + kindName(static_cast<int>(kind)) + ", nothing lost");
        write(row.key, kind, stored(*value));
        return value;
    }
    std::optional<StoredValue> replacement;
    std::string read = "nothing";
    if constexpr (std::is_same_v<T, int>) {
        value = row.value.saturatedInt();
        if (value) replacement = stored(*value);
        if (value) read = std::to_string(*value);
    }
    const int rc = keepAside(row, replacement);
    log(found +
        (rc == SQLITE_OK ? std::string("kept it in table progress_aside")
                         : std::string("could not keep it aside (") + sqlite3_errstr(rc) +
                               "), left it in place") +
        " and read " + read);
    return value;
}

// Runs one statement once, with `bind` applied to it first.
template <class Bind>
int Store::execute(const char* sql, Bind bind) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        bind(statement);
        rc = sqlite3_step(statement) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db_);
    }
    sqlite3_finalize(statement);
    return rc;
}

// Moves the row to the side table in one step with what replaces it (nothing: the key becomes
// absent). Returns SQLite's result.
int Store::keepAside(const Row& row, const std::optional<StoredValue>& replacement) {
    const auto bindKey = [&row](sqlite3_stmt* s) {
        sqlite3_bind_text(s, 1, row.key.data(), static_cast<int>(row.key.size()), SQLITE_STATIC);
    };
    int rc = SQLITE_OK;
    change(
        [&] {
            if (!run("SAVEPOINT aside")) return rc = sqlite3_errcode(db_);
            rc = execute(
                "CREATE TABLE IF NOT EXISTS progress_aside "
                "(key TEXT, kind INTEGER, value, why TEXT, at INTEGER)",
                [](sqlite3_stmt*) {});
            if (rc == SQLITE_OK) {
                rc = execute(
                    "INSERT INTO progress_aside (key, kind, value, why, at) "
                    "VALUES (?1, ?2, ?3, 'not readable as its kind', ?4)",
                    [&](sqlite3_stmt* s) {
                        bindKey(s);
                        sqlite3_bind_int(s, 2, row.kind);
                        row.value.bind(s, 3);
                        sqlite3_bind_int64(s, 4, std::time(nullptr));
                    });
            }
            if (rc == SQLITE_OK && replacement) {
                rc =
                    execute("INSERT OR REPLACE INTO progress (key, kind, value) VALUES (?1, 1, ?2)",
                            [&](sqlite3_stmt* s) {
                                bindKey(s);
                                replacement->bind(s, 2);
                            });
            } else if (rc == SQLITE_OK) {
                rc = execute("DELETE FROM progress WHERE key = ?1", bindKey);
            }
            if (rc != SQLITE_OK) run("ROLLBACK TO aside");
            run("RELEASE aside");
            return rc;
        },
        nullptr);  // a repair made again by the next read wherever it was lost
    return rc;
}

int Store::getInt(const std::string& key) {
    return findInt(key).value_or(0);
}

void Store::setInt(const std::string& key, int value) {
    write(key, Kind::Int, stored(value));
}

float Store::getFloat(const std::string& key) {
    return findFloat(key).value_or(0.0f);
}

void Store::setFloat(const std::string& key, float value) {
    write(key, Kind::Float, stored(value));
}

std::string Store::getString(const std::string& key) {
    return findString(key).value_or(std::string());
}

void Store::setString(const std::string& key, const std::string& value) {
    write(key, Kind::String, stored(value));
}

std::optional<int> Store::findInt(const std::string& key) {
    return find<int>(key, Kind::Int);
}

std::optional<float> Store::findFloat(const std::string& key) {
    return find<float>(key, Kind::Float);
}

std::optional<std::string> Store::findString(const std::string& key) {
    return find<std::string>(key, Kind::String);
}

void Store::setFloatSoon(const std::string& key, float value) {
    const double now = clock_();
    if (transactionDepth_ > 0) return setFloat(key, value);
    if (soon_ && soon_->key != key) commitSoonValue();
    soon_ = SoonValue{key, value};
    if (now - soonCommitted_ >= kSoonSeconds) commitSoonValue();
}

void Store::upkeep() {
    if (soon_ && clock_() - soonCommitted_ >= kSoonSeconds) commitSoonValue();
}

void Store::commitSoonValue() {
    if (!soon_) return;
    const SoonValue v = std::move(*soon_);
    soon_.reset();
    soonCommitted_ = clock_();
    setFloat(v.key, v.value);
}

std::vector<std::pair<std::string, nlohmann::json>> Store::entries() {
    commitSoonValue();
    std::vector<std::pair<std::string, nlohmann::json>> result;
    for (const Row& row : rows()) result.emplace_back(row.key, row.value.json());
    return result;
}

// --- Records

// Runs a query of at most one row, handing the row to `read`. A damaged file is replaced and the
// query asked again of the fresh store.
template <class Bind, class Read>
void Store::select(const char* sql, Bind bind, Read read) {
    for (int attempt = 0; attempt < 2 && db_; ++attempt) {
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
        if (rc == SQLITE_OK) {
            bind(statement);
            rc = sqlite3_step(statement);
            if (rc == SQLITE_ROW) read(statement);
            if (rc != SQLITE_ROW && rc != SQLITE_DONE) rc = sqlite3_errcode(db_);
        }
        sqlite3_finalize(statement);
        if (rc == SQLITE_ROW || rc == SQLITE_DONE) return;
        if (!isDamage(rc)) return report(rc, "record read");
        recover();
    }
}

std::optional<Store::Record> Store::findRecord(const std::string& key) {
    std::optional<Record> found;
    select(
        "SELECT number, bytes FROM records WHERE key = ?1",
        [&](sqlite3_stmt* s) { bindText(s, 1, key); },
        [&](sqlite3_stmt* s) {
            found = Record{sqlite3_column_double(s, 0), blobAt(s, 1)};
        });
    return found;
}

std::optional<double> Store::findRecordNumber(const std::string& key) {
    std::optional<double> found;
    select(
        "SELECT number FROM records WHERE key = ?1", [&](sqlite3_stmt* s) { bindText(s, 1, key); },
        [&](sqlite3_stmt* s) { found = sqlite3_column_double(s, 0); });
    return found;
}

void Store::setRecord(const std::string& key, const Record& record) {
    change(Change{true, key, 0, {}, record});
}

void Store::eraseRecord(const std::string& key) {
    change(Change{true, key, 0, {}, std::nullopt});
}

// --- Upkeep

void Store::checkpoint() {
    if (transactionDepth_ == 0) commitSoonValue();
    if (!db_ || transactionDepth_ > 0) return;
    if (fileBehind_) return writeBack();
    const int rc =
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (isDamage(rc))
        recover();
    else if (rc != SQLITE_OK && rc != SQLITE_BUSY)
        report(rc, "checkpoint");
}

void Store::committed() {
    if (committed_) committed_();
}

Store* Store::current() {
    return gCurrent;
}

void Store::setCurrent(Store* store) {
    gCurrent = store;
}

// --- Transaction

Store::Transaction::Transaction(Store& store)
    : store_(store),
      generation_(store.generation_),
      depth_(store.transactionDepth_),
      journaled_(store.journal_.size()),
      open_(false) {
    store_.commitSoonValue();  // not to be rolled back with the transaction's own sets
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
    TT_ASSERT(store_.transactionDepth_ == depth_ + 1,
              "end the inner transaction before the one it was opened in");
    open_ = false;
    --store_.transactionDepth_;
    const std::string name = savepointName(depth_);
    if (depth_ > 0) {
        if (!keep) {
            store_.run(("ROLLBACK TO " + name).c_str());
            store_.journal_.resize(journaled_);
        }
        store_.run(("RELEASE " + name).c_str());
        return;
    }
    std::vector<Change> journal = std::move(store_.journal_);
    store_.journal_.clear();
    if (!keep) {
        if (store_.db_ && !sqlite3_get_autocommit(store_.db_)) store_.run("ROLLBACK");
    } else if (store_.run("COMMIT")) {
        for (const Change& c : journal) store_.remember(c);  // in memory, the file still wants them
        store_.committed();
    } else if (store_.db_ && store_.path_ != kMemory) {
        // Whether or not SQLite rolled it back, the transaction's changes go on where the store
        // does.
        store_.journal_ = std::move(journal);
        store_.moveOn(sqlite3_errcode(store_.db_));
    } else if (store_.db_ && !sqlite3_get_autocommit(store_.db_)) {
        store_.run("ROLLBACK");
    }
}

}  // namespace engine
