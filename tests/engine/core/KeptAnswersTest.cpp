// What the scene keeps between frames so that a long level's scripts and systems do not walk every
// object: tag look-ups and the list of moved objects must follow every change a fresh walk sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/Scene.hpp"

using namespace engine;

namespace {

struct TagChange {
    const char* name;
    std::function<void(Scene&)> apply;
    const char* expected;  // the object found for "Ground" afterwards, "" for none
};

class KeptTagAnswer : public testing::TestWithParam<TagChange> {};

// Two candidates, "a" first; the answer is asked for before the change so that it is kept.
TEST_P(KeptTagAnswer, FollowsEveryChangeAsAFreshLookWould) {
    Scene s("Tags", nullptr);
    SceneObject* root = s.createObject("Root");
    s.createObject("a", root)->tag = "Ground";
    s.createObject("b", root)->tag = "Ground";
    s.createObject("c", root);
    ASSERT_EQ(s.findWithTag("Ground"), s.find("Root/a"));
    ASSERT_EQ(s.findWithTag("Wall"), nullptr);
    GetParam().apply(s);
    s.flushDestroyed();
    std::string expected = GetParam().expected;
    EXPECT_EQ(s.findWithTag("Ground"), expected.empty() ? nullptr : s.find(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeptTagAnswer,
    testing::Values(
        TagChange{"Unchanged", [](Scene&) {}, "Root/a"},
        TagChange{"TagTakenAway", [](Scene& s) { s.find("Root/a")->tag = "Untagged"; }, "Root/b"},
        TagChange{"TagGivenToAnEarlierObject",
                  [](Scene& s) {
                      s.find("Root/a")->tag = "Untagged";
                      s.findWithTag("Ground");
                      s.find("Root")->tag = "Ground";
                  },
                  "Root"},
        TagChange{"Hidden", [](Scene& s) { s.find("Root/a")->setActive(false); }, "Root/b"},
        TagChange{"ParentHidden", [](Scene& s) { s.find("Root")->setActive(false); }, ""},
        TagChange{"ShownAgain",
                  [](Scene& s) {
                      s.find("Root/a")->setActive(false);
                      s.findWithTag("Ground");
                      s.find("Root/a")->setActive(true);
                  },
                  "Root/a"},
        TagChange{"Destroyed", [](Scene& s) { s.destroy(s.find("Root/a")); }, "Root/b"},
        TagChange{"NewObjectFirstInTheWall",
                  [](Scene& s) {
                      s.find("Root/a")->tag = "Wall";
                      s.find("Root/b")->tag = "Wall";
                      s.findWithTag("Ground");
                      s.createObject("late")->tag = "Ground";
                  },
                  "late"}),
    [](const testing::TestParamInfo<TagChange>& info) { return std::string(info.param.name); });

std::vector<SceneObject*> taken(Scene& s) {
    std::vector<SceneObject*> out;
    s.takeMoved(out);
    std::sort(out.begin(), out.end());
    return out;
}

// The physics world teleports only bodies under listed objects: a move that is not listed would
// leave a body behind its picture.
TEST(MovedObjects, ListsEveryWayOfMovingOnceAndForgetsTheDestroyed) {
    Scene s("Moves", nullptr);
    SceneObject* a = s.createObject("a");
    SceneObject* b = s.createObject("b");
    SceneObject* c = s.createObject("c", a);
    a->setLocalPosition({1, 0, 0});  // before anyone asked: not listed
    s.trackMoves();
    EXPECT_TRUE(taken(s).empty());

    a->setLocalPosition({1, 0, 0});  // the same place is no move
    c->setLocalScale({1, 1, 1});
    EXPECT_TRUE(taken(s).empty());

    using Move = std::function<void()>;
    const std::vector<Move> moves{
        [&] { b->setLocalPosition({0, 2, 0}); }, [&] { b->setPosition({3, 2, 0}); },
        [&] { b->setLocalEulerZ(30); },          [&] { b->setRotation(Quat::fromZ(60)); },
        [&] { b->setLocalScale({2, 2, 1}); },    [&] { b->setParent(a, false); },
        [&] { b->setParent(nullptr, true); }};
    for (const Move& move : moves) {
        move();
        EXPECT_EQ(taken(s), std::vector<SceneObject*>{b}) << "move " << &move - &*moves.begin();
    }
    b->setLocalPosition({5, 5, 0});
    b->setLocalPosition({6, 5, 0});
    c->setLocalEulerZ(10);
    std::vector<SceneObject*> both{b, c};
    std::sort(both.begin(), both.end());
    EXPECT_EQ(taken(s), both) << "each listed once";

    c->setLocalPosition({0, 1, 0});
    s.destroy(c);
    s.flushDestroyed();
    EXPECT_TRUE(taken(s).empty());
}

}  // namespace
