/*
 * Adds the command-line options --store, --click and --click-wait. Each is registered with an
 * action and a check that share one parser: the check hands back an error text, while the action
 * throws it as a ContentError. A stored value gets its type from how it is written.
 */
#include "frontend/FrontendOptions.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <regex>

#include "app/Application.hpp"
#include "core/ContentError.hpp"
#include "core/Engine.hpp"
#include "platform/Store.hpp"
#include "ui/ClickDriver.hpp"

namespace game {

namespace {
const std::regex Integer{R"([+-]?[0-9]+)"};
// Also takes "1.", ".5" and "1e3". Whole numbers match as well, so Integer has to be tried first.
const std::regex Decimal{R"([+-]?([0-9]+\.[0-9]*|\.[0-9]+|[0-9]+)([eE][+-]?[0-9]+)?)"};

void write(engine::Store& store, const StoreAssignment& a) {
    if (auto* i = std::get_if<int>(&a.value))
        store.setInt(a.key, *i);
    else if (auto* f = std::get_if<float>(&a.value))
        store.setFloat(a.key, *f);
    else
        store.setString(a.key, std::get<std::string>(a.value));
}

bool clickWait(const std::string& value, std::string& error) {
    // The pattern is tested first, so std::stol sees only one to seven digits and cannot overflow
    // or throw; the comparison then turns away 0.
    if (std::regex_match(value, std::regex("[0-9]{1,7}")) && std::stol(value) >= 1) return true;
    error = "--click-wait takes a whole number of frames from 1 to 9999999, not '" + value + "'";
    return false;
}

bool clickNames(const std::string& value, std::vector<std::string>& names, std::string& error) {
    if (engine::parseClickNames(value, names)) return true;
    error = "--click takes comma-separated button names, not '" + value + "'";
    return false;
}
}  // namespace

bool parseStoreAssignment(const std::string& text, StoreAssignment& out, std::string& error) {
    // Splits at the first '=', so "a=b=c" stores "b=c" under "a". An empty value is allowed, an
    // empty key is not.
    std::size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0) {
        error = "--store takes KEY=VALUE, not '" + text + "'";
        return false;
    }
    StoreAssignment a{text.substr(0, eq), std::string(text.substr(eq + 1))};
    // Refers to the string inside a.value. Giving a.value a number destroys that string, so v must
    // not be used afterwards.
    const std::string& v = std::get<std::string>(a.value);
    if (std::regex_match(v, Integer)) {
        // strtoll sets errno on overflow but does not clear it on success. A number such as
        // 3000000000 fits a long long but not an int, and is refused rather than stored as a
        // float.
        errno = 0;
        long long n = std::strtoll(v.c_str(), nullptr, 10);
        if (errno == ERANGE || n < std::numeric_limits<int>::min() ||
            n > std::numeric_limits<int>::max()) {
            error = "--store " + a.key + ": " + v + " does not fit a stored int";
            return false;
        }
        a.value = static_cast<int>(n);
    } else if (std::regex_match(v, Decimal)) {
        float f = std::strtof(v.c_str(), nullptr);
        // A value too large for a float, such as 1e39, comes back as infinity.
        if (!std::isfinite(f)) {
            error = "--store " + a.key + ": " + v + " does not fit a stored float";
            return false;
        }
        a.value = f;
    }
    // Reached only on success, so a failed parse leaves out as it was.
    out = std::move(a);
    return true;
}

void addStoreOption() {
    engine::addGameOption(
        "--store",
        [](engine::Engine&, const std::string& value) {
            StoreAssignment a;
            std::string error;
            if (!parseStoreAssignment(value, a, error)) throw engine::ContentError(error);
            engine::Store* store = engine::Store::current();
            if (!store) throw engine::ContentError("--store: there is no progress store");
            write(*store, a);
        },
        [](const std::string& value, std::string& error) {
            StoreAssignment a;
            return parseStoreAssignment(value, a, error);
        });
}

void addClickOption() {
    engine::addGameOption(
        "--click",
        [](engine::Engine& engine, const std::string& value) {
            std::vector<std::string> names;
            std::string error;
            if (!clickNames(value, names, error)) throw engine::ContentError(error);
            auto driver = std::make_unique<engine::ClickDriver>(std::move(names));
            // Taken before the driver is moved into the engine. The stop condition keeps this
            // plain pointer, so the driver must live as long as the condition can be asked.
            engine::ClickDriver* clicks = driver.get();
            engine.addSystem(std::move(driver));
            engine::addHeadlessStop([clicks] { return clicks->done(); });
        },
        [](const std::string& value, std::string& error) {
            std::vector<std::string> names;
            return clickNames(value, names, error);
        });
    engine::addGameOption(
        "--click-wait",
        [](engine::Engine&, const std::string& value) {
            std::string error;
            if (!clickWait(value, error)) throw engine::ContentError(error);
            // A static member, so the wait can be set without a driver at hand.
            engine::ClickDriver::waitFrames = std::stol(value);
        },
        clickWait);
}

}  // namespace game
