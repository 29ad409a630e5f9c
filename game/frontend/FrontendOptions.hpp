#pragma once
// Developer options of the front end, for tests, screenshots and tools:
// "--store KEY=VALUE" (repeatable) writes VALUE under KEY before the first scene loads - an int
// when VALUE is an integer, a float when it is a decimal number, otherwise a string;
// "--click NAMES" clicks the named buttons in order (engine/ui/ClickDriver.hpp); a headless run
// without --frames ends once they are done.
#include <string>
#include <variant>

namespace game {

struct StoreAssignment {
    std::string key;
    std::variant<int, float, std::string> value;
};

// False (with the reason in `error`) for a missing "=", an empty key or an integer outside the
// stored int's range.
bool parseStoreAssignment(const std::string& text, StoreAssignment& out, std::string& error);

// Declare the options to the application.
void addStoreOption();
void addClickOption();

}  // namespace game
