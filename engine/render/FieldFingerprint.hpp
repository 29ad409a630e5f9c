#pragma once
// Adds every field value of a component to a fingerprint, through the same declaration the scene
// reader uses: what a UI graphic shows changes only when one of its fields (or its placement)
// does. References to objects and components are left out: they say where to look, not what is
// drawn.
#include "core/Fields.hpp"
#include "render/Fingerprint.hpp"

namespace engine {

class FieldFingerprint : public FieldVisitor {
  public:
    explicit FieldFingerprint(Fingerprint& out) : out_(out) {}

    void visit(const char*, bool& v) override { out_.add(v); }
    void visit(const char*, int& v) override { out_.add(v); }
    void visit(const char*, float& v) override { out_.add(v); }
    void visit(const char*, std::string& v) override { out_.add(v); }
    void visit(const char*, Vec2& v) override { out_.add(v); }
    void visit(const char*, Vec3& v) override { out_.add(v); }
    void visit(const char*, Color& v) override { out_.add(v); }
    void visit(const char*, std::vector<float>& v) override { list(v); }
    void visit(const char*, std::vector<int>& v) override { list(v); }
    void visit(const char*, std::vector<std::string>& v) override {
        for (auto& s : v) out_.add(s);
        out_.add(v.size());
    }
    void visit(const char*, std::vector<Vec2>& v) override { list(v); }
    void visit(const char*, TemplateRef& v) override { out_.add(v.name); }
    void visit(const char*, std::vector<TemplateRef>& v) override {
        for (auto& t : v) out_.add(t.name);
        out_.add(v.size());
    }
    void visit(const char*, ObjectRef&) override {}
    void visit(const char*, std::vector<ObjectRef>&) override {}
    void visitComponent(const char*, ComponentSlot, Component*) override {}
    void visitComponentList(const char*, std::function<void()>, ComponentSlot,
                            std::vector<Component*>) override {}
    bool beginGroup(const char*) override { return true; }
    void endGroup() override {}

  private:
    template <class T>
    void list(const std::vector<T>& v) {
        if (!v.empty()) out_.bytes(v.data(), v.size() * sizeof(T));
        out_.add(v.size());
    }
    Fingerprint& out_;
};

}  // namespace engine
