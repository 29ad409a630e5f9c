/*
 * Turns scene and template JSON into objects and components, and reports bad content as a
 * ContentError naming the file and object. buildScene and buildTemplate open a build on the scene,
 * let a Builder walk the entries, resolve the collected references once the objects exist, and end
 * the build so that creation hooks run. In the Builder, a template entry goes to placement(),
 * which patches a private copy of the template's JSON and passes it to plain(); that creates the
 * object, its components and then its children, recursively. One Build carries the created
 * objects, pending references and counts through the whole walk.
 */
#include "core/SceneLoader.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>

#include "core/Content.hpp"
#include "core/ContentError.hpp"
#include "core/Excerpt.hpp"
#include "core/JsonFieldReader.hpp"
#include "core/Layers.hpp"
#include "core/Nesting.hpp"
#include "core/Registry.hpp"
#include "core/Scene.hpp"

namespace engine {

using nlohmann::json;

namespace {

// A template that comes back inside itself is caught by name; this bounds long chains in which no
// name repeats.
constexpr int MaxTemplateDepth = 16;
// The largest level holds about a hundred objects; a file far past these is broken, and Box2D's
// broad phase and every per-frame list would choke on it long before it could be played.
constexpr std::size_t MaxObjectsPerBuild = 10000;
constexpr std::size_t MaxComponentsPerBuild = 20000;
// A vehicle's busiest part carries nine; thousands on one object (each a script that may spawn a
// vehicle) stall the first frame for minutes.
constexpr std::size_t MaxComponentsPerObject = 64;

// The state of one buildScene or buildTemplate call. Nested templates share it, so the limits
// count their objects and components too. created lists parents before their children, the order
// in which endBuild awakes them.
struct Build {
    Scene& scene;
    std::vector<SceneObject*> created;
    std::vector<PendingRef> pending;
    std::size_t components = 0;
    std::map<std::string, std::size_t> ofType;  // for the types the registry limits
};

// Where a reference written in some file is resolved from: the root of the template it was
// written in, or the scene (nullptr).
struct Scope {
    SceneObject* root;
    // Used for messages only; it grows by " > templates/<name>.json" with each nested template.
    std::string file;
};

std::string joinRef(const std::string& prefix, const std::string& path) {
    // An empty path or "." means the object the prefix leads to. A path from the scene root stays
    // as it is; with prefix "../../", "Door" becomes "../../Door".
    if (path.empty() || path == ".") return prefix.empty() ? "." : prefix;
    if (path.front() == '/') return path;
    return prefix + path;
}

// References in overrides were written in the outer file: make them resolvable from the inner
// template's root. `prefix` is "/" for a scene file, or one "../" per level the placement sits
// below the outer template's root.
void rewriteRefs(json& value, const std::string& prefix) {
    if (value.is_object()) {
        auto it = value.find("ref");
        if (it != value.end() && it->is_string()) {
            // With prefix "/", "Canvas/Tick" becomes "/Canvas/Tick", an empty path becomes "/",
            // and a path that already starts with a slash is kept.
            std::string p = it->get<std::string>();
            *it =
                prefix == "/" ? (p.empty() || p.front() != '/' ? "/" + p : p) : joinRef(prefix, p);
        }
        // The other members are still searched, since a reference may sit at any depth inside
        // lists and objects.
        for (auto& [k, v] : value.items())
            if (k != "ref") rewriteRefs(v, prefix);
    } else if (value.is_array()) {
        for (auto& v : value) rewriteRefs(v, prefix);
    }
}

std::string describe(const std::string& file, const std::string& path) {
    // component() looks for this text at the start of a message to tell whether the place is
    // already named.
    return file + ": object '" + excerpt(path, 200) + "'";
}

json* findEntryComponent(json& entry, const std::string& type) {
    auto list = entry.find("components");
    if (list == entry.end() || !list->is_array()) return nullptr;
    // The first match wins: with two components of one type on an object, an override reaches only
    // the first.
    for (auto& c : *list)
        if (c.is_object() && c.contains("type") && c["type"] == type) return &c;
    return nullptr;
}

// The entry a child name in an override path walks into, or nullptr.
json* findEntryChild(json& entry, const std::string& name) {
    auto list = entry.find("children");
    if (list == entry.end() || !list->is_array()) return nullptr;
    for (auto& c : *list)
        if (c.is_object() && c.contains("name") && c["name"] == name) return &c;
    return nullptr;
}

// The overrides of a nested template placement, which overrides aimed into it join.
json& nestedOverrides(json& placement, const std::string& file, const std::string& where) {
    // Indexing adds a null member when there is none, which the next line turns into an empty
    // object. The reference points into the placement, so what callers write through it stays
    // there.
    json& overrides = placement["overrides"];
    if (overrides.is_null()) overrides = json::object();
    if (!overrides.is_object())
        throw ContentError(describe(file, where) + ": \"overrides\" must be an object");
    return overrides;
}

void applyPatch(json& entry, const json& patch, const std::string& file, const std::string& where) {
    if (!patch.is_object())
        throw ContentError(describe(file, where) + ": override must be an object");
    static const std::set<std::string> plain = {"name",     "tag",      "layer", "active",
                                                "position", "rotation", "scale"};
    // The key decides what happens: a plain field is replaced, a name ending in "+" appends to its
    // list, "overrides" is merged path by path, and any other key names a component.
    for (auto& [key, value] : patch.items()) {
        if (plain.count(key)) {
            // Stored unchecked; readObjectFields checks type and range when the object is built.
            entry[key] = value;
        } else if (key == "components+" || key == "children+") {
            std::string target = key == "components+" ? "components" : "children";
            if (!value.is_array())
                throw ContentError(describe(file, where) + ": \"" + key + "\" must be a list");
            json& list = entry[target];
            if (list.is_null()) list = json::array();
            if (!list.is_array())
                throw ContentError(describe(file, where) + ": \"" + target + "\" must be a list");
            for (auto& v : value) list.push_back(v);
        } else if (key == "overrides") {
            if (!value.is_object())
                throw ContentError(describe(file, where) + ": \"overrides\" must be an object");
            json& overrides = nestedOverrides(entry, file, where);
            // Replaces an earlier override of the same path whole, unlike the field-by-field merge
            // in applyOverride.
            for (auto& [p, v] : value.items()) overrides[p] = v;
        } else if (entry.contains("template")) {
            // A component override aimed at a nested template's root.
            json& root = nestedOverrides(entry, file, where)[""];
            if (!root.is_null() && !root.is_object())
                throw ContentError(describe(file, where) + ": override must be an object");
            // The empty path stands for the nested template's root. A missing override is null
            // here, and assigning a key turns it into an object.
            root[key] = value;
        } else {
            if (!value.is_object())
                throw ContentError(describe(file, where) + ": override of component '" +
                                   excerpt(key) + "' must be an object of fields");
            json* comp = findEntryComponent(entry, key);
            if (!comp)
                throw ContentError(describe(file, where) + ": override names component '" +
                                   excerpt(key) + "' that the object does not have");
            // Only the named fields change: a component with speed 2 and size 1, patched with
            // speed 5, keeps size 1.
            for (auto& [f, v] : value.items()) (*comp)[f] = v;
        }
    }
}

// Finds the entry at `path` below `root`, walking plain children; a path that runs into a nested
// template placement becomes an override of that placement.
void applyOverride(json& root, const std::string& path, const json& patch,
                   const std::string& file) {
    std::vector<std::string> parts;
    // Empty segments are dropped, so "/A//B/" gives A and B, and an empty path gives no parts and
    // means the root itself.
    for (std::size_t start = 0; start <= path.size();) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        if (slash > start) parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    json* entry = &root;
    std::string walked;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // The children of a nested template are not in this JSON yet, so the rest of the path is
        // handed on. For "Body/Wheel/Rim" with Body a placement, the patch is stored in Body's
        // overrides under "Wheel/Rim".
        if (entry->contains("template")) {
            std::string rest;
            for (std::size_t j = i; j < parts.size(); ++j) rest += (j > i ? "/" : "") + parts[j];
            // Merging keeps what the placement already overrides there and lets the outer patch
            // win where both set a field; a null in the patch removes the field.
            nestedOverrides(*entry, file, walked.empty() ? "<root>" : walked)[rest].merge_patch(
                patch);
            return;
        }
        json* next = findEntryChild(*entry, parts[i]);
        walked += (walked.empty() ? "" : "/") + parts[i];
        if (!next)
            throw ContentError(file + ": override path '" + excerpt(path) + "': no child '" +
                               excerpt(walked) + "'");
        entry = next;
    }
    // The path may end on a placement; applyPatch then sends component fields on to the nested
    // template's root.
    applyPatch(*entry, patch, file, path.empty() ? "<root>" : path);
}

// Transforms far beyond any level (or past a float, arriving as infinity) would spread through
// every child, body and draw; none of the game's content comes near a million units or degrees.
constexpr double LargestCoordinate = 1e6;

float readCoordinate(const json& v, const std::string& what) {
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused as well.
    if (!v.is_number() || !(std::abs(v.get<double>()) <= LargestCoordinate))
        throw ContentError(what + ": expected numbers within +-1e6, got " + excerpt(v));
    return v.get<float>();
}

Vec3 readVec3(const json& v, const std::string& what) {
    if (!v.is_array() || (v.size() != 2 && v.size() != 3))
        throw ContentError(what + ": expected [x, y] or [x, y, z]");
    // Two numbers leave z at 0: [3, 4] reads as (3, 4, 0).
    return {readCoordinate(v[0], what), readCoordinate(v[1], what),
            v.size() == 3 ? readCoordinate(v[2], what) : 0.0f};
}

Quat readRotation(const json& v, const std::string& what) {
    // A single number is a turn about z, the usual case in 2D; a list gives the angles about x, y
    // and z.
    if (v.is_number()) return Quat::fromZ(readCoordinate(v, what));
    Vec3 e = readVec3(v, what);
    return Quat::fromEuler(e.x, e.y, e.z);
}

// One Builder serves one build. expanding_ is a stack that placement() pushes and pops, and it
// starts as a copy, so the scene's own template chain is not touched while building.
class Builder {
  public:
    // `outer`: templates whose copies are being created further up (a script placing one).
    Builder(Build& b, std::vector<std::string> outer) : b_(b), expanding_(std::move(outer)) {}

