#pragma once
// A value quoted in a log line or an error message is cut to a short excerpt: a broken file can
// hold a name or a list of megabytes, and one such line would bury the rest of the log.
#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

constexpr std::size_t ExcerptLength = 80;

// `text` itself when short; else its first characters (never half a UTF-8 character), "..." and
// how long it was.
std::string excerpt(const std::string& text, std::size_t length = ExcerptLength);
// The value as JSON text (bytes that are not UTF-8 shown as replacement characters), cut so.
std::string excerpt(const nlohmann::json& value, std::size_t length = ExcerptLength);

}  // namespace engine
