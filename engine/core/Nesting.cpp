/*
 * Measures how deeply JSON is nested and words the error for a file that goes too deep. checkFile
 * walks the document with its own stack, and that stack doubles as the path from which
 * describeDeepPoint builds the message, shortened by shortPath.
 */
#include "core/Nesting.hpp"

#include "core/ContentError.hpp"

namespace engine::nesting {

using nlohmann::json;

bool deeperThan(const json& value, int limit) {
    if (!value.is_structured()) return false;
    // A list or object met with no levels left is already too deep: [[1]] exceeds limit 1 but not
    // limit 2.
    if (limit <= 0) return true;
    for (const json& v : value)
        if (deeperThan(v, limit - 1)) return true;
    return false;
}

std::string shortPath(const std::vector<std::string>& names) {
    constexpr std::size_t Head = 3, Tail = 2;
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names.size() > Head + Tail + 1 && i == Head) {
            out += "/...";
            // The loop's ++i then lands on the first tail name: for seven names A to G, i becomes
            // 4, then 5, giving A/B/C/.../F/G. Six names are still written in full.
            i = names.size() - Tail - 1;
            continue;
        }
        out += (out.empty() ? "" : "/") + names[i];
    }
    return out;
}

namespace {

struct Frame {
    const json* node;
    json::const_iterator next;  // the member being walked into
};

std::string describeDeepPoint(const std::vector<Frame>& stack, const std::string& file) {
    std::vector<std::string> objects;
    std::string field;
    for (const Frame& f : stack) {
        // Lists have no member keys, so key() below is valid for objects only. The innermost
        // object on the stack decides the field.
        if (!f.node->is_object()) continue;
        auto name = f.node->find("name");
        if (name != f.node->end() && name->is_string()) objects.push_back(name->get<std::string>());
        auto type = f.node->find("type");
        field = (type != f.node->end() && type->is_string() ? type->get<std::string>() + "." : "") +
                f.next.key();
    }
    return file + ": object '" + (objects.empty() ? "?" : shortPath(objects)) + "': field '" +
           field + "': nested more than " + std::to_string(MaxFileDepth) + " deep";
}

}  // namespace

void checkFile(const json& doc, const std::string& file) {
    if (!doc.is_structured()) return;
    // An explicit stack: the very files this refuses would overflow a recursive walk.
    std::vector<Frame> stack{{&doc, doc.cbegin()}};
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next == top.node->cend()) {
            stack.pop_back();
            // The parent's iterator stays on a child until that child is done, which lets the
            // message read the key.
            if (!stack.empty()) ++stack.back().next;
            continue;
        }
        const json& child = *top.next;
        if (!child.is_structured()) {
            ++top.next;
            continue;
        }
        if (static_cast<int>(stack.size()) >= MaxFileDepth)
            throw ContentError(describeDeepPoint(stack, file));
        stack.push_back({&child, child.cbegin()});
    }
}

}  // namespace engine::nesting
