/*
 * Moves single cells between SQLite statements and a variant, and reads them as an int, a float or
 * text only where nothing is lost. The storage class SQLite reports picks the variant's
 * alternative, and binding writes that same alternative back, so a cell keeps its type on the
 * round trip. The exact readings branch on the alternative held and return an empty optional when
 * a conversion would change the value. The JSON and log forms share the same number-to-text
 * helpers.
 */
#include "platform/StoredValue.hpp"

#include <sqlite3.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "core/NumberText.hpp"

namespace engine {
namespace {

// Past this, a cast of a float back to an integer could overflow; no int or float of the store
// comes near it.
constexpr double kIntegerLimit = 4611686018427387904.0;  // 2^62

// True when the double survives a trip through float: 0.5 does, the double 0.1 does not, and NaN
// does not because it never equals itself. Infinity passes, so callers check for finiteness
// themselves.
bool isFloat(double real) {
    return static_cast<double>(static_cast<float>(real)) == real;
}

template <class T>
std::string shortest(T number) {
    return numberToText(number);
}

template <class T>
std::optional<T> parseWhole(const std::string& text) {
    T number{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = numberFromText(text.data(), end, number);
    // The parse must end exactly at the end of the text, so "12abc" gives nothing, and neither
    // does empty text.
    if (error != std::errc() || stop != end || text.empty()) return std::nullopt;
    return number;
}

std::optional<int> intIfInRange(long long integer) {
    if (integer < INT_MIN || integer > INT_MAX) return std::nullopt;
    return static_cast<int>(integer);
}

}  // namespace

StoredValue StoredValue::column(sqlite3_stmt* statement, int index) {
    // The storage class is asked before any value is fetched, because an accessor that converts
    // the cell leaves its reported type undefined.
    switch (sqlite3_column_type(statement, index)) {
        case SQLITE_INTEGER:
            return StoredValue(static_cast<long long>(sqlite3_column_int64(statement, index)));
        case SQLITE_FLOAT:
            return StoredValue(sqlite3_column_double(statement, index));
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
            // Taken after the text is fetched, so it counts the bytes of that UTF-8 form; using it
            // keeps zero bytes inside the text.
            const auto size = static_cast<size_t>(sqlite3_column_bytes(statement, index));
            return StoredValue(text ? std::string(text, size) : std::string());
        }
        case SQLITE_BLOB: {
            StoredValue blob;
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, index));
            const auto size = static_cast<size_t>(sqlite3_column_bytes(statement, index));
            // SQLite gives a null pointer for a blob of zero length, which stays an empty Blob
            // here and does not turn into NULL. The variant is set directly because the string
            // constructor would make it text.
            blob.value_ = Blob{bytes ? std::string(bytes, size) : std::string()};
            return blob;
        }
        default:
            return StoredValue();
    }
}

// Parameter indexes count from 1 in SQLite, while the column indexes read above count from 0.
void StoredValue::bind(sqlite3_stmt* statement, int index) const {
    if (const auto* integer = std::get_if<long long>(&value_)) {
        sqlite3_bind_int64(statement, index, *integer);
    } else if (const auto* real = std::get_if<double>(&value_)) {
        sqlite3_bind_double(statement, index, *real);
    } else if (const auto* text = std::get_if<std::string>(&value_)) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so this value may be gone
        // before the statement runs.
        sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()),
                          SQLITE_TRANSIENT);
    } else if (const auto* blob = std::get_if<Blob>(&value_)) {
        sqlite3_bind_blob(statement, index, blob->bytes.data(),
                          static_cast<int>(blob->bytes.size()), SQLITE_TRANSIENT);
    } else {
        sqlite3_bind_null(statement, index);
    }
}

// --- Readings that lose nothing

