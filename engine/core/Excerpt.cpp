#include "core/Excerpt.hpp"

namespace engine {

std::string excerpt(const std::string& text, std::size_t length) {
    if (text.size() <= length) return text;
    std::size_t cut = length;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut) + "... (" + std::to_string(text.size()) + " characters)";
}

std::string excerpt(const nlohmann::json& value, std::size_t length) {
    // Strict dumping throws on bytes that are not UTF-8, and a message must never throw.
    return excerpt(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), length);
}

}  // namespace engine
