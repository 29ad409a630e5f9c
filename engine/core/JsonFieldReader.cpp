/*
 * Fills a component's fields from its JSON entry. A visit looks its key up through take, which
 * marks it as used; an absent key leaves the field as it was. Plain values and templates are
 * checked and written at once, while references go onto the caller's pending list and are written
 * when those callbacks run. beginGroup and endGroup push and pop a stack of levels, one for each
 * nested object being read. finish comes last and refuses leftover keys, and bad input throws
 * ContentError.
 */
#include "core/JsonFieldReader.hpp"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>

#include "core/Content.hpp"
#include "core/ContentError.hpp"
#include "core/Excerpt.hpp"
#include "core/Nesting.hpp"
#include "core/Scene.hpp"

namespace engine {

using nlohmann::json;

JsonFieldReader::JsonFieldReader(const json& entry, std::string where, std::string type,
                                 SceneObject* scopeRoot, Scene& scene,
                                 std::vector<PendingRef>& pending)
    : where_(std::move(where)),
      type_(std::move(type)),
      scopeRoot_(scopeRoot),
      scene_(scene),
      pending_(pending) {
    // These three keys count as used from the start, so checkUnused accepts them even when no
    // field declares them. The level points at the entry instead of copying it, so the entry must
    // outlive the reader.
    levels_.push_back({&entry, {"type", "enabled", "comment"}, ""});
}

// The prefix carries the open groups: type "Wheel" with group "motor" open gives
// "Wheel.motor.speed" for the name "speed".
std::string JsonFieldReader::fieldName(const char* name) const {
    return type_ + "." + levels_.back().prefix + name;
}

void JsonFieldReader::fail(const char* name, const std::string& what) const {
    throw ContentError(where_ + ": field '" + fieldName(name) + "': " + what);
}

// Looks only in the innermost open level. The pointer leads into the entry itself, and null means
// the key is absent.
const json* JsonFieldReader::take(const char* name) {
    Level& l = levels_.back();
    auto it = l.obj->find(name);
    if (it == l.obj->end()) return nullptr;
    l.used.insert(name);
    // Refused before anything copies or prints it.
    if (nesting::deeperThan(*it, nesting::MaxValueDepth))
        fail(name, "nested more than " + std::to_string(nesting::MaxValueDepth) + " deep");
    return &*it;
}

// A misspelt key throws here instead of silently leaving its field at the default.
void JsonFieldReader::checkUnused(const Level& level) const {
    for (auto& [key, v] : level.obj->items())
        if (!level.used.count(key))
            throw ContentError(where_ + ": field '" + type_ + "." + level.prefix + excerpt(key) +
                               "': no such field");
}

void JsonFieldReader::finish() {
    // Only the outermost level is checked, since endGroup has already checked the nested ones.
    checkUnused(levels_.front());
}

template <class T, class Read>
void JsonFieldReader::readScalar(const char* name, T& out, Read read, const char* expected) {
    const json* v = take(name);
    if (!v) return;
    // The read callbacks write to out only when they succeed, so a refused value leaves the field
    // unchanged.
    if (!read(*v, out)) fail(name, std::string("expected ") + expected + ", got " + excerpt(*v));
}

namespace {
// Past a float a number arrives as infinity; the component that uses it knows what it can take
// (a body replaces an infinite drag, a track refuses an infinite point).
bool readFloat(const json& v, float& out) {
    if (!v.is_number()) return false;
    out = v.get<float>();
    return true;
}
// A whole number that fits an int: 4294967296 must not arrive as 0.
bool readInt(const json& v, int& out) {
    // Unsigned comes first because is_number_integer is true for unsigned values too:
    // 18446744073709551615 read as an int64 would be -1 and pass the range check below.
    if (v.is_number_unsigned()) {
        if (v.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<int>::max())) return false;
        out = int(v.get<std::uint64_t>());
        return true;
    }
    if (v.is_number_integer()) {
        std::int64_t i = v.get<std::int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
            return false;
        out = int(i);
        return true;
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        // A float passes if it has no fraction: 3.0 becomes 3, 3.5 is refused. The negated range
        // test also refuses NaN, and it must precede the cast, which is undefined for values an
        // int cannot hold.
        if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()) ||
            d != std::trunc(d))
            return false;
        out = int(d);
        return true;
    }
    return false;
}
bool readVec2(const json& v, Vec2& out) {
    // Read into a local first, so a bad second element does not leave the field half written.
    Vec2 r;
    if (v.is_array() && v.size() == 2 && readFloat(v[0], r.x) && readFloat(v[1], r.y)) {
        out = r;
        return true;
    }
    return false;
}
bool readVec3(const json& v, Vec3& out) {
    // With two elements r.z keeps its initial 0, so [3, 4] gives (3, 4, 0) whatever z the field
    // held before.
    Vec3 r;
    if (v.is_array() && (v.size() == 2 || v.size() == 3) && readFloat(v[0], r.x) &&
        readFloat(v[1], r.y) && (v.size() == 2 || readFloat(v[2], r.z))) {
        out = r;
        return true;
    }
    return false;
}
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
bool readColor(const json& v, Color& out) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (s.size() != 7 && s.size() != 9) return false;
        if (s[0] != '#') return false;
        float parts[4] = {1, 1, 1, 1};
        // Each turn reads two digits. "#ff8000" has (7 - 1) / 2 = 3 turns; i = 1 reads s[3] and
        // s[4], '8' and '0', giving 128 / 255, about 0.5. Alpha has no turn and stays 1.
        for (std::size_t i = 0; i < (s.size() - 1) / 2; ++i) {
            int hi = hexDigit(s[1 + 2 * i]), lo = hexDigit(s[2 + 2 * i]);
            if (hi < 0 || lo < 0) return false;
            parts[i] = (hi * 16 + lo) / 255.0f;
        }
        out = {parts[0], parts[1], parts[2], parts[3]};
        return true;
    }
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        float parts[4] = {1, 1, 1, 1};
        // Array parts are neither scaled nor clamped, so 255 stays 255 here.
        for (std::size_t i = 0; i < v.size(); ++i)
            if (!readFloat(v[i], parts[i])) return false;
        out = {parts[0], parts[1], parts[2], parts[3]};
        return true;
    }
    return false;
}
template <class T, class Read>
bool readList(const json& v, std::vector<T>& out, Read read) {
    if (!v.is_array()) return false;
    // One bad element refuses the whole list, so elements gather here until all have passed. An
    // empty array is valid and empties the field.
    std::vector<T> tmp;
    for (auto& e : v) {
        T item{};
        if (!read(e, item)) return false;
        tmp.push_back(item);
    }
    out = std::move(tmp);
    return true;
}
}  // namespace

