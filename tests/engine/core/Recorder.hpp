/*
 * Each hook goes through note, which appends the label and the hook's name to a static journal, so
 * calls on different instances end up in one sequence. Nothing here empties the journal; a test
 * clears it before the steps it wants to check. The type must be registered before content that
 * names it is loaded.
 */
#pragma once
// A behaviour that writes every hook it receives into one shared journal, so tests can check the
// engine's order of calls.
#include <string>
#include <vector>

#include "core/Component.hpp"
#include "core/Registry.hpp"
#include "core/SceneObject.hpp"

namespace enginetest {

struct RecorderSettings {
    float speed = 0;
    std::string name;
    // These two are visited as a group under the owner's "settings" key, as in {"settings":
    // {"name": "n"}}.
    void fields(engine::FieldVisitor& v) {
        v("speed", speed);
        v("name", name);
    }
};

class Recorder : public engine::Behaviour {
    TT_COMPONENT(Recorder)
  public:
    static inline std::vector<std::string> journal;

    std::string label;
    engine::ObjectRef target;
    engine::Ref<Recorder> peer;
    engine::TemplateRef prefab;
    RecorderSettings settings;
    std::vector<engine::Vec2> points;
    int ticks = 0;

    void fields(engine::FieldVisitor& v) override {
        v("label", label);
        v("target", target);
        v("peer", peer);
        v("prefab", prefab);
        v("settings", settings);
        v("points", points);
    }
    void operations(engine::Operations& ops) override {
        // The operation captures this, so it must not be run after the component is freed.
        ops("Tick", [this] {
            note("tick");
            ++ticks;
        });
    }

    // A label "flag" and the hook "awake" give "flag.awake".
    void note(const std::string& what) { journal.push_back(label + "." + what); }
    void awake() override { note("awake"); }
    void start() override { note("start"); }
    void fixedUpdate() override { note("fixed"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("late"); }
    void onDestroy() override { note("destroy"); }
};

inline void registerRecorder() {
    engine::Registry::instance().add<Recorder>();
}

}  // namespace enginetest
