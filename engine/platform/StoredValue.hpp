#pragma once

#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

struct sqlite3_stmt;

namespace engine {

// One value cell of the progress file exactly as SQLite holds it, whichever kind its row claims.
// A save edited by hand or by another program can hold text where an int belongs; this says which
// readings of such a cell lose nothing.
class StoredValue {
  public:
    struct Blob {
        std::string bytes;
        bool operator==(const Blob&) const = default;
    };

    StoredValue() = default;  // SQL NULL
    explicit StoredValue(long long integer) : value_(integer) {}
    explicit StoredValue(double real) : value_(real) {}
    explicit StoredValue(std::string text) : value_(std::move(text)) {}

    // --- Between statements and values
    static StoredValue column(sqlite3_stmt* statement, int index);
    void bind(sqlite3_stmt* statement, int index) const;

    // --- Readings that lose nothing (empty when the cell does not hold one exactly)
    // A 32-bit integer: an integer in range, a whole real in range, or the decimal text of one.
    std::optional<int> exactInt() const;
    // A 32-bit float: an integer or real it holds exactly, or a finite number written with no more
    // digits than a float keeps.
    std::optional<float> exactFloat() const;
    // Text, or the shortest decimal text of a number (a real as the float it was stored from).
    std::optional<std::string> exactText() const;
    // An integer beyond 32 bits, saturated to the nearest 32-bit one.
    std::optional<int> saturatedInt() const;

    // --- Showing it
    // As JSON: number, string or null; a blob as its length.
    nlohmann::json json() const;
    // For a log line: `int 5`, `float 12.5`, `text "12abc"`, `null`, `blob of 3 bytes`.
    std::string describe() const;

    bool operator==(const StoredValue&) const = default;

  private:
    std::variant<std::monostate, long long, double, std::string, Blob> value_;
};

}  // namespace engine
