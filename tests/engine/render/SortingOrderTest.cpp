// The world's drawing order: sorting layer, then order in layer, then render queue, then z.
#include <gtest/gtest.h>

#include "core/ContentError.hpp"
#include "core/Scene.hpp"
#include "render/RenderOrder.hpp"
#include "render/SortingLayers.hpp"
#include "render/SpriteRenderer.hpp"
#include "render/TerrainRenderer.hpp"

using namespace engine;

namespace {

struct Drawn {
    const char* name;
    const char* layer;
    int order, queue;
    float z;
};

TEST(SortingOrder, LayerThenOrderThenQueueThenDistance) {
    SortingLayers::set(
        {"Background", "Backdrop", "Terrain", "Default", "Vehicle", "Effects", "Foreground"});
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
    a->add<SpriteRenderer>()->setEnabled(false);
    auto* b = s.createObject("b");
    b->add<SpriteRenderer>();
    b->setActive(false);
    auto* t = s.createObject("track");
    auto* terrain = t->add<TerrainRenderer>();
    EXPECT_EQ(terrain->sortingLayer, "Terrain");
    EXPECT_EQ(terrain->renderQueue, 3000);
    auto order = RenderOrder::sorted(s);
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(order[0], terrain);
}

}  // namespace
