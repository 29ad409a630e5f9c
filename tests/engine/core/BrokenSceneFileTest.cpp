// Scene and template files broken the ways a content author breaks them: wrong JSON types, a
// template that places itself, overrides that do not fit the template. Each is refused with one
// log line naming the file, the object and the field, and the game stays where it was.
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
#include "fx/ParticleEffect.hpp"
#include "physics/FixedJoint.hpp"
#include "physics/HingeJoint.hpp"
#include "physics/WheelJoint.hpp"
#include "render/Camera.hpp"
#include "render/LineRenderer.hpp"
#include "render/SpriteRenderer.hpp"
#include "render/TerrainRenderer.hpp"
#include "ui/Canvas.hpp"
#include "ui/Image.hpp"
#include "ui/Text.hpp"
#include "ui/UIRect.hpp"

using namespace engine;

namespace {

// Feeds broken scene and template JSON to a real Engine through a scratch content folder and
// judges each refusal by what was logged. A table row carries the scene text, the extra files and
// the words its log line must hold; small string builders assemble the rows whose JSON is long or
// repetitive. The fixture registers the component types the rows use and diverts the log into a
// vector; the parameterised test then writes the row's files, loads the scene and reads the last
// line. A second test on the same fixture loops over its own inputs to bound how much of a value
// gets quoted. The last test stands apart and checks that a destroyed content folder is no longer
// the current one.
struct Case {
    const char* name;
    std::string scene;                         // scenes/Probe.json
    // Keyed by content-relative path, as tpl() builds it; empty when the scene alone is broken.
    // The scene is added under its own path by the test, so no row lists it here.
    std::map<std::string, std::string> files;  // templates and the like
    // Plain substrings that must all occur in the same final log line, in no particular order.
    // Quotes count: "'name'" asks for the field name in single quotes, while a bare "5" would be
    // met by a 5 anywhere in the line.
    std::vector<std::string> mustMention;
};

// Turns a template name as a placement writes it into the path of its file: "t/Loop" becomes
// "templates/t/Loop.json". Rows need both forms, the short one inside the JSON and the long one as
// key of the files map.
std::string tpl(const std::string& name) {
    return "templates/" + name + ".json";
}

// A scene of one object "Many" with `count` entries of `entry` under `key`.
std::string many(const char* key, const std::string& entry, int count) {
    std::string list;
    // The comma goes before every entry but the first, because JSON allows none after the last:
    // three entries give "e,e,e", and a count of 0 leaves an empty list.
    for (int i = 0; i < count; ++i) list += (i ? "," : "") + entry;
    // The closing "]}]}" ends, in turn, the list under `key`, the object Many, the objects list
    // and the file.
    return R"({"objects": [{"name": "Many", ")" + std::string(key) + R"(": [)" + list + "]}]}";
}

// A scene of one object "Fx" with one ParticleEffect. `fields` is pasted in after a comma, so it
// must hold at least one member; an empty string would leave a trailing comma, and the file would
// be refused as bad JSON instead of for the field under test.
std::string particles(const std::string& fields) {
    return R"({"objects": [{"name": "Fx", "components": [{"type": "ParticleEffect", )" + fields +
           "}]}]}";
}

// A scene of one object `name` with one component of `type` holding `fields`.
std::string oneComponent(const std::string& name, const std::string& type,
                         const std::string& fields) {
    // The piece after `type` closes its string and adds the comma before `fields`, so `fields`
    // must hold at least one "key": value pair. Names and types go in unescaped and must not
    // contain quotes or backslashes.
    return R"({"objects": [{"name": ")" + name + R"(", "components": [{"type": ")" + type + "\", " +
           fields + "}]}]}";
}

