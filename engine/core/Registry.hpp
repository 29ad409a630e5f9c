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

    // How many components of a type one file (with the templates it places) may build; a type
    // whose every copy costs the whole world something (a rigid body in Box2D's contact search)
    // sets one. 0: only the loader's general limits.
    void limitPerBuild(const std::string& typeName, std::size_t most) { limits_[typeName] = most; }
    std::size_t mostPerBuild(const std::string& typeName) const {
        auto it = limits_.find(typeName);
        return it == limits_.end() ? 0 : it->second;
    }

  private:
    std::map<std::string, Factory> factories_;
    std::map<std::string, std::size_t> limits_;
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
