#pragma once
// Component types by the names scene files use. Engine modules and the game register their classes
// once at start-up (explicit calls, so a static library never drops one).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Component.hpp"

namespace engine {

class Registry {
  public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    static Registry& instance();

    void add(const std::string& typeName, Factory make);
    template <class T>
    void add() {
        add(T::TypeName, [] { return std::make_unique<T>(); });
    }
    bool has(const std::string& typeName) const { return factories_.count(typeName) > 0; }
    // nullptr for an unknown type.
    std::unique_ptr<Component> create(const std::string& typeName) const;
    std::vector<std::string> typeNames() const;

  private:
    std::map<std::string, Factory> factories_;
};

// Declares the registered name of a component class: `TT_COMPONENT(MotoPhysics)`.
#define TT_COMPONENT(Type)                         \
  public:                                          \
    static constexpr const char* TypeName = #Type; \
    const char* typeName() const override {        \
        return TypeName;                           \
    }                                              \
    unsigned frameHooks() const override {         \
        return ::engine::frameHooksOf<Type>();     \
    }

}  // namespace engine
