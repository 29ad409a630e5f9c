/*
 * Builds small object trees in scenes without content and checks how local values, parents and
 * world placement depend on each other. Most tests set local values or change a parent, then read
 * the world values back within a tolerance. The test of kept frames is stricter: it works out the
 * same frame again from the root down and compares the bits. The rest covers sibling order, lookup
 * by path and tag, and reading a z angle from a quaternion.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <utility>

#include "core/Scene.hpp"

using namespace engine;

namespace {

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
    // The child's (1, 0, 2) is scaled to (2, 0, 2), turned by 90 degrees to (0, 2, 2), then moved
    // by (10, 0, 1). Scaling after the turn, or leaving out z, would give another point.
    expectNear(c->position(), {10, 2, 3});
    EXPECT_NEAR(c->eulerZ(), 90, 1e-3);
    EXPECT_NEAR(c->right().x, 0, 1e-5);
    EXPECT_NEAR(c->right().y, 1, 1e-5);
    // The value is a world position, so it has to be taken back through the parent: the local
    // position becomes (0, 5, -1), not zero.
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
    // The move back to the root left a local angle of 0, so the world angle is now just the
    // parent's 30.
    EXPECT_NEAR(c->eulerZ(), 30, 1e-3);
    EXPECT_EQ(c->parent(), a);
    // Only A is left: a child must leave the list of roots when it gets a parent.
    EXPECT_EQ(s.roots().size(), 1u);
    a->setParent(c);  // a cycle is refused
    EXPECT_EQ(a->parent(), nullptr);
}

// The world frame made afresh from the local values up the chain.
void freshFrame(const SceneObject& o, Vec3& pos, Quat& rot, Vec3& scale) {
    if (!o.parent()) {
        pos = o.localPosition(), rot = o.localRotation(), scale = o.localScale();
        return;
    }
    Vec3 ppos, pscale;
    Quat prot;
    // The parent's frame comes first, then one composeFrame step per level. Grouping the steps in
    // another way could round differently and break the bit comparison.
    freshFrame(*o.parent(), ppos, prot, pscale);
    composeFrame(ppos, prot, pscale, o.localPosition(), o.localRotation(), o.localScale(), pos, rot,
                 scale);
}

// Bit for bit: runs and times rest on the world frames, kept or made afresh.
void expectFresh(const SceneObject& o, const char* change) {
    Vec3 pos, scale;
    Quat rot;
    freshFrame(o, pos, rot, scale);
    Vec3 kept = o.position(), keptScale = o.lossyScale();
    Quat keptRot = o.rotation();
    // Compares bytes because == treats 0 and minus zero as equal, and the last change in the table
    // below sets a minus zero.
    EXPECT_EQ(std::memcmp(&kept, &pos, sizeof pos), 0) << o.name << " after " << change;
    EXPECT_EQ(std::memcmp(&keptRot, &rot, sizeof rot), 0) << o.name << " after " << change;
    EXPECT_EQ(std::memcmp(&keptScale, &scale, sizeof scale), 0) << o.name << " after " << change;
}

TEST(TransformTest, AKeptWorldFrameFollowsEveryChangeAboveIt) {
    Scene s("t", nullptr);
    SceneObject* root = s.createObject("Root");
    SceneObject* mid = s.createObject("Mid", root);
    SceneObject* leaf = s.createObject("Leaf", mid);
    SceneObject* other = s.createObject("Other");
    other->setLocalPosition({-3, 7, 0});
    other->setLocalEulerZ(45);
    mid->setLocalPosition({1, 0, 0});
    leaf->setLocalPosition({0, 2, 1});
    // The changes run in this order on one tree and build on each other: the middle can only come
    // back to the root after it has gone to the other parent.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"the root moved",
         [&] {
             root->setLocalPosition({4, 5, 0});
         }},
        {"the middle turned", [&] { mid->setLocalEulerZ(30); }},
        {"the root scaled",
         [&] {
             root->setLocalScale({2, 3, 1});
         }},
        {"the leaf placed in the world",
         [&] {
             leaf->setPosition({9, 9, 0});
         }},
        {"the root turned in the world", [&] { root->setRotation(Quat::fromZ(-60)); }},
        {"the middle under another parent", [&] { mid->setParent(other, false); }},
        {"the middle back, keeping its world place", [&] { mid->setParent(root, true); }},
        {"the leaf made a root", [&] { leaf->setParent(nullptr, true); }},
        {"the leaf under the middle again", [&] { leaf->setParent(mid, false); }},
        {"a zero set as minus zero",
         [&] {
             mid->setLocalPosition({-0.0f, 0, 0});
         }},
    };
    for (const auto& [change, make] : changes) {
        // Without this read, a frame first made after the change would be right even if changes
        // never marked kept frames as stale.
        for (SceneObject* o : {leaf, mid}) (void)o->position();  // kept before the change
        make();
        for (SceneObject* o : {leaf, mid, other}) expectFresh(*o, change);
    }
}

TEST(TransformTest, SiblingOrderAndLookups) {
    Scene s("t", nullptr);
    SceneObject* root = s.createObject("Root");
    for (const char* n : {"a", "b", "c"}) s.createObject(n, root);
    EXPECT_EQ(root->child(2)->name, "c");
    EXPECT_EQ(root->child(3), nullptr);
    // Moving c to the front gives the order c, a, b, so a goes from index 0 to 1.
    root->child(2)->setSiblingIndex(0);
    EXPECT_EQ(root->child(0)->name, "c");
    EXPECT_EQ(root->find("a")->siblingIndex(), 1);
    root->find("b")->tag = "Ground";
    EXPECT_EQ(s.findWithTag("Ground"), root->find("b"));
    root->setActive(false);  // inactive objects are not found by tag
    EXPECT_EQ(s.findWithTag("Ground"), nullptr);
    // The ".." steps from a back up to Root. Root is inactive by now, so this also shows that
    // lookup by path, unlike lookup by tag, still finds inactive objects.
    EXPECT_EQ(s.find("Root/a/../b"), root->find("b"));
}

TEST(TransformTest, ZAngleOfQuaternions) {
    // Pairs of the angle put in and the angle read back, which is brought into one turn from 0:
    // -90 reads as 270 and 720 as 0.
    const float cases[][2] = {{0, 0}, {45, 45}, {-90, 270}, {359, 359}, {720, 0}, {190, 190}};
    for (auto& c : cases) EXPECT_NEAR(Quat::fromZ(c[0]).zDegrees(), c[1], 1e-3) << c[0];
    // A card turned about y still reports its z angle.
    EXPECT_NEAR(Quat::fromEuler(0, 60, 30).zDegrees(), 30, 1e-3);
}

}  // namespace