    SceneObject* object(const json& entry, SceneObject* parent, const Scope& scope,
                        int depthInScope, int templateDepth) {
        // depthInScope is how many levels the entry sits below its template's root. Only
        // placement() uses it, to aim references back out.
        if (!entry.is_object()) throw ContentError(scope.file + ": object entry must be an object");
        if (entry.contains("template"))
            return placement(entry, parent, scope, depthInScope, templateDepth);
        return plain(entry, parent, scope, templateDepth);
    }

    SceneObject* placement(const json& entry, SceneObject* parent, const Scope& scope,
                           int depthInScope, int templateDepth) {
        std::string name =
            entry["template"].is_string() ? entry["template"].get<std::string>() : "";
        std::string where = scope.file + ": template placement '" + excerpt(name) + "'";
        // Checked before the template is read, against the whole chain, so an indirect cycle (A
        // places B, B places A) is caught as well as a direct one.
        if (std::find(expanding_.begin(), expanding_.end(), name) != expanding_.end())
            throw ContentError(where + ": the template places itself (" + cycle(name) + ")");
        if (templateDepth >= MaxTemplateDepth)
            throw ContentError(where + ": templates nested more than " +
                               std::to_string(MaxTemplateDepth) + " deep");
        Content* content = b_.scene.content();
        if (!content) throw ContentError(where + ": no content folder");
        json copy;
        try {
            // The patches below change only this local copy, so they do not reach other placements
            // of the template.
            copy = content->templateJson(name);
        } catch (const ContentError& e) {
            throw ContentError(where + ": " + e.what());
        }
        if (!copy.is_object())
            throw ContentError(where + ": the template file must hold one object entry");
        if (copy.contains("template"))
            throw ContentError(where +
                               ": the template's root is itself a template placement; place that "
                               "template as a child instead");
        std::string innerFile = scope.file + " > templates/" + name + ".json";
        std::string prefix = scope.root ? "" : "/";
        // One "../" per level: on a placement directly below the outer root, "Wheel" becomes
        // "../Wheel", which climbs from the inner root to the outer one and goes down from there.
        if (scope.root)
            for (int i = 0; i < depthInScope; ++i) prefix += "../";
        // The placement's own fields go in before the overrides, so an override with an empty path
        // wins over them.
        for (const char* key : {"name", "tag", "layer", "active", "position", "rotation", "scale"})
            if (entry.contains(key)) copy[key] = entry[key];
        if (entry.contains("overrides")) {
            if (!entry["overrides"].is_object())
                throw ContentError(where + ": \"overrides\" must be an object");
            for (auto& [path, patch] : entry["overrides"].items()) {
                json p = patch;
                // A patch that is passed on into a deeper placement is rewritten again when that
                // one is built, so its references gain the steps of each level.
                rewriteRefs(p, prefix);
                applyOverride(copy, path, p, scope.file);
            }
        }
        // The root is unknown until plain() creates it and fills it into its own copy of the
        // scope.
        Scope inner{nullptr, innerFile};
        expanding_.push_back(name);
        SceneObject* root = plain(copy, parent, inner, templateDepth + 1, /*isTemplateRoot=*/true);
        // Not reached when plain() throws, which does no harm: the error ends the build and the
        // Builder with it.
        expanding_.pop_back();
        return root;
    }

