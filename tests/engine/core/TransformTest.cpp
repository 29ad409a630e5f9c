/*
 * Checks the placement arithmetic and the object tree on small scenes built in code, without
 * content files or an engine. Local values are set on parents and children and the world values
 * are read back, then objects are moved between parents, reordered and looked up. The steps within
 * a test build on each other, so their order matters.
 */
#include <gtest/gtest.h>

#include "core/Scene.hpp"

using namespace engine;

namespace {

// Rotations go through floating point, so the axes are compared with a tolerance instead of
// exactly.
void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST(TransformTest, WorldPlacementComposesParentRotationScaleAndZ) {
    Scene s("t", nullptr);
    SceneObject* p = s.createObject("P");
    p->setLocalPosition({10, 0, 1});
    p->setLocalEulerZ(90);
    p->setLocalScale({2, 2, 1});
    SceneObject* c = s.createObject("C", p);
    c->setLocalPosition({1, 0, 2});
    // The local (1, 0) is scaled by 2 to (2, 0), turned by 90 degrees to (0, 2) and moved by (10,
    // 0) to (10, 2). The depths add up: 1 + 2 = 3.
    expectNear(c->position(), {10, 2, 3});
    EXPECT_NEAR(c->eulerZ(), 90, 1e-3);
    EXPECT_NEAR(c->right().x, 0, 1e-5);
    EXPECT_NEAR(c->right().y, 1, 1e-5);
    // This sets a world position, so the parent's placement has to be undone to get the local one.
    c->setPosition({0, 0, 0});
    expectNear(c->position(), {0, 0, 0});
    expectNear(p->inverseTransformPoint(p->transformPoint({3, 4, 5})), {3, 4, 5});
}

TEST(TransformTest, ReparentingKeepsOrResetsTheWorldPlacement) {
    Scene s("t", nullptr);
    SceneObject* a = s.createObject("A");
    a->setLocalPosition({5, 5, 0});
    a->setLocalEulerZ(30);
    SceneObject* c = s.createObject("C");
    c->setLocalPosition({1, 2, 0});
    c->setParent(a, true);
    expectNear(c->position(), {1, 2, 0});
    EXPECT_NEAR(c->eulerZ(), 0, 1e-3);
    c->setParent(nullptr, true);  // back to the scene root, still where it was
    expectNear(c->position(), {1, 2, 0});
    c->setParent(a, false);  // local values kept: it moves with its new parent
    expectNear(c->localPosition(), {1, 2, 0});
    // The object's own angle was back at 0 at the root, so it now shows just the parent's 30
    // degrees.
    EXPECT_NEAR(c->eulerZ(), 30, 1e-3);
    EXPECT_EQ(c->parent(), a);
    EXPECT_EQ(s.roots().size(), 1u);
    a->setParent(c);  // a cycle is refused
    EXPECT_EQ(a->parent(), nullptr);
}

TEST(TransformTest, SiblingOrderAndLookups) {
    Scene s("t", nullptr);
    SceneObject* root = s.createObject("Root");
    for (const char* n : {"a", "b", "c"}) s.createObject(n, root);
    EXPECT_EQ(root->child(2)->name, "c");
    EXPECT_EQ(root->child(3), nullptr);
    // Moving c to the front gives c, a, b, which is why a has index 1 below.
    root->child(2)->setSiblingIndex(0);
    EXPECT_EQ(root->child(0)->name, "c");
    EXPECT_EQ(root->find("a")->siblingIndex(), 1);
    root->find("b")->tag = "Ground";
    EXPECT_EQ(s.findWithTag("Ground"), root->find("b"));
    root->setActive(false);  // inactive objects are not found by tag
    EXPECT_EQ(s.findWithTag("Ground"), nullptr);
    // The ".." steps back up to Root, and a path still finds objects under an inactive root.
    EXPECT_EQ(s.find("Root/a/../b"), root->find("b"));
}

TEST(TransformTest, ZAngleOfQuaternions) {
    // Angles are reported within one turn from 0, so -90 reads as 270 and 720 as 0.
    const float cases[][2] = {{0, 0}, {45, 45}, {-90, 270}, {359, 359}, {720, 0}, {190, 190}};
    for (auto& c : cases) EXPECT_NEAR(Quat::fromZ(c[0]).zDegrees(), c[1], 1e-3) << c[0];
    // A card turned about y still reports its z angle.
    EXPECT_NEAR(Quat::fromEuler(0, 60, 30).zDegrees(), 30, 1e-3);
}

}  // namespace
