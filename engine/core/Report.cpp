/*
 * Collects named callbacks and runs them to fill one JSON object.
 */
#include "core/Report.hpp"

#include <map>

namespace engine {

namespace {
std::map<std::string, Report::Section>& sections() {
    static std::map<std::string, Report::Section> s;
    return s;
}
}  // namespace

void Report::add(const std::string& key, Section section) {
    // A repeated key replaces the earlier section.
    sections()[key] = std::move(section);
}

nlohmann::json Report::build() {
    nlohmann::json out = nlohmann::json::object();
    // Sections run anew on each build, in key order.
    for (auto& [key, section] : sections()) out[key] = section();
    return out;
}

}  // namespace engine