    SceneObject* plain(const json& entry, SceneObject* parent, Scope scope, int templateDepth,
                       bool isTemplateRoot = false) {
        if (entry.contains("name") && !entry["name"].is_string())
            throw ContentError(describe(scope.file, parent ? parent->path() + "/?" : "?") +
                               ": field 'name': expected a string, got " + excerpt(entry["name"]));
        std::string name = entry.value("name", std::string("Object"));
        // Tested before creating, so the object over the limit is not made.
        if (b_.created.size() >= MaxObjectsPerBuild)
            throw ContentError(describe(scope.file, parent ? parent->path() + "/" + name : name) +
                               ": more than " + std::to_string(MaxObjectsPerBuild) +
                               " objects in one file");
        SceneObject* o = b_.scene.createObject(name, parent);
        // Recorded at once, before anything below can throw, so that discard finds the object when
        // a template build fails.
        b_.created.push_back(o);
        // From here on, references in this template's components and children resolve from this
        // object and not from the scene.
        if (isTemplateRoot) scope.root = o;
        std::string where = describe(scope.file, o->path());
        readObjectFields(*o, entry, where);
        if (entry.contains("components")) {
            if (!entry["components"].is_array())
                throw ContentError(where + ": \"components\" must be a list");
            if (entry["components"].size() > MaxComponentsPerObject)
                throw ContentError(where + ": more than " + std::to_string(MaxComponentsPerObject) +
                                   " components on one object");
            // The scene is in a build, so these components are added without waking; their hooks
            // wait for endBuild.
            for (auto& c : entry["components"]) component(*o, c, scope, where);
        }
        if (entry.contains("children")) {
            if (!entry["children"].is_array())
                throw ContentError(where + ": \"children\" must be a list");
            checkChildDepth(*o, entry["children"], scope.file);
            // A direct child of the template root gets depth 1. In a scene file the depth is not
            // needed, as references there are rewritten from the scene root.
            int depth = scope.root ? depthOf(o, scope.root) + 1 : 0;
            for (auto& c : entry["children"]) object(c, o, scope, depth, templateDepth);
        }
        // The type was checked in readObjectFields. Nothing has awoken yet, so no onDisable is
        // sent, and endBuild passes over this object and those below it.
        if (entry.contains("active") && !entry["active"].get<bool>()) o->setActive(false);
        return o;
    }

