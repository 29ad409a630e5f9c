#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/StoredValue.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The saved progress: typed key-value rows in one SQLite file, `<dir>/progress.db`.
//
// Every set is committed at once (write-through), but for setFloatSoon, which may wait a second.
// The file runs in write-ahead-log mode with synchronous=NORMAL, so a committed value survives the
// process being killed; automatic checkpoints are off because one can stall a set for many
// milliseconds, so the app calls checkpoint() where a stall does no harm (scene load, focus loss,
// exit).
//
// Reads never fail: an absent key reads 0, 0.0f or "". Each row remembers the kind it was written
// as. A row read as another kind (a save edited by hand or by another program) is converted when
// nothing is lost ("1234" read as an int becomes the int 1234 in the file); otherwise it is moved
// to the table `progress_aside`, where nothing overwrites it, and the key reads as absent. An
// integer beyond 32 bits reads as the nearest int, its original kept aside the same way. Each
// conversion and each row kept aside is one log line.
//
// A file that is not a readable database (at open or on any later statement) is renamed aside to
// `progress.db.damaged-<unix time>` together with its -wal and -shm files, never deleted; a log
// line says so and a fresh store starts. A `progress` table with the columns the store reads
// (`key` TEXT as its whole primary key, `kind`, `value`) is ours whatever other columns it has, as
// long as a row can be written without them; any other `progress` table is set aside the same way,
// after every row of it that can be read (a text key, a kind, a value) and the records have been
// copied into the fresh store. A file that can be read but not used (read-only, held by another
// copy of the game, its log blocked) is read from a copy into memory, where progress goes on for
// this run and the file keeps what it had. If no file can be read at all the store starts empty in
// memory. A file that stops taking writes later (disk full, an input/output error), on a set or on
// a transaction's COMMIT, is left as it was and everything it held moves to memory with the
// change; SQLite may have rolled the transaction back by itself, so the store keeps every change of
// an open transaction to make it again there. No value set during the run is lost to the file: the
// changes made in memory since are written back to it at the next checkpoint() that finds it
// taking writes again (and at closing), and the store then goes on with the file. Nothing here
// throws or crashes on bad files; rows without a key are skipped.
//
// The file is held exclusively while the store is open: a second copy of the game started meanwhile
// finds it busy and goes on in memory from what the first had saved, rather than interleave with
// it.
//
// Main thread only.
class Store {
  public:
    class Transaction;

    // --- Opening
    // Opens or creates `<dir>/progress.db`, creating `dir` when missing. Never returns null.
    static std::unique_ptr<Store> open(const std::string& dir);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // --- Typed values (zero when absent or not readable as the kind asked)
    int getInt(const std::string& key);
    void setInt(const std::string& key, int value);
    float getFloat(const std::string& key);
    void setFloat(const std::string& key, float value);
    std::string getString(const std::string& key);
    void setString(const std::string& key, const std::string& value);
    // The same reads, empty where the get reads the zero value because there is nothing.
    std::optional<int> findInt(const std::string& key);
    std::optional<float> findFloat(const std::string& key);
    std::optional<std::string> findString(const std::string& key);
    // setFloat for a value raised over and over, such as a speed record on every physics step: a
    // commit costs more than the step. The value is committed at once when the last commit made
    // this way is a second old; otherwise it waits, and is committed by upkeep() once that second
    // has passed, or sooner by the next change of any kind, a read of the same key, entries(), a
    // checkpoint(), the start of a transaction or the store's closing. So it is never read stale,
    // and a process killed outright loses at most the last second of it. Inside a transaction it
    // is an ordinary set.
    void setFloatSoon(const std::string& key, float value);

    // Every key that is set, sorted by key, with its value as a JSON number or string.
    std::vector<std::pair<std::string, nlohmann::json>> entries();

    // --- Records: a number and a run of bytes under a key, in a table of their own (`records`)
    // beside the typed values, for what the game keeps apart from its key catalogue (a best time
    // with the run that set it). Written through like every set; a file whose `records` table
    // cannot be read reads as holding none. Progress moved to memory takes the records along.
    struct Record {
        double number = 0;
        std::string bytes;
    };
    std::optional<Record> findRecord(const std::string& key);
    // The number alone, without reading the bytes.
    std::optional<double> findRecordNumber(const std::string& key);
    void setRecord(const std::string& key, const Record& record);
    void eraseRecord(const std::string& key);

