// The world's drawing order: sorting layer, then order in layer, then render queue, then z.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/ContentError.hpp"
#include "core/Scene.hpp"
#include "engine/CaseName.hpp"
#include "render/RenderOrder.hpp"
#include "render/SortingLayers.hpp"
#include "render/SpriteRenderer.hpp"
#include "render/TerrainRenderer.hpp"

using namespace engine;

namespace {

// Checks the order in which RenderOrder returns a scene's renderers, both sorted from scratch and
// kept from one call to the next. The first two tests give renderers known keys or hide them, and
// compare the result with a fixed answer. The parameterised test takes RenderOrder::sorted as its
// reference: the scene's own RenderOrder is read, one OrderChange is applied, and the kept order
// must equal a fresh sort again. The rebuilds and keyReads counters show how much work that took.
struct Drawn {
    const char* name;
    const char* layer;
    int order, queue;
    float z;
};

TEST(SortingOrder, LayerThenOrderThenQueueThenDistance) {
    // The layers are named from back to front. The list is set without reference to a scene, so it
    // outlasts this one and is replaced with an empty list at the end of the test.
    SortingLayers::set(
        {"Background", "Backdrop", "Terrain", "Default", "Vehicle", "Effects", "Foreground"});
    // Listed out of drawing order, so creation order alone cannot give the expected result. Single
    // keys decide within a layer: ground precedes water by queue (2000 before 3000), farHill
    // precedes nearHill by the larger z (5 before 1), and coin precedes flag by order (-1 before
    // 0).
    const Drawn scene[] = {
        {"dust", "Effects", 0, 3000, 0},     {"sky", "Background", 0, 3000, 0},
        {"body", "Vehicle", 0, 3000, 0},     {"wheel", "Vehicle", 1, 3000, 0},
        {"farHill", "Backdrop", 0, 3000, 5}, {"nearHill", "Backdrop", 0, 3000, 1},
        {"water", "Terrain", 0, 3000, 0},    {"ground", "Terrain", 0, 2000, 0},
        {"coin", "Default", -1, 3000, 0},    {"flag", "Default", 0, 3000, 0},
    };
    Scene s("Sorting", nullptr);
    for (const auto& d : scene) {
        auto* o = s.createObject(d.name);
        o->setPosition({0, 0, d.z});
        auto* r = o->add<SpriteRenderer>();
        r->sortingLayer = d.layer;
        r->orderInLayer = d.order;
        r->renderQueue = d.queue;
    }
    std::vector<std::string> got;
    for (Renderer* r : RenderOrder::sorted(s)) got.push_back(r->object().name);
    EXPECT_EQ(got, (std::vector<std::string>{"sky", "farHill", "nearHill", "ground", "water",
                                             "coin", "flag", "body", "wheel", "dust"}));
    SortingLayers::set({});
}

TEST(SortingOrder, HiddenAndDisabledRenderersAreLeftOutAndTerrainDefaultsToItsLayer) {
    Scene s("Sorting", nullptr);
    auto* a = s.createObject("a");
    // Two ways of not being drawn are covered: here the component is disabled, while b keeps an
    // enabled renderer on an inactive object. That leaves the terrain as the one entry in the
    // order.
    a->add<SpriteRenderer>()->setEnabled(false);
    auto* b = s.createObject("b");
    b->add<SpriteRenderer>();
    b->setActive(false);
    auto* t = s.createObject("track");
    auto* terrain = t->add<TerrainRenderer>();
    EXPECT_EQ(terrain->sortingLayer, "Terrain");
    EXPECT_EQ(terrain->renderQueue, 3000);
    auto order = RenderOrder::sorted(s);
    // Stops the test on a wrong count, because the next line reads the first element.
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(order[0], terrain);
}

}  // namespace