  private:
    // "A > B > A" for a template that comes back inside its own copy.
    std::string cycle(const std::string& again) const {
        // Starts at the first use of the name, leaving out what led up to it: with A, B, C open
        // and B again, the text is "B > C > B". The caller has already found the name in the list.
        auto first = std::find(expanding_.begin(), expanding_.end(), again);
        std::string chain;
        for (auto it = first; it != expanding_.end(); ++it) chain += *it + " > ";
        return chain + again;
    }

    static void checkChildDepth(const SceneObject& o, const json& children,
                                const std::string& file) {
        int depth = 0;
        // Counts the object and all its ancestors up to the scene's root, across template borders,
        // so nested templates cannot add up past the limit.
        for (const SceneObject* p = &o; p; p = p->parent()) ++depth;
        if (children.empty() || depth < nesting::MaxChildDepth) return;
        std::vector<std::string> names;
        // Inserting at the front turns the upward walk into a path that reads from the root down.
        for (const SceneObject* p = &o; p; p = p->parent()) names.insert(names.begin(), p->name);
        throw ContentError(describe(file, nesting::shortPath(names)) +
                           ": field 'children': objects nested more than " +
                           std::to_string(nesting::MaxChildDepth) + " deep");
    }

    static int depthOf(SceneObject* o, SceneObject* root) {
        // The root itself counts 0, its direct child 1.
        int d = 0;
        for (SceneObject* p = o; p && p != root; p = p->parent()) ++d;
        return d;
    }

