#pragma once
// A content error found at run time: a component whose reference the scene left empty. One log
// line names the object's path, the component and the field, and what the game does without it,
// so a template that drives nothing says why.
namespace engine {

class Component;

// "MotoPhysics on Jeep/Body: 'Backwheel' is not set; <consequence>".
void logMissingField(const Component& component, const char* field, const char* consequence);

}  // namespace engine
