#pragma once
// Sections of the --report line: each module or game subsystem adds a named section once.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

struct Report {
    using Section = std::function<nlohmann::json()>;
    static void add(const std::string& key, Section section);
    static nlohmann::json build();
};

}  // namespace engine