std::optional<int> StoredValue::exactInt() const {
    if (const auto* integer = std::get_if<long long>(&value_)) return intIfInRange(*integer);
    if (const auto* real = std::get_if<double>(&value_)) {
        // Must come before the cast, which is undefined for values out of range. 3.5 and NaN fail
        // the first test; infinity equals its own truncation and is caught by the second.
        if (std::trunc(*real) != *real || std::fabs(*real) > kIntegerLimit) return std::nullopt;
        return intIfInRange(static_cast<long long>(*real));
    }
    if (const auto* text = std::get_if<std::string>(&value_)) {
        const std::optional<long long> parsed = parseWhole<long long>(*text);
        return parsed ? intIfInRange(*parsed) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<float> StoredValue::exactFloat() const {
    if (const auto* integer = std::get_if<long long>(&value_)) {
        // LLONG_MAX would round up to 2^63 as a float, and casting that back would overflow.
        // 16777217 gets past this line but comes back as 16777216, so the next test refuses it.
        if (std::fabs(static_cast<double>(*integer)) > kIntegerLimit) return std::nullopt;
        const float near = static_cast<float>(*integer);
        if (static_cast<long long>(near) != *integer) return std::nullopt;
        return near;
    }
    if (const auto* real = std::get_if<double>(&value_)) {
        if (!isFloat(*real) || !std::isfinite(*real)) return std::nullopt;
        return static_cast<float>(*real);
    }
    if (const auto* text = std::get_if<std::string>(&value_)) {
        // "0.1" is the float 0.1f as much as it is the double 0.1; "0.123456789123" is neither.
        const std::optional<double> parsed = parseWhole<double>(*text);
        if (!parsed || !std::isfinite(*parsed)) return std::nullopt;
        const float near = static_cast<float>(*parsed);
        // Comparing with the double parsed from the float's own digits, not with the float itself,
        // is what lets "0.1" through. Text such as "1e300" is finite as a double but not as a
        // float.
        if (!std::isfinite(near) || parseWhole<double>(shortest(near)) != *parsed)
            return std::nullopt;
        return near;
    }
    return std::nullopt;
}

std::optional<std::string> StoredValue::exactText() const {
    if (const auto* integer = std::get_if<long long>(&value_)) return std::to_string(*integer);
    if (const auto* real = std::get_if<double>(&value_)) {
        if (!std::isfinite(*real)) return std::nullopt;
        return isFloat(*real) ? shortest(static_cast<float>(*real)) : shortest(*real);
    }
    if (const auto* text = std::get_if<std::string>(&value_)) return *text;
    return std::nullopt;
}

std::optional<int> StoredValue::saturatedInt() const {
    const auto* integer = std::get_if<long long>(&value_);
    // Empty for an integer that fits, since exactInt already reads it, and for every other kind of
    // cell. 3000000000 gives INT_MAX.
    if (!integer || intIfInRange(*integer)) return std::nullopt;
    return *integer < 0 ? INT_MIN : INT_MAX;
}

// --- Showing it

nlohmann::json StoredValue::json() const {
    if (const auto* integer = std::get_if<long long>(&value_)) return *integer;
    if (const auto* real = std::get_if<double>(&value_)) {
        // A float is stored as a double; shown with the float's own shortest digits, 0.1f reads
        // 0.1 and not 0.10000000149011612.
        if (!std::isfinite(*real)) return nullptr;
        if (!isFloat(*real)) return *real;
        // Going through the float's digits yields the double nearest to them, which JSON then
        // prints just as briefly.
        return std::strtod(shortest(static_cast<float>(*real)).c_str(), nullptr);
    }
    if (const auto* text = std::get_if<std::string>(&value_)) return *text;
    if (std::holds_alternative<Blob>(value_)) return describe();
    return nullptr;
}

std::string StoredValue::describe() const {
    constexpr size_t kShown = 40;
    if (const auto* integer = std::get_if<long long>(&value_))
        return "int " + std::to_string(*integer);
    // A finite real always has an exact text, so the dereference holds; infinities and NaN have
    // none and are printed directly.
    if (const auto* real = std::get_if<double>(&value_))
        return "float " + (std::isfinite(*real) ? *exactText() : shortest(*real));
    if (const auto* text = std::get_if<std::string>(&value_)) {
        // Sizes are in bytes: 40 are shown whole, while 41 are cut to the first 40 and followed by
        // the full count.
        if (text->size() <= kShown) return "text \"" + *text + "\"";
        return "text \"" + text->substr(0, kShown) + "...\" (" + std::to_string(text->size()) +
               " bytes)";
    }
    if (const auto* blob = std::get_if<Blob>(&value_))
        return "blob of " + std::to_string(blob->bytes.size()) + " bytes";
    return "null";
}

}  // namespace engine
