#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// Bad content: the message names the file, the object path and the field.
class ContentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
