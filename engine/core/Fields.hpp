#pragma once
// Fields of a component are declared once with a visitor, `fields(v) { v("xMargin", xMargin); }`,
// and the same declaration serves the scene-file reader and the debug printer.
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "core/Math.hpp"
#include "core/Ref.hpp"

namespace engine {

class SceneObject;
class Component;

// A template named by content path, e.g. "vehicles/Jeep"; created with Scene::instantiate.
struct TemplateRef {
    std::string name;
    bool empty() const { return name.empty(); }
};

// How a reader fills a reference to a component of a given type.
struct ComponentSlot {
    const char* typeName;                    // expected C++ type, for messages
    std::function<bool(Component*)> assign;  // false when the component is of another type
};

class FieldVisitor {
  public:
    virtual ~FieldVisitor() = default;

    virtual void visit(const char* name, bool& v) = 0;
    virtual void visit(const char* name, int& v) = 0;
    virtual void visit(const char* name, float& v) = 0;
    virtual void visit(const char* name, std::string& v) = 0;
    virtual void visit(const char* name, Vec2& v) = 0;
    virtual void visit(const char* name, Vec3& v) = 0;
    virtual void visit(const char* name, Color& v) = 0;
    virtual void visit(const char* name, std::vector<float>& v) = 0;
    virtual void visit(const char* name, std::vector<int>& v) = 0;
    virtual void visit(const char* name, std::vector<std::string>& v) = 0;
    virtual void visit(const char* name, std::vector<Vec2>& v) = 0;
    virtual void visit(const char* name, TemplateRef& v) = 0;
    virtual void visit(const char* name, std::vector<TemplateRef>& v) = 0;
    virtual void visit(const char* name, ObjectRef& v) = 0;
    virtual void visit(const char* name, std::vector<ObjectRef>& v) = 0;
    virtual void visitComponent(const char* name, ComponentSlot slot, Component* current) = 0;
    // A list of component references: `reset` empties it, each element is appended with `slot`.
    virtual void visitComponentList(const char* name, std::function<void()> reset,
                                    ComponentSlot slot, std::vector<Component*> current) = 0;
    // Nested settings structs (suspension, motor) are groups with their own fields.
    virtual bool beginGroup(const char* name) = 0;
    virtual void endGroup() = 0;

    template <class T>
    void operator()(const char* name, T& value) {
        // Scene references are handles: a field outlives the frame that filled it.
        static_assert(!std::is_pointer_v<T>, "hold scene objects and components by Ref");
        if constexpr (std::is_same_v<T, ObjectRef> || std::is_same_v<T, std::vector<ObjectRef>>) {
            visit(name, value);
        } else if constexpr (IsComponentRef<T>::value) {
            using C = typename IsComponentRef<T>::type;
            visitComponent(name, slotFor<C>([&value](C* c) { value = c; }), value.get());
        } else if constexpr (IsComponentRefVector<T>::value) {
            using C = typename IsComponentRef<typename T::value_type>::type;
            std::vector<Component*> cur;
            for (auto& r : value) cur.push_back(r.get());
            visitComponentList(
                name, [&value] { value.clear(); },
                slotFor<C>([&value](C* c) { value.push_back(c); }), cur);
        } else if constexpr (std::is_enum_v<T>) {
            int i = static_cast<int>(value);
            visit(name, i);
            value = static_cast<T>(i);
        } else if constexpr (HasFields<T>::value) {
            if (beginGroup(name)) {
                value.fields(*this);
                endGroup();
            }
        } else {
            visit(name, value);
        }
    }

  private:
    template <class C, class Set>
    static ComponentSlot slotFor(Set set) {
        return {typeid(C).name(), [set](Component* c) {
                    if (c == nullptr) {
                        set(nullptr);
                        return true;
                    }
                    C* typed = dynamic_cast<C*>(c);
                    if (!typed) return false;
                    set(typed);
                    return true;
                }};
    }
    template <class T, class = void>
    struct HasFields : std::false_type {};
    template <class T>
    struct HasFields<
        T, std::void_t<decltype(std::declval<T&>().fields(std::declval<FieldVisitor&>()))>>
        : std::true_type {};
    template <class T>
    struct IsComponentRef : std::false_type {};
    template <class C>
    struct IsComponentRef<Ref<C>> : std::bool_constant<!std::is_same_v<C, SceneObject>> {
        using type = C;
    };
    template <class T>
    struct IsComponentRefVector : std::false_type {};
    template <class C>
    struct IsComponentRefVector<std::vector<Ref<C>>> : IsComponentRef<Ref<C>> {};
};

// Operations a behaviour offers by name: button actions, timers and debugging use the same list.
class Operations {
  public:
    virtual ~Operations() = default;
    virtual void operator()(const char* name, const std::function<void()>& run) = 0;
};

}  // namespace engine
