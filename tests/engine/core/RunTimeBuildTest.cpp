// Templates built while the game runs, from content broken the ways fuzzing and authors break it:
// a build that fails half way, a template that places itself through a script, names and nesting
// far beyond any real file. Each is refused with a log line and leaves nothing behind.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/Content.hpp"
#include "core/Engine.hpp"
#include "core/Log.hpp"
#include "core/Registry.hpp"
#include "core/Time.hpp"
#include "engine/CaseName.hpp"
#include "engine/ScratchContent.hpp"
#include "engine/core/Recorder.hpp"

using namespace engine;

namespace {

// Places its template as soon as it is created, the way the level manager places the vehicle and
// its dust.
class Spawner : public Behaviour {
    TT_COMPONENT(Spawner)
  public:
    TemplateRef prefab;
    static inline int spawned = 0;
    void fields(FieldVisitor& v) override { v("prefab", prefab); }
    void awake() override {
        ++spawned;
        if (!prefab.empty()) scene().instantiate(prefab.name, object().position());
    }
};

std::string tpl(const std::string& name) {
    return "templates/" + name + ".json";
}

// `depth` arrays nested in each other around a number.
std::string nestedArrays(int depth) {
    return std::string(depth, '[') + "1" + std::string(depth, ']');
}

// A chain of `depth` objects, each the only child of the one before.
std::string childChain(int depth) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += R"({"name": "L)" + std::to_string(i) + R"(")";
        if (i + 1 < depth) open += R"(, "children": [)";
        close = (i + 1 < depth ? "]}" : "}") + close;
    }
    return open + close;
}

class RunTimeBuildTest : public ::testing::Test {
  protected:
    void SetUp() override {
        enginetest::registerRecorder();
        Registry::instance().add<Spawner>();
        Spawner::spawned = 0;
        Time::reset();
        previous = setLogSink([this](const std::string& l) { lines.push_back(l); });
    }
    void TearDown() override { setLogSink(previous); }

    // Loads scenes/Probe.json from `files`; false when the scene was refused.
    bool load(std::map<std::string, std::string> files, const std::string& scene) {
        files["scenes/Probe.json"] = scene;
        folder = std::make_unique<enginetest::ScratchContent>(files);
        content = std::make_unique<Content>(folder->root());
        engine = std::make_unique<Engine>(*content);
        return engine->loadSceneNow("Probe");
    }
    bool logMentions(const std::vector<std::string>& words) const {
        for (const std::string& line : lines) {
            bool all = true;
            for (const std::string& w : words) all = all && line.find(w) != std::string::npos;
            if (all) return true;
        }
        return false;
    }
    std::string log() const {
        std::string all;
        for (auto& l : lines) all += (l.size() > 400 ? l.substr(0, 400) + "..." : l) + "\n";
        return all;
    }

    std::vector<std::string> lines;
    LogSink previous;
    std::unique_ptr<enginetest::ScratchContent> folder;
    std::unique_ptr<Content> content;
    std::unique_ptr<Engine> engine;
};

TEST_F(RunTimeBuildTest, AFailedBuildLeavesNothingBehindAtOnce) {
    // The root (tagged like a vehicle body) and a good child are built before the bad field.
    ASSERT_TRUE(load({{tpl("t/Bad"), R"({"name": "Body", "tag": "VehicleBody", "children": [
                          {"name": "Good", "components": [{"type": "Recorder", "label": "good"}]},
                          {"name": "Wheel", "components": [{"type": "Recorder", "points": 5}]}]})"}},
                     R"({"objects": [{"name": "Stage"}]})"));
    Scene& scene = *engine->scene();
    std::size_t componentsBefore = scene.liveComponents().size();
    EXPECT_EQ(scene.instantiate("t/Bad", {0, 0, 0}), nullptr);
    EXPECT_TRUE(logMentions({"t/Bad", "Wheel", "Recorder.points"})) << log();
    // Nothing of it may be found in the same frame: a script would keep it past its freeing.
    EXPECT_EQ(scene.findWithTag("VehicleBody"), nullptr);
    EXPECT_TRUE(scene.findAllWithTag("VehicleBody").empty());
    EXPECT_EQ(scene.find("Body"), nullptr);
    EXPECT_EQ(scene.roots().size(), 1u);
    int visited = 0;
    scene.forEachObject([&](SceneObject&) { ++visited; });
    EXPECT_EQ(visited, 1);
    EXPECT_EQ(scene.liveComponents().size(), componentsBefore);
    enginetest::Recorder::journal.clear();
    engine->frame(0.02f);
    for (const std::string& entry : enginetest::Recorder::journal)
        EXPECT_NE(entry.rfind("good.", 0), 0u) << entry;
}

TEST_F(RunTimeBuildTest, ATemplatePlacingItselfThroughAScriptIsRefused) {
    // The dust places the level manager, which places the dust again when it is created.
    ASSERT_TRUE(
        load({{tpl("t/Manager"),
               R"({"name": "Manager", "components": [{"type": "Spawner", "prefab": "t/Dust"}]})"},
              {tpl("t/Dust"), R"({"name": "Dust", "children": [{"template": "t/Manager"}]})"}},
             R"({"objects": [{"name": "Stage"}]})"));
    SceneObject* first = engine->scene()->instantiate("t/Manager", {0, 0, 0});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Spawner::spawned, 1);
    EXPECT_TRUE(logMentions({"t/Manager > t/Dust > t/Manager", "places itself"})) << log();
    engine->frame(0.02f);
}

