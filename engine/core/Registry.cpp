/*
 * Keeps one process-wide map from component type names to factories, built on first use; adding a
 * name again replaces its factory.
 */
#include "core/Registry.hpp"

namespace engine {

Registry& Registry::instance() {
    static Registry registry;
    return registry;
}

void Registry::add(const std::string& typeName, Factory make) {
    factories_[typeName] = std::move(make);
}

std::unique_ptr<Component> Registry::create(const std::string& typeName) const {
    auto it = factories_.find(typeName);
    return it == factories_.end() ? nullptr : it->second();
}

}  // namespace engine
