/*
 * Logs where a check failed, its condition and the advice given, then ends the process through
 * std::abort.
 */
#include "core/Assert.hpp"

#include <cstdlib>
#include <string>

#include "core/Log.hpp"

namespace engine {

void assertFailed(const char* condition, const char* fix, const char* file, int line) {
    log(std::string("programmer error at ") + file + ":" + std::to_string(line) + ": " + condition +
        " is false; " + fix);
    std::abort();
}

}  // namespace engine