// Object "A" whose Recorder points at the Recorder of "B" (there is one) at `index`.
std::string peerAtIndex(const std::string& index) {
    // `index` is pasted in raw, so the caller picks its JSON type as well as its value: 1.5
    // arrives as a fraction, and "\"0\"" as a string. B has a single Recorder, which leaves 0 as
    // the one index that fits.
    return R"({"objects": [{"name": "B", "components": [{"type": "Recorder"}]},
                           {"name": "A", "components": [{"type": "Recorder", "peer":
                               {"ref": "B", "component": "Recorder", "index": )" +
           index + "}}]}]}";
}

// A scene of one object "Ground" with one TerrainRenderer. `points` is the whole JSON list, outer
// brackets included. Refusals count points from 0: in [[0, 0], [5, 1], [4, 1], [10, 0]] the x of 4
// falls back behind 5, and the row expects "point 2".
std::string terrain(const std::string& points) {
    return R"({"objects": [{"name": "Ground", "components": [{"type": "TerrainRenderer", "points": )" +
           points + "}]}]}";
}

// Rows fill Case in member order: name, scene, files, mustMention. Several numbers sit just past a
// limit, so changing a limit means changing its row. 10000 children plus Many itself make 10001
// objects; 65 components pass the cap of 64; 6667 children with 3 components each make 20001, one
// past 20000, while 6668 objects at 3 apiece stay inside the other two caps. 2147483648 and
// -2147483649 lie one outside a 32-bit int, and 4294967296 is 2^32, which would wrap to 0 if it
// were merely narrowed.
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
    // Numbers past what a double, a float or an int holds.
    {"a number past a double",
     R"({"objects": [{"name": "A", "position": [1e999, 0]}]})",
     {},
     {"Probe.json", "not valid JSON", "1e999"}},
    {"a number past a double in a template",
     R"({"objects": [{"template": "t/Big"}]})",
     {{tpl("t/Big"), R"({"name": "B", "scale": [1, -1e999]})"}},
     {"Probe.json", "t/Big.json", "1e999"}},
    {"a position a billion units out",
     R"({"objects": [{"name": "A", "position": [0, 1e9]}]})",
     {},
     {"Probe.json", "object 'A'", "'position'", "1e6"}},
    {"a layer past an int",
     R"({"objects": [{"name": "A", "layer": 4294967296}]})",
     {},
     {"Probe.json", "object 'A'", "'layer'", "4294967296"}},
    {"an int field past an int",
     particles(R"("maxParticles": 4294967296)"),
     {},
     {"Probe.json", "object 'Fx'", "ParticleEffect.maxParticles", "4294967296"}},
    {"an int field below an int",
     particles(R"("maxParticles": -2147483649)"),
     {},
     {"Probe.json", "object 'Fx'", "ParticleEffect.maxParticles"}},
    {"an int field as a huge fraction",
     particles(R"("randomSeed": 1e300)"),
     {},
     {"Probe.json", "object 'Fx'", "ParticleEffect.randomSeed"}},
    {"more particles than any effect needs",
     particles(R"("maxParticles": 2147483647)"),
     {},
     {"Probe.json", "object 'Fx'", "ParticleEffect.maxParticles", "2147483647"}},
    {"a value nested a hundred thousand deep",
     R"({"objects": [{"name": "A", "position": )" + std::string(100000, '[') + "0" +
         std::string(100000, ']') + "}]}",
     {},
     {"Probe.json", "'A'", "position", "nested more than 1024"}},
    {"a file of more than 2 MB",
     R"({"objects": [{"name": "A", "comment": ")" + std::string(2100000, 'x') + "\"}]}",
     {},
     {"Probe.json", "2100", "at most 2097152 bytes"}},
    // Terrain the renderer cannot fill.
    {"terrain x out of order",
     terrain("[[0, 0], [5, 1], [4, 1], [10, 0]]"),
     {},
     {"Probe.json", "object 'Ground'", "TerrainRenderer.points", "point 2"}},
    {"terrain x repeated",
     terrain("[[0, 0], [5, 1], [5, 2], [10, 0]]"),
     {},
     {"Probe.json", "object 'Ground'", "TerrainRenderer.points", "point 2"}},
    {"terrain point a billion units out",
     terrain("[[0, 0], [1e9, 0]]"),
     {},
     {"Probe.json", "object 'Ground'", "TerrainRenderer.points", "point 1"}},
    // Sizes that reach the screen: a camera of millions of pixels per unit, or a sprite 2^31
    // units wide, had the renderer ask for pictures of hundreds of GB.
    {"a camera of no size",
     oneComponent("Cam", "Camera", R"("orthographicSize": 0)"),
     {},
     {"Probe.json", "object 'Cam'", "Camera.orthographicSize"}},
    {"a camera of negative size",
     oneComponent("Cam", "Camera", R"("orthographicSize": -3)"),
     {},
     {"Probe.json", "object 'Cam'", "Camera.orthographicSize"}},
    {"a camera zoomed to a thousandth of a unit",
     oneComponent("Cam", "Camera", R"("orthographicSize": 0.0002)"),
     {},
     {"Probe.json", "object 'Cam'", "Camera.orthographicSize"}},
    {"a sprite 2^31 units wide",
     oneComponent("Sun", "SpriteRenderer", R"("picture": "sun", "size": [2147483648, 1])"),
     {},
     {"Probe.json", "object 'Sun'", "SpriteRenderer.size", "2147483648"}},
    {"a sprite a billion units high",
     oneComponent("Sun", "SpriteRenderer", R"("picture": "sun", "size": [1, 1e9])"),
     {},
     {"Probe.json", "object 'Sun'", "SpriteRenderer.size"}},
    {"a sprite's pivot a billion sizes away",
     oneComponent("Sun", "SpriteRenderer", R"("picture": "sun", "pivot": [1e9, 0.5])"),
     {},
     {"Probe.json", "object 'Sun'", "SpriteRenderer.pivot"}},
    {"a line a billion units wide",
     oneComponent("Rope", "LineRenderer", R"("points": [[0, 0], [1, 0]], "width": 1e9)"),
     {},
     {"Probe.json", "object 'Rope'", "LineRenderer.width"}},
    {"a grass band a billion units deep",
     oneComponent("Ground", "TerrainRenderer", R"("points": [[0, 0], [5, 0]], "edgeWidth": 1e9)"),
     {},
     {"Probe.json", "object 'Ground'", "TerrainRenderer.edgeWidth"}},
    {"particles a billion units across",
     particles(R"("startSize": [0.2, 1e9])"),
     {},
     {"Probe.json", "object 'Fx'", "ParticleEffect.startSize"}},
    {"particles growing a billionfold",
     particles(R"("sizeOverLife": [1, 1e9])"),
     {},
     {"Probe.json", "object 'Fx'", "ParticleEffect.sizeOverLife"}},
    {"a text a billion pixels high",
     oneComponent("Label", "Text", R"("text": "Go", "fontSize": 1e9)"),
     {},
     {"Probe.json", "object 'Label'", "Text.fontSize"}},
    {"a UI rectangle a billion pixels wide",
     oneComponent("Panel", "UIRect", R"("sizeDelta": [1e9, 10])"),
     {},
     {"Probe.json", "object 'Panel'", "UIRect.sizeDelta"}},
    {"a UI rectangle anchored a billion parents away",
     oneComponent("Panel", "UIRect", R"("anchorMax": [1e9, 1])"),
     {},
     {"Probe.json", "object 'Panel'", "UIRect.anchorMax"}},
    {"a canvas scaled up a trillionfold",
     oneComponent("Canvas", "Canvas", R"("referenceResolution": [1e-12, 1080])"),
     {},
     {"Probe.json", "object 'Canvas'", "Canvas.referenceResolution"}},
    // Joint numbers that stall Box2D's solver or turn its bodies to NaN.
    {"a wheel axis past a float",
     R"({"objects": [{"name": "Car", "components": [{"type": "WheelJoint", "suspension": {"angle": -1e39}}]}]})",
     {},
     {"Probe.json", "object 'Car'", "WheelJoint.suspension.angle"}},
    {"an anchor 1e19 units away",
     R"({"objects": [{"name": "Arm", "components": [{"type": "HingeJoint", "anchor": [0, 1.8e19]}]}]})",
     {},
     {"Probe.json", "object 'Arm'", "HingeJoint.anchor"}},
    {"a motor torque of 2^31",
     R"({"objects": [{"name": "Car", "components": [{"type": "WheelJoint", "motor": {"maxMotorTorque": 2147483648}}]}]})",
     {},
     {"Probe.json", "object 'Car'", "WheelJoint.motor.maxMotorTorque"}},
    {"a spring of negative damping",
     R"({"objects": [{"name": "Link", "components": [{"type": "FixedJoint", "dampingRatio": -5}]}]})",
     {},
     {"Probe.json", "object 'Link'", "FixedJoint.dampingRatio"}},
    // Counts that would swamp the physics broad phase and every per-frame list.
    {"too many objects in one file",
     many("children", R"({"name": "C"})", 10000),
     {},
     {"Probe.json", "Many/C", "more than 10000 objects"}},
    {"too many components on one object",
     many("components", R"({"type": "Recorder"})", 65),
     {},
     {"Probe.json", "object 'Many'", "more than 64 components on one object"}},
    {"too many components in one file",
     many("children",
          R"({"components": [{"type": "Recorder"}, {"type": "Recorder"}, {"type": "Recorder"}]})",
          6667),
     {},
     {"Probe.json", "more than 20000 components"}},

    // A component reference's index is a whole number from 0: counting down from INT64_MIN
    // overflows, and a fraction or a string once silently picked the first component.
    {"a component index of INT64_MIN",
     peerAtIndex("-9223372036854775808"),
     {},
     {"Probe.json", "object 'A'", "Recorder.peer", "-9223372036854775808", "whole number"}},
    {"a negative component index",
     peerAtIndex("-1"),
     {},
     {"Probe.json", "object 'A'", "Recorder.peer", "whole number"}},
    {"a fractional component index",
     peerAtIndex("1.5"),
     {},
     {"Probe.json", "object 'A'", "Recorder.peer", "1.5"}},
    {"a component index as text",
     peerAtIndex("\"0\""),
     {},
     {"Probe.json", "object 'A'", "Recorder.peer", "whole number"}},
    {"a component index past the components",
     peerAtIndex("18446744073709551615"),
     {},
     {"Probe.json", "object 'A'", "Recorder.peer", "at index 18446744073709551615"}},
};

// Diverts the log for one test at a time; gtest builds a new fixture for each test, so `lines`
// starts empty. It is parameterised by Case, yet a plain TEST_F uses it too, and such a test must
// not call GetParam(), since it has no parameter.
class BrokenSceneFileTest : public ::testing::TestWithParam<Case> {
  protected:
    // Registers each component type that the table's rows name. With a type left out, its rows
    // would be refused for the unknown type and never reach the field they are about, so a row
    // with a new component type needs a line here as well.
    void SetUp() override {
        enginetest::registerRecorder();
        Registry::instance().add<Image>();
        Registry::instance().add<ParticleEffect>();
        Registry::instance().add<TerrainRenderer>();
        Registry::instance().add<Camera>();
        Registry::instance().add<SpriteRenderer>();
        Registry::instance().add<LineRenderer>();
        Registry::instance().add<Text>();
        Registry::instance().add<UIRect>();
        Registry::instance().add<Canvas>();
        Registry::instance().add<WheelJoint>();
        Registry::instance().add<HingeJoint>();
        Registry::instance().add<FixedJoint>();
        Time::reset();
        // Diverted last, so nothing logged during the set-up above lands in `lines`. The lambda
        // holds `this`, which ties the sink's life to the fixture's.
        previous = setLogSink([this](const std::string& l) { lines.push_back(l); });
    }
    // The former sink must be back before the fixture is destroyed: a line logged later would
    // otherwise be pushed into a vector that no longer exists.
    void TearDown() override { setLogSink(previous); }
    // In the order logged, so back() is the latest line.
    std::vector<std::string> lines;
    LogSink previous;
};

// Runs once per table row. The load has to fail, leave no scene behind and end its logging with a
// line that holds the row's words.
TEST_P(BrokenSceneFileTest, IsRefusedNamingFileObjectAndField) {
    const Case& c = GetParam();
    // A copy, because the parameter is const and shared, and the scene still has to be added to
    // the files.
    std::map<std::string, std::string> files = c.files;
    files["scenes/Probe.json"] = c.scene;
    // Declared before the content and the engine, and therefore destroyed after them: the folder
    // is there for as long as either could read from it.
    enginetest::ScratchContent folder(files);
    Content content(folder.root());
    Engine engine(content);
    EXPECT_FALSE(engine.loadSceneNow("Probe"));
    // This engine has not loaded anything before, so staying where it was means having no scene. A
    // scene built halfway and then kept would show up here.
    EXPECT_EQ(engine.scene(), nullptr);
    // An ASSERT, since back() on an empty vector is undefined; a load refused in silence has to
    // stop the test here.
    ASSERT_FALSE(lines.empty());
    // Only the last line is judged, so other lines may come before the refusal.
    const std::string& line = lines.back();
    EXPECT_NE(line.find("cannot load scene 'Probe'"), std::string::npos) << line;
    // EXPECT rather than ASSERT, so one run reports each missing word together with the whole
    // line.
    for (const std::string& word : c.mustMention)
        EXPECT_NE(line.find(word), std::string::npos) << "'" << line << "' lacks " << word;
}

// ValuesIn copies the rows, and CaseName supplies the test names. gtest accepts only letters,
// digits and underscores in those and demands that they differ within the suite, so the names of
// two rows must not come down to the same text.
INSTANTIATE_TEST_SUITE_P(Files, BrokenSceneFileTest, ::testing::ValuesIn(kCases),
                         enginetest::CaseName());

// A value a broken file holds is quoted in the refusal as a short excerpt, wherever it sits: the
// line stays readable, and a file of megabytes never becomes a log line of megabytes.
TEST_F(BrokenSceneFileTest, QuotedValuesAreCutToAShortExcerpt) {
    // Twenty times the line length allowed below, yet far under the 2097152 bytes a file may have,
    // so each input is refused for what it holds and not for its size.
    const std::string huge(20000, 'x');
    // Carries its JSON quotes, so it can be pasted in as a value or as a key. The broken-file
    // input uses the bare `huge`, because it has to put something else before the closing quote.
    const std::string quoted = '"' + huge + '"';
    struct Quote {
        const char* name;
        std::string scene;
    };
    // Only the first item spells out Quote: it gives the list its element type, and the others
    // convert to it. Most inputs put the long text where it is itself the fault. The last ends its
    // string in a raw control character, which JSON forbids, so there it is a parse failure that
    // has to be cut short.
    for (const Quote& q : {
             // A long name is still a string, so the component type Nope, which the fixture does
             // not register, gives the load something to refuse while the name is quoted.
             Quote{"an object name", R"({"objects": [{"name": )" + quoted +
                                         R"(, "components": [{"type": "Nope"}]}]})"},
             {"an unknown field", R"({"objects": [{"name": "A", )" + quoted + ": 1}]}"},
             {"a tag", R"({"objects": [{"name": "A", "tag": [)" + quoted + "]}]}"},
             {"a layer", R"({"objects": [{"name": "A", "layer": )" + quoted + "}]}"},
             {"a position", R"({"objects": [{"name": "A", "position": [)" + quoted + ", 0]}]}"},
             {"a component type",
              R"({"objects": [{"name": "A", "components": [{"type": )" + quoted + "}]}]}"},
             {"a component field",
              R"({"objects": [{"name": "A", "components": [{"type": "Recorder", )" + quoted +
                  ": 1}]}]}"},
             {"a field value", R"({"objects": [{"name": "A", "components": [{"type": "Recorder",
                  "label": [)" + quoted +
                                   "]}]}]}"},
             {"a reference", R"({"objects": [{"name": "A", "components": [{"type": "Recorder",
                  "target": {"ref": )" +
                                 quoted + "}}]}]}"},
             {"a template name", R"({"objects": [{"name": "A", "components": [{"type": "Recorder",
                  "prefab": )" + quoted +
                                     "}]}]}"},
             {"a placement", R"({"objects": [{"template": )" + quoted + "}]}"},
             {"a component index", peerAtIndex("[" + quoted + "]")},
             {"a broken file", R"({"objects": [{"name": ")" + huge + "\x01\"}]}"},
         }) {
        // Adds the input's name to a failure, which would otherwise show the same source line for
        // each input.
        SCOPED_TRACE(q.name);
        // One fixture serves all the inputs. Lines kept from the round before would be checked
        // again, and would hide an input that is refused without a word.
        lines.clear();
        // Each round gets its own folder and Content, because a Content remembers a file it has
        // refused and the path is the same every time.
        enginetest::ScratchContent folder({{"scenes/Probe.json", q.scene}});
        Content content(folder.root());
        Engine engine(content);
        EXPECT_FALSE(engine.loadSceneNow("Probe"));
        ASSERT_FALSE(lines.empty());
        // Every line of the round is checked, not just the last: a short refusal does not make up
        // for a huge line logged ahead of it.
        for (const std::string& line : lines) {
            // The failure message is cut as well, or a failing test would print the very text it
            // complains about.
            EXPECT_LT(line.size(), 1000u) << line.substr(0, 300);
            // Some of the value must survive the cut: four x in a row show that an excerpt was
            // quoted and the value not simply dropped.
            EXPECT_NE(line.find("xxxx"), std::string::npos) << line.substr(0, 300);
        }
    }
}

// The current content is one pointer for the whole process. The test makes a folder current inside
// an inner scope, lets it be destroyed there, and looks at the pointer afterwards.
TEST(ContentLifetime, AFolderThatGoesAwayIsNoLongerCurrent) {
    Content* before = Content::current();
    {
        Content gone(std::string(TT_FIXTURES_DIR) + "/content");
        // Set explicitly, so that the folder destroyed at the end of this scope is certain to be
        // the current one.
        Content::setCurrent(&gone);
    }
    // A later reader (a clip, a picture) must find no folder rather than a freed one.
    EXPECT_EQ(Content::current(), nullptr);
    // Puts back what other tests may rely on. The check above is an EXPECT, so this line is
    // reached even when it fails.
    Content::setCurrent(before);
}

}  // namespace
