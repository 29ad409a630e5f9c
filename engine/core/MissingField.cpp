/*
 * Builds one line from the component's type, object path and field, and passes it to log() instead
 * of throwing.
 */
#include "core/MissingField.hpp"

#include <string>

#include "core/Component.hpp"
#include "core/Log.hpp"
#include "core/SceneObject.hpp"

namespace engine {

void logMissingField(const Component& component, const char* field, const char* consequence) {
    log(std::string(component.typeName()) + " on " + component.object().path() + ": '" + field +
        "' is not set; " + consequence);
}

}  // namespace engine
