#pragma once
// How deep content may nest. Reading, copying and printing JSON and building objects all recurse,
// so a file nested far beyond any real content is refused before any of that runs, with the
// object and field where it goes too deep.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

namespace nesting {

constexpr int MaxValueDepth = 64;   // one component field's value: lists in lists in ...
constexpr int MaxChildDepth = 256;  // objects below a scene root
// A whole file: children (two levels each), their components and overrides, and values.
constexpr int MaxFileDepth = 1024;

// True when `value` holds lists or objects more than `limit` levels deep; never recurses further.
bool deeperThan(const nlohmann::json& value, int limit);
// Throws ContentError "file: object 'A/B': field 'Type.field': nested more than N deep".
void checkFile(const nlohmann::json& doc, const std::string& file);
// "A/B/C", or "A/B/.../Y/Z" for a long chain, for messages.
std::string shortPath(const std::vector<std::string>& names);

}  // namespace nesting

}  // namespace engine
