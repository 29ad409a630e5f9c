/*
 * Maps type names to factories, so that create can build a new component from a name alone.
 */
#include "core/Registry.hpp"

namespace engine {

Registry& Registry::instance() {
    static Registry registry;
    return registry;
}

void Registry::add(const std::string& typeName, Factory make) {
    // Adding a name again replaces its factory.
    factories_[typeName] = std::move(make);
}

std::unique_ptr<Component> Registry::create(const std::string& typeName) const {
    auto it = factories_.find(typeName);
    return it == factories_.end() ? nullptr : it->second();
}

std::vector<std::string> Registry::typeNames() const {
    std::vector<std::string> out;
    // The map is ordered, so the names come out sorted.
    for (auto& [name, make] : factories_) out.push_back(name);
    return out;
}

}  // namespace engine
