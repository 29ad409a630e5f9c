#pragma once
// Reads a component's declared fields from its scene-file entry. References are collected and
// resolved once every object of the file exists, so they may point forwards.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Fields.hpp"

namespace engine {

class Scene;

struct PendingRef {
    std::function<void()> resolve;  // throws ContentError naming file, object and field
};

class JsonFieldReader : public FieldVisitor {
  public:
    // `where` is "file: object 'path'"; refs resolve from `scopeRoot` (nullptr: the scene root).
    JsonFieldReader(const nlohmann::json& entry, std::string where, std::string type,
                    SceneObject* scopeRoot, Scene& scene, std::vector<PendingRef>& pending);
    // Throws for keys of the entry that no field declared.
    void finish();

    void visit(const char* name, bool& v) override;
    void visit(const char* name, int& v) override;
    void visit(const char* name, float& v) override;
    void visit(const char* name, std::string& v) override;
    void visit(const char* name, Vec2& v) override;
    void visit(const char* name, Vec3& v) override;
    void visit(const char* name, Color& v) override;
    void visit(const char* name, std::vector<float>& v) override;
    void visit(const char* name, std::vector<int>& v) override;
    void visit(const char* name, std::vector<std::string>& v) override;
    void visit(const char* name, std::vector<Vec2>& v) override;
    void visit(const char* name, TemplateRef& v) override;
    void visit(const char* name, std::vector<TemplateRef>& v) override;
    void visit(const char* name, ObjectRef& v) override;
    void visit(const char* name, std::vector<ObjectRef>& v) override;
    void visitComponent(const char* name, ComponentSlot slot, Component* current) override;
    void visitComponentList(const char* name, std::function<void()> reset, ComponentSlot slot,
                            std::vector<Component*> current) override;
    bool beginGroup(const char* name) override;
    void endGroup() override;

  private:
    struct Level {
        const nlohmann::json* obj;
        std::set<std::string> used;
        std::string prefix;
    };
    const nlohmann::json* take(const char* name);
    [[noreturn]] void fail(const char* name, const std::string& what) const;
    std::string fieldName(const char* name) const;
    template <class T, class Read>
    void readScalar(const char* name, T& out, Read read, const char* expected);
    void checkUnused(const Level& level) const;
    // Pending lookup of the object a {"ref": ...} names; the setter receives it.
    void deferRef(const char* name, const nlohmann::json& ref,
                  std::function<void(SceneObject*, const nlohmann::json&)> set);
    TemplateRef readTemplate(const char* name, const nlohmann::json& v) const;

    std::vector<Level> levels_;
    std::string where_;
    std::string type_;
    SceneObject* scopeRoot_;
    Scene& scene_;
    std::vector<PendingRef>& pending_;
};

}  // namespace engine