void JsonFieldReader::visit(const char* name, bool& v) {
    // The comma expression returns true once the value is stored; returning the assignment itself
    // would refuse a plain false.
    readScalar(
        name, v, [](const json& j, bool& o) { return j.is_boolean() && (o = j.get<bool>(), true); },
        "true or false");
}
void JsonFieldReader::visit(const char* name, int& v) {
    readScalar(name, v, readInt, "a whole number within the range of an int");
}
void JsonFieldReader::visit(const char* name, float& v) {
    readScalar(name, v, readFloat, "a number");
}
void JsonFieldReader::visit(const char* name, std::string& v) {
    readScalar(
        name, v,
        [](const json& j, std::string& o) {
            return j.is_string() && (o = j.get<std::string>(), true);
        },
        "a string");
}
void JsonFieldReader::visit(const char* name, Vec2& v) {
    readScalar(name, v, readVec2, "[x, y]");
}
void JsonFieldReader::visit(const char* name, Vec3& v) {
    readScalar(name, v, readVec3, "[x, y] or [x, y, z]");
}
void JsonFieldReader::visit(const char* name, Color& v) {
    readScalar(name, v, readColor, "\"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]");
}
void JsonFieldReader::visit(const char* name, std::vector<float>& v) {
    readScalar(
        name, v, [](const json& j, std::vector<float>& o) { return readList(j, o, readFloat); },
        "a list of numbers");
}
void JsonFieldReader::visit(const char* name, std::vector<int>& v) {
    readScalar(
        name, v,
        [](const json& j, std::vector<int>& o) {
            // Floats are refused before readInt sees them, so 3.0 is an error in a list though a
            // single int field accepts it.
            return readList(
                j, o, [](const json& e, int& f) { return e.is_number_integer() && readInt(e, f); });
        },
        "a list of whole numbers within the range of an int");
}
void JsonFieldReader::visit(const char* name, std::vector<std::string>& v) {
    readScalar(
        name, v,
        [](const json& j, std::vector<std::string>& o) {
            return readList(j, o, [](const json& e, std::string& f) {
                return e.is_string() && (f = e.get<std::string>(), true);
            });
        },
        "a list of strings");
}
void JsonFieldReader::visit(const char* name, std::vector<Vec2>& v) {
    readScalar(
        name, v, [](const json& j, std::vector<Vec2>& o) { return readList(j, o, readVec2); },
        "a list of [x, y]");
}

