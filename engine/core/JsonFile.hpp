#pragma once
// Every JSON file the game reads (content, the catalogue, the app's settings, the data folder's
// settings) is read with the same limits: a size past any real file, nesting past any real content.
// Reading, copying and printing JSON all recurse, so a deeply nested file is refused before any of
// that runs.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace engine::jsonfile {

// The largest level is under 100 KB. A file of megabytes is broken (a list repeated tens of
// thousands of times), and every copy a placement makes of it would stall the frame.
constexpr std::uintmax_t MaxBytes = 2 * 1024 * 1024;

// The parsed file. Throws ContentError naming the file for one that cannot be opened, is larger
// than MaxBytes, is not JSON or nests deeper than nesting::MaxFileDepth.
nlohmann::json read(const std::string& file);

}  // namespace engine::jsonfile
