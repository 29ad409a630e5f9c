/*
 * Loads fixture scenes through the engine and checks the object tree they make, or the log line
 * that explains a refusal. Each test gets its own content, engine and log capture, while the
 * journal shared by Recorder objects is static and so is emptied before each test. A scene that
 * loads is read back by path and compared by pointer. A refused one is judged by the returned
 * false, the logged words and the scene that stays active.
 */
#include <gtest/gtest.h>

#include "core/Content.hpp"
#include "core/ContentError.hpp"
#include "core/Engine.hpp"
#include "core/Log.hpp"
#include "core/Time.hpp"
#include "engine/core/Recorder.hpp"

using namespace engine;
using enginetest::Recorder;

namespace {

class SceneFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        enginetest::registerRecorder();
        Recorder::journal.clear();
        Time::reset();
        // The sink writes to a member through this, so TearDown has to put the old sink back
        // before the fixture is destroyed; a later log line would otherwise reach a dead vector.
        previous = setLogSink([this](const std::string& l) { logLines.push_back(l); });
    }
    void TearDown() override { setLogSink(previous); }

    // Declared before engine, which is built from it: members are made in this order and destroyed
    // in reverse, so content outlives engine.
    Content content{std::string(TT_FIXTURES_DIR) + "/content"};
    Engine engine{content};
    std::vector<std::string> logLines;
    LogSink previous;
};

// Gives null both for a path that finds nothing and for an object without a Recorder.
Recorder* recorderOn(Scene& s, const std::string& path) {
    SceneObject* o = s.find(path);
    return o ? o->get<Recorder>() : nullptr;
}

TEST_F(SceneFileTest, GoodSceneResolvesReferencesGroupsAndTemplates) {
    ASSERT_TRUE(engine.loadSceneNow("Good"));
    Scene& s = *engine.scene();
    Recorder* finish = recorderOn(s, "Finish");
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(finish->target, s.find("Canvas/WinPanel/Tick"));
    EXPECT_EQ(finish->peer, recorderOn(s, "Spawn"));  // a reference to an object further down
    EXPECT_EQ(finish->prefab.name, "parts/Flag");
    EXPECT_FLOAT_EQ(finish->settings.speed, 2.5f);
    EXPECT_EQ(finish->settings.name, "fast");
    ASSERT_EQ(finish->points.size(), 2u);
    EXPECT_EQ(finish->points[1], (Vec2{1, 2}));

    SceneObject* canvas = s.find("Canvas");
    EXPECT_EQ(canvas->tag, "GameCanvas");
    EXPECT_EQ(canvas->layer, 5);
    EXPECT_FALSE(s.find("Canvas/WinPanel")->activeSelf());
    // A parent that is off makes its children inactive in the hierarchy, whatever their own flag
    // says.
    EXPECT_FALSE(s.find("Canvas/WinPanel/Tick")->activeInHierarchy());
    EXPECT_EQ(s.find("Canvas/WinPanel/Tick")->position(), (Vec3{1, 2, 3}));

    // Placed templates keep their own references relative to their root...
    Recorder* flagA = recorderOn(s, "FlagA");
    ASSERT_NE(flagA, nullptr);
    EXPECT_EQ(flagA->label, "flag");
    EXPECT_EQ(flagA->target, s.find("FlagA/Pole/Top"));
    EXPECT_EQ(recorderOn(s, "FlagA/Pole/Top")->target,
              s.find("FlagA"));  // "." is the template root
    EXPECT_EQ(s.find("FlagA/Pole/Top")->position(), (Vec3{10, 3, 0}));
    // ...and overrides change only their copy; a reference in an override is the scene's.
    Recorder* flagB = recorderOn(s, "FlagB");
    EXPECT_EQ(flagB->label, "flagB");
    EXPECT_EQ(flagB->target, s.find("FlagB/Pole/Top"));
    EXPECT_EQ(s.find("FlagB/Pole/Top")->tag, "Top");
    EXPECT_EQ(recorderOn(s, "FlagB/Pole/Top")->target, s.find("Spawn"));
    // FlagA comes from the same template, so a changed tag here would mean that FlagB's override
    // had leaked out of its copy.
    EXPECT_EQ(s.find("FlagA/Pole/Top")->tag, "Untagged");
}

