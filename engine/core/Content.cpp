/*
 * Locates the content folder, maps scene names to files through the catalogue, and serves parsed
 * JSON for scenes, templates and other content. The three JSON getters check their name, turn it
 * into a path and meet in load(), which parses a file once and then answers from its cache.
 */
#include "core/Content.hpp"

#include <cctype>
#include <filesystem>
#include <fstream>

#include "core/ContentError.hpp"
#include "core/Excerpt.hpp"
#include "core/JsonFile.hpp"

namespace engine {

namespace {
// Not owned: whoever sets it keeps the object alive, and the destructor clears it.
Content* currentContent = nullptr;
// A static inside a function is built on first use, so the root can be set even while other
// globals are still being initialised.
std::string& chosenRoot() {
    static std::string root;
    return root;
}
}  // namespace

void Content::setDefaultRoot(std::string root) {
    chosenRoot() = std::move(root);
}

Content::Content(std::string root) : root_(std::move(root)) {
    std::string file = root_ + "/scenes/catalogue.json";
    if (!fileExists(file)) return;  // an empty catalogue: every scene load is refused
    nlohmann::json doc = jsonfile::read(file);
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_object())
        throw ContentError(file + ": expected {\"scenes\": {\"Name\": \"file.json\"}}");
    for (auto& [name, f] : doc["scenes"].items()) {
        // Only the file name is checked, as it becomes part of a path; the scene name is just a
        // key.
        if (!f.is_string() || !isSafeName(f.get<std::string>()))
            throw ContentError(file + ": scene '" + excerpt(name) + "': bad file name");
        addScene(name, root_ + "/scenes/" + f.get<std::string>());
    }
}

Content::~Content() {
    // Destroying an instance that is not current leaves the current one in place.
    if (currentContent == this) currentContent = nullptr;
}

// The first match wins: a chosen root, the installed folder, a content folder above the
// executable, then the source tree. For /a/build/bin/game the installed try is
// /a/build/share/torque-trails; the climb then tries /a/build/bin/content, /a/build/content and
// /a/content, stopping before the filesystem root.
std::string Content::defaultRoot() {
    if (!chosenRoot().empty()) return chosenRoot();
#ifdef __EMSCRIPTEN__
    return "/content";  // where the page's package puts it
#endif
    namespace fs = std::filesystem;
    // With an error code a failed link lookup does not throw; the search just falls through to the
    // source tree.
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Installed: the executable in PREFIX/bin, the content in PREFIX/share/torque-trails.
        const fs::path installed = exe.parent_path().parent_path() / "share" / "torque-trails";
        if (fileExists(installed / "scenes" / "catalogue.json")) return installed.string();
        // Built: the executable somewhere under the source tree.
        for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path();
             dir = dir.parent_path())
            if (fileExists(dir / "content" / "scenes" / "catalogue.json"))
                return (dir / "content").string();
    }
    return std::string(TT_SOURCE_DIR) + "/content";
}

Content* Content::current() {
    return currentContent;
}
void Content::setCurrent(Content* c) {
    currentContent = c;
}

void Content::addScene(const std::string& name, const std::string& file) {
    // The set and the map change together; adding a known name again replaces its file.
    scenes_.insert(name);
    sceneFiles_[name] = file;
}

bool Content::isSafeName(const std::string& name) {
    // Keeps a name below the folder it is appended to: "music/boss-1" passes, while "/etc" and
    // "../x" are refused, as is "a..b".
    if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '/' ||
              c == '.' || c == ' '))
            return false;
    return true;
}

bool Content::fileExists(const std::string& path) {
    std::error_code ec;
    // A lookup that fails with an error counts as absent instead of throwing.
    return std::filesystem::exists(path, ec);
}

std::string Content::sceneFile(const std::string& name) const {
    auto it = sceneFiles_.find(name);
    return it == sceneFiles_.end() ? std::string() : it->second;
}

std::string Content::templateFile(const std::string& name) const {
    return root_ + "/templates/" + name + ".json";
}

const nlohmann::json& Content::load(const std::string& file) {
    if (auto it = cache_.find(file); it != cache_.end()) return it->second;
    // A file that failed before throws the same message again without being read.
    if (auto bad = refused_.find(file); bad != refused_.end()) throw ContentError(bad->second);
    try {
        return cache_.emplace(file, parse(file)).first->second;
    } catch (const ContentError& e) {
        // Only a file that exists is remembered as refused; a missing one is looked for again on
        // the next call, so it may appear later.
        if (fileExists(file)) refused_.emplace(file, e.what());
        throw;
    }
}

nlohmann::json Content::parse(const std::string& file) {
    return jsonfile::read(file);
}

const nlohmann::json& Content::sceneJson(const std::string& name) {
    if (!isKnownScene(name)) throw ContentError("unknown scene '" + excerpt(name) + "'");
    return load(sceneFile(name));
}

const nlohmann::json& Content::templateJson(const std::string& name) {
    // Must come before templateFile, which puts the name into the path unchecked.
    if (!isSafeName(name)) throw ContentError("bad template name '" + excerpt(name) + "'");
    return load(templateFile(name));
}

const nlohmann::json& Content::json(const std::string& relativePath) {
    if (!isSafeName(relativePath))
        throw ContentError("bad content path '" + excerpt(relativePath) + "'");
    return load(path(relativePath));
}

}  // namespace engine