namespace {

// The order kept between frames must always be the order built from scratch, whatever scripts
// change, and must not be built from the hierarchy again while nothing about it changed.
struct OrderChange {
    const char* name;
    std::function<void(Scene&)> apply;
    bool rebuilds;  // from the hierarchy (else only sorted again, or not at all)
};

class KeptOrder : public testing::TestWithParam<OrderChange> {};

TEST_P(KeptOrder, FollowsEveryChangeAsAFreshSortWould) {
    Scene s("Sorting", nullptr);
    auto* group = s.createObject("group");
    // Even sprites sit at the root and odd ones under the group, with orders 0, 1, 2, 0, 1, 2.
    // Each order is thus shared by one root sprite and one child (s0 and s3, s1 and s4, s2 and
    // s5), so equal keys have to be settled the same way in both orders.
    for (int i = 0; i < 6; ++i) {
        auto* o = s.createObject("s" + std::to_string(i), i % 2 ? group : nullptr);
        o->add<SpriteRenderer>()->orderInLayer = i % 3;
    }
    auto& kept = s.service<RenderOrder>();
    ASSERT_EQ(kept.current(), RenderOrder::sorted(s));
    // Taken after the first read, so that the initial build is not counted against the change.
    long built = kept.rebuilds(), reads = kept.keyReads();
    kept.current();
    EXPECT_EQ(kept.rebuilds(), built) << "built again with nothing changed";
    EXPECT_EQ(kept.keyReads(), reads) << "keys read again with nothing changed";
    GetParam().apply(s);
    // Comes before the comparison so that the cases calling destroy() are judged on the scene
    // without what they destroyed.
    s.flushDestroyed();
    EXPECT_EQ(kept.current(), RenderOrder::sorted(s));
    // An exact count catches both faults: a missed rebuild after a hierarchy change, and a
    // needless one after a change of keys or visibility.
    EXPECT_EQ(kept.rebuilds(), built + (GetParam().rebuilds ? 1 : 0));
}

// A child needs its parent in the path, as in "group/s5". The object must exist, since the result
// of find() is used unchecked.
SpriteRenderer* spriteOf(Scene& s, const char* name) {
    return s.find(name)->get<SpriteRenderer>();
}

// Cases that alter a sort key or hide something expect no rebuild. Those that add, destroy or move
// an object or renderer within the hierarchy expect exactly one.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeptOrder,
    testing::Values(
        OrderChange{"OrderInLayer", [](Scene& s) { spriteOf(s, "s4")->orderInLayer = -5; }, false},
        OrderChange{"RenderQueue", [](Scene& s) { spriteOf(s, "s0")->renderQueue = 4000; }, false},
        OrderChange{"SortingLayer",
                    [](Scene& s) { spriteOf(s, "s2")->sortingLayer = "Background"; }, false},
        OrderChange{"DistanceOfAnObject",
                    [](Scene& s) {
                        s.find("group/s3")->setPosition({0, 0, 7});
                    },
                    false},
        OrderChange{"OwnDistance",
                    [](Scene& s) {
                        s.find("s2")->setLocalPosition({0, 0, 3});
                    },
                    false},
        OrderChange{"DistanceOfAParent",
                    [](Scene& s) {
                        // Shifts the world z of s1, s3 and s5 without touching them, so a change
                        // noticed only on the sprite's own object would be missed.
                        s.find("group")->setPosition({0, 0, 4});
                    },
                    false},
        OrderChange{"Hidden", [](Scene& s) { s.find("s2")->setActive(false); }, false},
        OrderChange{"ParentHidden", [](Scene& s) { s.find("group")->setActive(false); }, false},
        OrderChange{"Disabled", [](Scene& s) { spriteOf(s, "group/s5")->setEnabled(false); },
                    false},
        OrderChange{"NewObject", [](Scene& s) { s.createObject("late")->add<SpriteRenderer>(); },
                    true},
        OrderChange{"NewRendererOnAnObject",
                    [](Scene& s) { s.find("group")->add<SpriteRenderer>()->orderInLayer = 1; },
                    true},
        OrderChange{"Destroyed", [](Scene& s) { s.destroy(s.find("group/s1")); }, true},
        OrderChange{"RendererDestroyed", [](Scene& s) { s.destroy(spriteOf(s, "s4")); }, true},
        OrderChange{"Reparented", [](Scene& s) { s.find("s0")->setParent(s.find("group")); }, true},
        OrderChange{"SiblingOrder", [](Scene& s) { s.find("s4")->setSiblingIndex(0); }, true}),
    enginetest::CaseName());

}  // namespace
