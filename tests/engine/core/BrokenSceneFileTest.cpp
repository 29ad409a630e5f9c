// Scene and template files broken the ways a content author breaks them: wrong JSON types, a
// template that places itself, overrides that do not fit the template. Each is refused with one
// log line naming the file, the object and the field, and the game stays where it was.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/Content.hpp"
#include "core/Engine.hpp"
#include "core/Registry.hpp"
#include "core/Time.hpp"
#include "engine/CaseName.hpp"
#include "engine/ScratchContent.hpp"
#include "engine/core/Recorder.hpp"
#include "platform/Log.hpp"
#include "ui/Image.hpp"

using namespace engine;

namespace {

struct Case {
    const char* name;
    const char* scene;                         // scenes/Probe.json
    std::map<std::string, std::string> files;  // templates and the like
    std::vector<std::string> mustMention;
};

std::string tpl(const std::string& name) {
    return "templates/" + name + ".json";
}

const Case kCases[] = {
    // Plain object fields of the wrong JSON type.
    {"name not a string", R"({"objects": [{"name": 5}]})", {}, {"Probe.json", "'name'", "5"}},
    {"name null", R"({"objects": [{"name": null}]})", {}, {"Probe.json", "'name'", "null"}},
    {"tag not a string",
     R"({"objects": [{"name": "A", "tag": 3}]})",
     {},
     {"Probe.json", "object 'A'", "'tag'"}},
    {"layer a fraction",
     R"({"objects": [{"name": "A", "layer": 2.5}]})",
     {},
     {"Probe.json", "object 'A'", "'layer'", "2.5"}},
    {"layer null",
     R"({"objects": [{"name": "A", "layer": null}]})",
     {},
     {"Probe.json", "object 'A'", "'layer'"}},
    {"rotation with a string",
     R"({"objects": [{"name": "A", "rotation": [0, 0, "x"]}]})",
     {},
     {"Probe.json", "object 'A'", "'rotation'"}},
    {"component field of the wrong type",
     R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "points": {"a": 1}}]}]})",
     {},
     {"Probe.json", "object 'A'", "Recorder.points"}},
    {"a value the component checks itself",
     R"({"objects": [{"name": "A", "components": [{"type": "Image", "fillMethod": "Spiral"}]}]})",
     {},
     {"Probe.json", "object 'A'", "Image.fillMethod", "Spiral"}},
    // Templates.
    {"a template placing itself",
     R"({"objects": [{"template": "t/Loop"}]})",
     {{tpl("t/Loop"), R"({"name": "L", "children": [{"template": "t/Loop"}]})"}},
     {"Probe.json", "t/Loop > t/Loop", "places itself"}},
    {"two templates placing each other",
     R"({"objects": [{"template": "t/A"}]})",
     {{tpl("t/A"), R"({"name": "A", "children": [{"template": "t/B"}]})"},
      {tpl("t/B"), R"({"name": "B", "children": [{"template": "t/A"}]})"}},
     {"t/A > t/B > t/A"}},
    {"a template whose root is a placement",
     R"({"objects": [{"template": "t/R"}]})",
     {{tpl("t/R"), R"({"template": "t/R"})"}},
     {"Probe.json", "'t/R'", "root"}},
    {"a template file holding a list",
     R"({"objects": [{"template": "t/L"}]})",
     {{tpl("t/L"), "[1, 2]"}},
     {"Probe.json", "'t/L'", "one object"}},
    {"a template child named with a number",
     R"({"objects": [{"template": "t/N", "overrides": {"K": {"tag": "x"}}}]})",
     {{tpl("t/N"), R"({"name": "N", "children": [{"name": 3}, {"name": "K"}]})"}},
     {"t/N.json", "'name'"}},
    {"a template child that is not an object",
     R"({"objects": [{"template": "t/E", "overrides": {"K": {"tag": "x"}}}]})",
     {{tpl("t/E"), R"({"name": "E", "children": [5, {"name": "K"}]})"}},
     {"t/E.json", "object entry"}},
    {"template components not a list",
     R"({"objects": [{"template": "t/F", "overrides": {"": {"Recorder": {"label": "x"}}}}]})",
     {{tpl("t/F"), R"({"name": "F", "components": {"a": 1}})"}},
     {"Probe.json", "Recorder"}},
    {"template component entry not an object",
     R"({"objects": [{"template": "t/F", "overrides": {"": {"Recorder": {"label": "x"}}}}]})",
     {{tpl("t/F"), R"({"name": "F", "components": [3]})"}},
     {"Probe.json", "Recorder"}},
    {"override of a component that is not an object",
     R"({"objects": [{"template": "t/D", "overrides": {"": {"Recorder": 5}}}]})",
     {{tpl("t/D"), R"({"name": "D", "components": [{"type": "Recorder"}]})"}},
     {"Probe.json", "'Recorder'", "object of fields"}},
    {"components+ not a list",
     R"({"objects": [{"template": "t/C", "overrides": {"K": {"components+": {"type": "Recorder"}}}}]})",
     {{tpl("t/C"), R"({"name": "C", "children": [{"name": "K"}]})"}},
     {"Probe.json", "object 'K'", "components+"}},
    {"override into a placement whose overrides are a list",
     R"({"objects": [{"template": "t/G", "overrides": {"Inner/X": {"tag": "x"}}}]})",
     {{tpl("t/G"),
       R"({"name": "G", "children": [{"template": "t/H", "name": "Inner", "overrides": []}]})"},
      {tpl("t/H"), R"({"name": "H", "children": [{"name": "X"}]})"}},
     {"Probe.json", "Inner", "overrides"}},
};

class BrokenSceneFileTest : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        enginetest::registerRecorder();
        Registry::instance().add<Image>();
        Time::reset();
        previous = setLogSink([this](const std::string& l) { lines.push_back(l); });
    }
    void TearDown() override { setLogSink(previous); }
    std::vector<std::string> lines;
    LogSink previous;
};

TEST_P(BrokenSceneFileTest, IsRefusedNamingFileObjectAndField) {
    const Case& c = GetParam();
    std::map<std::string, std::string> files = c.files;
    files["scenes/Probe.json"] = c.scene;
    enginetest::ScratchContent folder(files);
    Content content(folder.root());
    Engine engine(content);
    EXPECT_FALSE(engine.loadSceneNow("Probe"));
    EXPECT_EQ(engine.scene(), nullptr);
    ASSERT_FALSE(lines.empty());
    const std::string& line = lines.back();
    EXPECT_NE(line.find("cannot load scene 'Probe'"), std::string::npos) << line;
    for (const std::string& word : c.mustMention)
        EXPECT_NE(line.find(word), std::string::npos) << "'" << line << "' lacks " << word;
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenSceneFileTest, ::testing::ValuesIn(kCases),
                         enginetest::CaseName());

TEST(ContentLifetime, AFolderThatGoesAwayIsNoLongerCurrent) {
    Content* before = Content::current();
    {
        Content gone(std::string(TT_FIXTURES_DIR) + "/content");
        Content::setCurrent(&gone);
    }
    // A later reader (a clip, a picture) must find no folder rather than a freed one.
    EXPECT_EQ(Content::current(), nullptr);
    Content::setCurrent(before);
}

}  // namespace