TEST_F(RunTimeBuildTest, ASceneObjectPlacingItsOwnTemplateAtCreationIsRefused) {
    ASSERT_TRUE(
        load({{tpl("t/Self"),
               R"({"name": "Self", "components": [{"type": "Spawner", "prefab": "t/Self"}]})"}},
             R"({"objects": [{"template": "t/Self"}]})"));
    // The scene's own copy is not a run-time build, so it may place one more; that one stops.
    EXPECT_EQ(Spawner::spawned, 2);
    EXPECT_TRUE(logMentions({"t/Self > t/Self"})) << log();
}

TEST_F(RunTimeBuildTest, ATemplateNameTooLongForAFileNameIsUnknown) {
    std::string longName = "t/" + std::string(300, 'x');
    // The folder exists, so the system reaches the name itself and finds it too long.
    const std::map<std::string, std::string> folder = {{tpl("t/Real"), R"({"name": "Real"})"}};
    ASSERT_TRUE(load(folder, R"({"objects": [{"name": "Stage"}]})"));
    EXPECT_EQ(engine->scene()->instantiate(longName, {0, 0, 0}), nullptr);
    EXPECT_TRUE(logMentions({"cannot create template", "xxxx"})) << log();

    lines.clear();
    EXPECT_FALSE(load(folder, R"({"objects": [{"name": "A", "components": [
                          {"type": "Recorder", "prefab": ")" +
                                  longName + R"("}]}]})"));
    EXPECT_TRUE(logMentions({"Probe.json", "object 'A'", "Recorder.prefab", "unknown template"}))
        << log();
}

struct DeepCase {
    const char* name;
    std::map<std::string, std::string> files;  // with the scene, scenes/Probe.json
    bool placeAtRunTime;                       // instantiate t/Deep after the scene loads
    std::vector<std::string> mustMention;
};

class DeepNestingTest : public RunTimeBuildTest, public ::testing::WithParamInterface<DeepCase> {};

const std::string kStage = R"({"objects": [{"name": "Stage"}]})";

const DeepCase kDeepCases[] = {
    {"value in a scene file",
     {{"scenes/Probe.json", R"({"objects": [{"name": "A", "components": [
           {"type": "Recorder", "label": )" +
                                nestedArrays(200000) + "}]}]}"}},
     false,
     {"Probe.json", "object 'A'", "Recorder.label'", "deep"}},
    {"value in a template placed at run time",
     {{"scenes/Probe.json", kStage},
      {tpl("t/Deep"), R"({"name": "D", "components": [{"type": "Recorder", "points": )" +
                          nestedArrays(200000) + "}]}"}},
     true,
     {"t/Deep.json", "object 'D'", "Recorder.points'", "deep"}},
    {"value the reader checks",
     {{"scenes/Probe.json", R"({"objects": [{"name": "A", "components": [
           {"type": "Recorder", "label": )" +
                                nestedArrays(100) + "}]}]}"}},
     false,
     {"Probe.json", "object 'A'", "Recorder.label", "64"}},
    {"10,000 nested children in a scene file",
     {{"scenes/Probe.json", R"({"objects": [)" + childChain(10000) + "]}"}},
     false,
     {"Probe.json", "object 'L0/", "deep"}},
    {"10,000 nested children in a template",
     {{"scenes/Probe.json", kStage}, {tpl("t/Deep"), childChain(10000)}},
     true,
     {"t/Deep.json", "object 'L0/", "deep"}},
    {"300 nested children",
     {{"scenes/Probe.json", R"({"objects": [)" + childChain(300) + "]}"}},
     false,
     {"Probe.json", "L0/", "256"}},
};

TEST_P(DeepNestingTest, IsRefusedNamingFileObjectAndField) {
    const DeepCase& c = GetParam();
    std::map<std::string, std::string> files = c.files;
    std::string scene = files["scenes/Probe.json"];
    files.erase("scenes/Probe.json");
    bool loaded = load(files, scene);
    EXPECT_EQ(loaded, c.placeAtRunTime) << log();
    if (c.placeAtRunTime && loaded) {
        EXPECT_EQ(engine->scene()->instantiate("t/Deep", {0, 0, 0}), nullptr);
    }
    EXPECT_TRUE(logMentions(c.mustMention)) << log();
}

INSTANTIATE_TEST_SUITE_P(Content, DeepNestingTest, ::testing::ValuesIn(kDeepCases),
                         enginetest::CaseName());

TEST_F(RunTimeBuildTest, NestingWellInsideTheLimitsLoads) {
    // 200 nested children and a field group, far beyond what real content nests, still load.
    ASSERT_TRUE(load({}, R"({"objects": [)" + childChain(200) + R"(, {"name": "V", "components": [
                              {"type": "Recorder", "label": "x", "settings": {"name": "n"}}]}]})"))
        << log();
    EXPECT_NE(engine->scene()->find("L0/L1/L2"), nullptr);
}

}  // namespace
