#include "core/JsonFile.hpp"

#include <filesystem>
#include <fstream>

#include "core/ContentError.hpp"
#include "core/Excerpt.hpp"
#include "core/Nesting.hpp"

namespace engine::jsonfile {

nlohmann::json read(const std::string& file) {
    // A name taken from a broken file can be of any length.
    const std::string shown = excerpt(file, 300);
    std::ifstream in(file);
    if (!in) throw ContentError(shown + ": cannot open file");
    std::error_code ec;
    if (std::uintmax_t size = std::filesystem::file_size(file, ec); !ec && size > MaxBytes)
        throw ContentError(shown + ": " + std::to_string(size) + " bytes; files are at most " +
                           std::to_string(MaxBytes) + " bytes");
    try {
        nlohmann::json doc = nlohmann::json::parse(in);
        nesting::checkFile(doc, file);
        return doc;
    } catch (const nlohmann::json::exception& e) {
        // Not only syntax: a number too large for a double (1e999) is an out_of_range error. The
        // parser's message quotes the token it stopped in, which can be the whole file.
        throw ContentError(shown + ": not valid JSON: " + excerpt(std::string(e.what()), 240));
    }
}

}  // namespace engine::jsonfile
