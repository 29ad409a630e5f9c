#pragma once
// Base of everything drawn in the world. Drawing order: sorting layer (back to front, see
// SortingLayers), then order in layer, then render queue, then z (larger z is further away and
// drawn first), then hierarchy order.
// Scene fields: "sortingLayer" (= "Default"), "orderInLayer" (= 0), "renderQueue" (= 3000).
#include <cstdint>
#include <string>
#include <utility>

#include "core/Component.hpp"

namespace engine {

struct RenderContext;
struct DrawKey;

// A sorting key of a renderer. Setting it to a new value is counted, so the drawing order looks
// at the keys again only after one changed instead of comparing every renderer's every frame.
template <class T>
class SortKey {
  public:
    SortKey(T value) : value_(std::move(value)) {}
    SortKey& operator=(T value) {
        if (!(value == value_)) {
            value_ = std::move(value);
            ++changes_;
        }
        return *this;
    }
    operator const T&() const { return value_; }
    const T& get() const { return value_; }
    template <class U>
    friend bool operator==(const SortKey& a, const U& b) {
        return a.value_ == b;
    }
    // How many times any renderer's key has changed so far.
    static std::uint64_t changes() { return changes_; }

  private:
    T value_;
    static inline std::uint64_t changes_ = 0;
};

class Renderer : public Component {
  public:
    void fields(FieldVisitor& v) override;
    virtual void draw(RenderContext& ctx) = 0;
    // Adds what draw() would show and where to `key`, so a cached drawing of it can be reused
    // (see BackdropCache); by default a renderer cannot tell, and is drawn every frame.
    virtual void describe(RenderContext& ctx, DrawKey& key);

    SortKey<std::string> sortingLayer{"Default"};
    SortKey<int> orderInLayer{0};
    SortKey<int> renderQueue{3000};

    // How many times any renderer's sorting keys have changed so far.
    static std::uint64_t sortKeyChanges() {
        return SortKey<std::string>::changes() + SortKey<int>::changes();
    }
};

}  // namespace engine