    // --- Upkeep
    // Moves the write-ahead log into the database file; may take milliseconds. Skipped inside a
    // transaction. While progress is kept in memory because the file stopped taking writes, tries
    // instead to write the changes made since back to the file (milliseconds too: the file is
    // checked first).
    void checkpoint();
    // Commits a setFloatSoon value whose second has passed; cheap when there is none. Called once
    // a frame.
    void upkeep();
    // Seconds on a steady clock, for the wait of setFloatSoon (tests pass their own).
    void setClock(std::function<double()> clock) { clock_ = std::move(clock); }
    // Called after each commit that ends a change: a set outside any transaction, or the outermost
    // transaction's commit (never for a rollback or a set still inside a transaction). Where the
    // file lives in memory until it is copied out (a browser's storage), this is when to copy.
    void onCommitted(std::function<void()> committed) { committed_ = std::move(committed); }
    // The database file in use, or ":memory:" when no file could be opened.
    const std::string& path() const { return path_; }

    // --- The process-wide store that game scripts use (null until the app sets one)
    static Store* current();
    static void setCurrent(Store* store);

  private:
    enum class Kind : int { Int = 1, Float = 2, String = 3 };
    // Foreign: a sound database whose `progress` table is not ours; its readable rows are copied.
    enum class Connect { Ok, Damaged, Foreign, Failed };
    struct Row {
        std::string key;
        int kind = 0;
        StoredValue value;
    };
    // Everything a store holds, as carried from one connection to another.
    struct Contents {
        std::vector<Row> rows;
        std::vector<std::pair<std::string, Record>> records;
    };
    // One change the game asked for, kept where it may have to be made again: a typed value set,
    // or a record set (or erased, when `record` is empty).
    struct Change {
        bool isRecord = false;
        std::string key;
        int kind = 0;
        StoredValue value;
        std::optional<Record> record;
    };

    explicit Store(std::string filePath);
    void start();
    Connect connect(const std::string& target);
    Connect prepareSchema();
    Connect checkSchema();
    void disconnect();
    void recover();
    bool setAside();
    void fallBackToMemory(bool readFile);
    void keepInMemory(int rc);
    void moveOn(int rc);
    void writeBack();
    bool writeAll(const std::vector<Change>& changes);
    Contents snapshot();
    Contents contents();
    std::vector<Row> rows(const char* sql = nullptr);
    std::vector<std::pair<std::string, Record>> records();
    void restore(const Contents& held);
    bool run(const char* sql);
    void report(int rc, const char* what);
    void committed();
    void commitSoonValue();

    template <class Step>
    void change(Step step, const Change* what);
    void change(const Change& what);
    int apply(const Change& what);
    void remember(const Change& what);
    void write(const std::string& key, Kind kind, StoredValue value);
    template <class T>
    std::optional<T> find(const std::string& key, Kind kind);
    template <class T>
    std::optional<T> settle(const Row& row, Kind kind);
    int keepAside(const Row& row, const std::optional<StoredValue>& replacement);
    template <class Bind>
    int execute(const char* sql, Bind bind);
    template <class Bind, class Read>
    void select(const char* sql, Bind bind, Read read);

    std::string filePath_;  // where the file belongs, even while running in memory
    std::string path_;      // what is open now
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    int transactionDepth_ = 0;
    unsigned generation_ = 0;  // bumped when a damaged file is replaced, ending open transactions
    int lastReported_ = 0;     // repeated failures of one kind are logged once
    std::function<void()> committed_;
    struct SoonValue {
        std::string key;
        float value = 0;
    };
    std::optional<SoonValue> soon_;  // a setFloatSoon value not committed yet
    // The changes of the open transaction (made again elsewhere if the file fails it), and, while
    // the file is behind because it stopped taking writes, the changes it has yet to get.
    std::vector<Change> journal_;
    std::vector<Change> unsaved_;
    bool fileBehind_ = false;
    double soonCommitted_ = -1e300;  // clock time of the last setFloatSoon commit
    std::function<double()> clock_;

    friend class Transaction;
};

// Groups the sets of one action (a purchase changes gold and an upgrade code together): both land
// or neither. Rolls back when destroyed without commit(). Nested scopes become savepoints.
class Store::Transaction {
  public:
    explicit Transaction(Store& store);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Makes the grouped sets permanent; later calls do nothing.
    void commit();

  private:
    void finish(bool keep);

    Store& store_;
    unsigned generation_;
    int depth_;
    std::size_t journaled_;  // the store's journal when this scope began
    bool open_;
};

}  // namespace engine