TemplateRef JsonFieldReader::readTemplate(const char* name, const json& v) const {
    std::string t;
    if (v.is_string())
        t = v.get<std::string>();
    else if (v.is_object() && v.contains("template") && v["template"].is_string())
        t = v["template"].get<std::string>();
    else if (v.is_null())
        return {};
    else
        fail(name, "expected {\"template\": \"name\"}, got " + excerpt(v));
    // Without content the name's form is still checked, but not whether the template exists. The
    // form check comes first, so hasTemplate is not asked about a refused name.
    Content* content = scene_.content();
    if (!Content::isSafeName(t)) fail(name, "bad template name '" + excerpt(t) + "'");
    if (content && !content->hasTemplate(t)) fail(name, "unknown template '" + excerpt(t) + "'");
    return {t};
}

void JsonFieldReader::visit(const char* name, TemplateRef& v) {
    if (const json* j = take(name)) v = readTemplate(name, *j);
}

void JsonFieldReader::visit(const char* name, std::vector<TemplateRef>& v) {
    const json* j = take(name);
    if (!j) return;
    if (!j->is_array()) fail(name, "expected a list of templates");
    // Cleared once the value is known to be a list, so the file's templates replace the defaults
    // instead of adding to them.
    v.clear();
    for (auto& e : *j) v.push_back(readTemplate(name, e));
}

void JsonFieldReader::deferRef(const char* name, const json& ref,
                               std::function<void(SceneObject*, const json&)> set) {
    // Null names no object, so there is nothing to look up and the setter runs at once.
    if (ref.is_null()) {
        set(nullptr, ref);
        return;
    }
    if (!ref.is_object() || !ref.contains("ref") || !ref["ref"].is_string())
        fail(name, "expected {\"ref\": \"path\"}, got " + excerpt(ref));
    std::string path = ref["ref"].get<std::string>();
    // The callback works on copies, as the reader and its JSON may be gone when it runs. The field
    // name must be built now because it depends on the groups open at this moment. The scene and
    // scope root are held by pointer and must still exist then.
    std::string field = fieldName(name);
    std::string where = where_;
    SceneObject* root = scopeRoot_;
    Scene* scene = &scene_;
    json copy = ref;
    pending_.push_back({[=] {
        // A leading '/' searches from the scene even when there is a scope root. Other paths start
        // at that root, with "." or an empty path meaning the root itself.
        SceneObject* target = nullptr;
        if (!path.empty() && path.front() == '/')
            target = scene->find(path);
        else if (root)
            target = (path.empty() || path == ".") ? root : root->find(path);
        else
            target = scene->find(path);
        if (!target)
            throw ContentError(where + ": field '" + field + "': unknown reference '" +
                               excerpt(path) + "'");
        set(target, copy);
    }});
}

void JsonFieldReader::visit(const char* name, ObjectRef& v) {
    const json* j = take(name);
    if (!j) return;
    // The callback writes through this address, so the field must not move or be destroyed before
    // the pending list has run.
    ObjectRef* slot = &v;
    deferRef(name, *j, [slot](SceneObject* o, const json&) { *slot = o; });
}

void JsonFieldReader::visit(const char* name, std::vector<ObjectRef>& v) {
    const json* j = take(name);
    if (!j) return;
    if (!j->is_array()) fail(name, "expected a list of references");
    // Sized up front so that element i of the file lands in slot i and null entries keep their
    // place. The vector must not shrink before the callbacks have run.
    v.assign(j->size(), nullptr);
    auto* list = &v;
    for (std::size_t i = 0; i < j->size(); ++i)
        deferRef(name, (*j)[i], [list, i](SceneObject* o, const json&) { (*list)[i] = o; });
}

