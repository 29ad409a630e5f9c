#pragma once
// The game's content folder: the scene catalogue, scene and template files (parsed once, cached).
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class Content {
  public:
    explicit Content(std::string root);
    // A folder that goes away stops being the current one: later readers find none, not a freed
    // one.
    ~Content();
    // The installed content (PREFIX/share/torque-trails beside PREFIX/bin), else the content
    // folder above the executable, else the source tree's; a tool that runs the
    // game on a copy of the folder (the scene fuzzer) points it there first.
    static std::string defaultRoot();
    static void setDefaultRoot(std::string root);
    static Content* current();
    static void setCurrent(Content* c);

    const std::string& root() const { return root_; }
    bool isKnownScene(const std::string& name) const { return scenes_.count(name) > 0; }
    // Adds a scene name and file (tests with fixture scenes).
    void addScene(const std::string& name, const std::string& file);
    // Drops a scene name (tests of a game that lacks that scene).
    void removeScene(const std::string& name) {
        scenes_.erase(name);
        sceneFiles_.erase(name);
    }

    // Parsed files; throw ContentError naming the file on a missing or broken file.
    const nlohmann::json& sceneJson(const std::string& name);
    const nlohmann::json& templateJson(const std::string& name);
    std::string sceneFile(const std::string& name) const;
    std::string templateFile(const std::string& name) const;
    // Any other content file by relative path (art, audio recipes, settings).
    const nlohmann::json& json(const std::string& relativePath);
    std::string path(const std::string& relativePath) const { return root_ + "/" + relativePath; }
    // True for a content-relative name made only of safe characters (never leaves the folder).
    static bool isSafeName(const std::string& name);
    // False, never a throw, for a path the system refuses (a name too long, a folder not readable).
    static bool fileExists(const std::string& path);
    bool hasTemplate(const std::string& name) const {
        return isSafeName(name) && fileExists(templateFile(name));
    }

  private:
    const nlohmann::json& load(const std::string& file);
    nlohmann::json parse(const std::string& file);
    std::string root_;
    std::set<std::string> scenes_;
    std::map<std::string, std::string> sceneFiles_;
    std::map<std::string, nlohmann::json> cache_;
    // A broken file is read once: every later use gets the same refusal without parsing it again
    // (a pool of forty cells placing one broken template would otherwise parse it forty times).
    std::map<std::string, std::string> refused_;
};

}  // namespace engine