    void readObjectFields(SceneObject& o, const json& entry, const std::string& where) {
        static const std::set<std::string> known = {
            "name",  "tag",        "layer",    "active",    "position", "rotation",
            "scale", "components", "children", "overrides", "template", "comment"};
        // Unknown names are refused so that a misspelt field is reported instead of silently
        // having no effect. "comment" is accepted and not read.
        for (auto& [key, v] : entry.items())
            if (!known.count(key))
                throw ContentError(where + ": unknown field '" + excerpt(key) + "'");
        try {
            if (entry.contains("tag")) {
                if (!entry["tag"].is_string())
                    throw ContentError(where + ": field 'tag': expected a string, got " +
                                       excerpt(entry["tag"]));
                o.tag = entry["tag"].get<std::string>();
            }
            if (entry.contains("layer")) {
                const json& l = entry["layer"];
                if (!l.is_string() && !l.is_number_integer())
                    throw ContentError(where +
                                       ": field 'layer': expected a layer name or index, got " +
                                       excerpt(l));
                // Kept in 64 bits until the range check: 4294967301 narrowed to 32 bits first
                // would pass as layer 5.
                std::int64_t layer =
                    l.is_string() ? Layers::index(l.get<std::string>()) : l.get<std::int64_t>();
                if (layer < 0 || layer > 31)
                    throw ContentError(where + ": field 'layer': unknown layer " + excerpt(l));
                o.layer = int(layer);
            }
            if (entry.contains("position"))
                o.setLocalPosition(readVec3(entry["position"], where + ": field 'position'"));
            if (entry.contains("rotation"))
                o.setLocalRotation(readRotation(entry["rotation"], where + ": field 'rotation'"));
            if (entry.contains("scale"))
                o.setLocalScale(readVec3(entry["scale"], where + ": field 'scale'"));
            // Only the type is checked here; plain() applies the value after the children are
            // built.
            if (entry.contains("active") && !entry["active"].is_boolean())
                throw ContentError(where + ": field 'active': expected true or false");
        } catch (const json::exception& e) {
            throw ContentError(where + ": " + e.what());
        }
    }

    void component(SceneObject& o, const json& c, const Scope& scope, const std::string& where) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            throw ContentError(where + ": component entry needs a \"type\"");
        std::string type = c["type"].get<std::string>();
        // Counted across the whole build, nested templates included, and before the component is
        // made.
        if (++b_.components > MaxComponentsPerBuild)
            throw ContentError(where + ": component '" + excerpt(type) + "': more than " +
                               std::to_string(MaxComponentsPerBuild) + " components in one file");
        auto comp = Registry::instance().create(type);
        if (!comp) throw ContentError(where + ": unknown component type '" + excerpt(type) + "'");
        countType(type, where);
        // References are resolved from scope.root, or from the scene when it is null. Those that
        // have to wait go to the build's pending list, as their targets may not exist yet.
        JsonFieldReader reader(c, where, type, scope.root, b_.scene, b_.pending);
        try {
            comp->fields(reader);
        } catch (const ContentError& e) {
            // A component that checks its own values knows the field, not the file or object.
            std::string message = e.what();
            // The message already begins with this file and object, so it passes on unchanged.
            if (message.rfind(where, 0) == 0) throw;
            throw ContentError(where + ": " + message);
        }
        reader.finish();
        // Done before the component joins the object, so that it does not get an onEnable when the
        // build ends.
        if (c.contains("enabled") && c["enabled"].is_boolean() && !c["enabled"].get<bool>())
            comp->setEnabled(false);
        o.addComponent(std::move(comp));
    }