namespace {
// "index" picks among several components of one type (a chassis with two wheel joints): a whole
// number from 0. The stored value is only ever compared, never counted down (INT64_MIN would wrap).
bool readIndex(const json& ref, std::uint64_t& out) {
    out = 0;
    if (!ref.contains("index")) return true;
    const json& v = ref["index"];
    // The parser stores non-negative literals as unsigned, but a value set from code may be
    // signed, so both are accepted. 1.0 is a float and is refused.
    if (!v.is_number_unsigned() && !(v.is_number_integer() && v.get<std::int64_t>() >= 0))
        return false;
    out = v.get<std::uint64_t>();
    return true;
}

// Puts the component named in the reference (or the first one of the right type) into the slot.
std::string assignComponent(SceneObject* target, const json& ref, const ComponentSlot& slot) {
    // Only a null reference arrives without a target, since deferRef throws for a path that finds
    // nothing. The result is an error text, empty on success, to which the callers add file and
    // field.
    if (!target) {
        slot.assign(nullptr);
        return {};
    }
    if (ref.contains("component")) {
        std::string type = ref["component"].is_string() ? ref["component"].get<std::string>() : "";
        std::uint64_t index = 0;
        if (!readIndex(ref, index))
            return "index " + excerpt(ref["index"]) + " is not a whole number from 0";
        Component* c = nullptr;
        // Counts matching types only, since && skips the increment for others. With Wheel, Body,
        // Wheel and index 1, the first Wheel raises it to 1, Body leaves it, and the second Wheel
        // is taken.
        std::uint64_t seen = 0;
        for (auto& each : target->components())
            if (type == each->typeName() && seen++ == index) {
                c = each.get();
                break;
            }
        if (!c)
            return "object '" + excerpt(target->path()) + "' has no component '" + excerpt(type) +
                   "'" + (ref.contains("index") ? " at index " + excerpt(ref["index"]) : "");
        if (!slot.assign(c)) return "component '" + excerpt(type) + "' is not of the field's type";
        return {};
    }
    // assign returns false for a component that does not fit the field, so the first fitting one
    // in the object's order wins.
    for (auto& c : target->components())
        if (slot.assign(c.get())) return {};
    return "object '" + excerpt(target->path()) + "' has no component of the field's type";
}
}  // namespace

void JsonFieldReader::visitComponent(const char* name, ComponentSlot slot, Component*) {
    const json* j = take(name);
    if (!j) return;
    std::string field = fieldName(name), where = where_;
    deferRef(name, *j, [slot, field, where](SceneObject* o, const json& ref) {
        std::string err = assignComponent(o, ref, slot);
        if (!err.empty()) throw ContentError(where + ": field '" + field + "': " + err);
    });
}

void JsonFieldReader::visitComponentList(const char* name, std::function<void()> reset,
                                         ComponentSlot slot, std::vector<Component*>) {
    const json* j = take(name);
    if (!j) return;
    if (!j->is_array()) fail(name, "expected a list of references");
    // Runs now, before the references resolve. An absent key has already returned, so the default
    // list survives.
    reset();
    std::string field = fieldName(name), where = where_;
    // Elements are appended in order because the pending list resolves in order.
    for (auto& e : *j)
        deferRef(name, e, [slot, field, where](SceneObject* o, const json& ref) {
            std::string err = assignComponent(o, ref, slot);
            if (!err.empty()) throw ContentError(where + ": field '" + field + "': " + err);
        });
}

bool JsonFieldReader::beginGroup(const char* name) {
    const json* j = take(name);
    // False means no level was pushed, so endGroup must not follow: it would pop the enclosing
    // level.
    if (!j) return false;
    if (!j->is_object()) fail(name, "expected an object");
    // The used set starts empty, so "type" or "comment" inside a group is refused unless a field
    // takes it.
    levels_.push_back({j, {}, levels_.back().prefix + name + "."});
    return true;
}

void JsonFieldReader::endGroup() {
    // Must precede the pop, which discards the set of used keys.
    checkUnused(levels_.back());
    levels_.pop_back();
}

}  // namespace engine
