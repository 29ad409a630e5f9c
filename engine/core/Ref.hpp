#pragma once
// A handle to a scene object or component that reads as null once its target is freed. Scripts
// keep these, never raw pointers, for anything they hold past the frame that found it; a pointer
// used only within one call stays raw.
//
//     engine::Ref<engine::RigidBody> rb;       // a field or a cached lookup
//     rb = object().get<engine::RigidBody>();
//     if (rb) rb->addForce(f);                 // false once the body is freed
#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

class SceneObject;

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target) {
        if (target) alive_ = target->liveness();
    }
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other)
        : Ref(other.get()) {}

    T* get() const { return alive_ && *alive_ ? target_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { *this = Ref(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

  private:
    T* target_ = nullptr;
    std::shared_ptr<const bool> alive_;
};

using ObjectRef = Ref<SceneObject>;

}  // namespace engine