TEST_F(SceneFileTest, BadScenesAreRefusedWithFileObjectAndField) {
    struct Case {
        const char* scene;
        std::vector<std::string> mustMention;
    };
    // The spelling "lable" matters: Recorder has a label, so the corrected word would name a known
    // field and the scene would lose its error.
    const Case cases[] = {
        {"UnknownType", {"UnknownType.json", "Root/Thing", "NoSuchBehaviour"}},
        {"UnknownField", {"UnknownField.json", "Root/Thing", "Recorder.lable"}},
        {"UnknownRef", {"UnknownRef.json", "Root/Thing", "Recorder.target", "Root/Missing"}},
        {"BadTemplateOverride",
         {"BadTemplateOverride.json", "parts/Flag", "Flag/Pole/Top", "Recorder.speeed"}},
    };
    for (const Case& c : cases) {
        logLines.clear();
        EXPECT_FALSE(engine.loadSceneNow(c.scene)) << c.scene;
        // Stops the test when nothing was logged, since back() on an empty vector is undefined.
        // Only the last line is searched, so one message has to hold all the words.
        ASSERT_FALSE(logLines.empty()) << c.scene;
        for (const std::string& word : c.mustMention)
            EXPECT_NE(logLines.back().find(word), std::string::npos)
                << c.scene << ": '" << logLines.back() << "' does not mention " << word;
    }
}

TEST_F(SceneFileTest, BrokenSceneLeavesTheCurrentSceneInPlace) {
    ASSERT_TRUE(engine.loadSceneNow("Good"));
    EXPECT_FALSE(engine.loadSceneNow("UnknownRef"));
    EXPECT_EQ(engine.activeSceneName(), "Good");
    EXPECT_NE(engine.scene()->find("Finish"), nullptr);
}

TEST_F(SceneFileTest, OnlyCatalogueNamesLoadAndNoneBecomesAPath) {
    // Good itself is a loadable name, yet the same name with a folder or an extension is refused.
    for (const char* name : {"NoSuchScene", "../../etc/passwd", "scenes/Good", "Good.json", ""}) {
        logLines.clear();
        EXPECT_FALSE(engine.loadScene(name)) << name;
        ASSERT_EQ(logLines.size(), 1u) << name;
        EXPECT_NE(logLines[0].find("not in the scene catalogue"), std::string::npos);
    }
}

TEST_F(SceneFileTest, TemplateCopiesAreNamedAsClonesAndPlaced) {
    ASSERT_TRUE(engine.loadSceneNow("Good"));
    Scene& s = *engine.scene();
    // Emptied after the load, so that the comparison below sees only the hooks run by this one
    // copy.
    Recorder::journal.clear();
    SceneObject* copy = s.instantiate("parts/Flag", {5, 6, 0}, Quat::fromZ(90));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "Flag(Clone)");
    EXPECT_EQ(copy->child(0)->name, "Pole");  // only the root carries the suffix
    EXPECT_NEAR(copy->position().x, 5, 1e-5);
    EXPECT_NEAR(copy->eulerZ(), 90, 1e-3);
    // The pole sits one unit along the copy's rotated up axis.
    EXPECT_NEAR(s.find("Flag(Clone)/Pole")->position().x, 4, 1e-5);
    EXPECT_EQ(copy->get<Recorder>()->target, copy->find("Pole/Top"));
    // Creation hooks of a copy run at once, root first.
    EXPECT_EQ(Recorder::journal, (std::vector<std::string>{"flag.awake", "top.awake"}));

    EXPECT_EQ(s.instantiate("parts/NoSuchTemplate", {}), nullptr);
    EXPECT_EQ(s.instantiate("../escape", {}), nullptr);
}

}  // namespace