    void countType(const std::string& type, const std::string& where) {
        std::size_t most = Registry::instance().mostPerBuild(type);
        // A limit of 0 means none, and such types are not even counted. With a limit of 3, the
        // fourth one raises the count to 4 and is refused.
        if (most > 0 && ++b_.ofType[type] > most)
            throw ContentError(where + ": component '" + type + "': more than " +
                               std::to_string(most) + " in one file with its templates");
    }

    Build& b_;
    std::vector<std::string> expanding_;  // templates being built, outermost first
};

void resolveAll(Build& b) {
    // Run after the whole walk, so that a reference may point at an object that comes later in the
    // file.
    for (auto& p : b.pending) p.resolve();
}

}  // namespace

void SceneLoader::buildScene(Scene& scene, const json& doc, const std::string& file) {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
        throw ContentError(file + ": expected {\"objects\": [...]}");
    Build b{scene, {}, {}, 0, {}};
    Builder builder(b, {});
    scene.beginBuild();
    try {
        for (auto& entry : doc["objects"])
            builder.object(entry, nullptr, Scope{nullptr, file}, 0, 0);
        resolveAll(b);
    } catch (const json::exception& e) {
        // A JSON type mismatch the checks above missed still refuses the file, never the game.
        scene.endBuild({});
        throw ContentError(file + ": " + e.what());
    } catch (...) {
        // Balances beginBuild, or the scene would hold back creation hooks for good. The empty
        // list keeps the objects made so far from waking.
        scene.endBuild({});
        throw;
    }
    scene.endBuild(b.created);
}

SceneObject* SceneLoader::buildTemplate(Scene& scene, const std::string& templateName,
                                        Vec3 position, Quat rotation, SceneObject* parent) {
    Build b{scene, {}, {}, 0, {}};
    std::vector<std::string>& chain = scene.templateChain_;
    Builder builder(b, chain);
    // The name is wrapped in a placement entry, so a template placed by code goes through the same
    // checks as one placed in a file.
    json placement = {{"template", templateName}};
    scene.beginBuild();
    SceneObject* root = nullptr;
    try {
        // The depth starts at the number of templates still being created further up, so scripts
        // placing templates in turn run into the same limit as nested files.
        root = builder.placement(placement, parent, Scope{nullptr, "<code>"}, 0,
                                 static_cast<int>(chain.size()));
        resolveAll(b);
    } catch (...) {
        scene.endBuild({});
        // Takes back everything this build created, while components that were there before stay.
        scene.discard(b.created);
        try {
            // Rethrown to sort by type: a JSON error becomes a ContentError naming the template,
            // and other errors go on as they are.
            throw;
        } catch (const json::exception& e) {
            throw ContentError("templates/" + templateName + ".json: " + e.what());
        }
    }
    // Name, position and rotation are set before endBuild, so awake() already sees the final ones;
    // they replace what the template's root had.
    root->name += "(Clone)";
    root->setPosition(position);
    root->setRotation(rotation);
    // The creation hooks may place templates in turn; they see this one as being built.
    chain.push_back(templateName);
    struct PopChain {
        std::vector<std::string>& chain;
        // A destructor, so the name comes off the chain even when a creation hook throws. Builds
        // started by those hooks pop their own names first, so the last entry is this one.
        ~PopChain() { chain.pop_back(); }
    } pop{chain};
    scene.endBuild(b.created);
    return root;
}

}  // namespace engine
