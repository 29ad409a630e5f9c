#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The saved progress: typed key-value rows in one SQLite file, `<dir>/progress.db`.
//
// Every set is committed at once (write-through). The file runs in write-ahead-log mode with
// synchronous=NORMAL, so a committed value survives the process being killed; automatic checkpoints
// are off because one can stall a set for many milliseconds, so the app calls checkpoint() where a
// stall does no harm (scene load, focus loss, exit).
//
// Reads never fail: an absent key reads 0, 0.0f or "". Each row remembers the kind it was written
// as, and a read of another kind reads the zero value of the kind asked for, as if the key were
// absent (no conversion); the stored row is left as it is until the key is written again.
//
// A file that is not a readable database (at open or on any later statement) is renamed aside to
// `progress.db.damaged-<unix time>` together with its -wal and -shm files, never deleted; a log
// line says so and a fresh store starts. If no file can be opened at all the store keeps its values
// in memory for this run and says so in the log. A file that stops taking writes (disk full, an
// input/output error) is left as it was and everything it held moves to memory with the write, so
// no value set during the run is lost to it. Nothing here throws or crashes on bad files.
//
// The file is held exclusively while the store is open: a second copy of the game started meanwhile
// finds it busy and keeps its progress in memory for that run, rather than interleave with the
// first.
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

    // --- Typed values (zero when absent or written as another kind)
    int getInt(const std::string& key);
    void setInt(const std::string& key, int value);
    float getFloat(const std::string& key);
    void setFloat(const std::string& key, float value);
    std::string getString(const std::string& key);
    void setString(const std::string& key, const std::string& value);

    // Every key that is set, sorted by key, with its value as a JSON number or string.
    std::vector<std::pair<std::string, nlohmann::json>> entries();

    // --- Upkeep
    // Moves the write-ahead log into the database file; may take milliseconds. Skipped inside a
    // transaction.
    void checkpoint();
    // The database file in use, or ":memory:" when no file could be opened.
    const std::string& path() const { return path_; }

    // --- The process-wide store that game scripts use (null until the app sets one)
    static Store* current();
    static void setCurrent(Store* store);

  private:
    enum class Kind : int { Int = 1, Float = 2, String = 3 };
    enum class Connect { Ok, Damaged, Failed };

    explicit Store(std::string filePath);
    void start();
    Connect connect(const std::string& target);
    Connect prepareSchema();
    void disconnect();
    void recover();
    bool setAside();
    void fallBackToMemory();
    void keepInMemory(int rc);
    bool run(const char* sql);
    void report(int rc, const char* what);

    template <class Bind>
    void write(const std::string& key, Kind kind, Bind bindValue);
    template <class T, class Column>
    T read(const std::string& key, Kind kind, Column column);

    std::string filePath_;  // where the file belongs, even while running in memory
    std::string path_;      // what is open now
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    int transactionDepth_ = 0;
    unsigned generation_ = 0;  // bumped when a damaged file is replaced, ending open transactions
    int lastReported_ = 0;     // repeated failures of one kind are logged once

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
    bool open_;
};

}  // namespace engine
