// Shapes the track is made of: a ball must come to rest on them, whatever order or quality of
// points the content gives, and broken shapes must never abort the process.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/Log.hpp"
#include "engine/physics/PhysicsScene.hpp"
#include "physics/PolygonCollider.hpp"
#include "physics/ShapeGeometry.hpp"

using namespace engine;
using physicstest::PhysicsScene;

namespace {

// Silences the log for tests that feed broken shapes on purpose, and counts the lines.
class QuietLog {
  public:
    QuietLog() {
        previous_ = setLogSink([this](const std::string&) { ++lines; });
    }
    ~QuietLog() { setLogSink(previous_); }
    int lines = 0;

  private:
    LogSink previous_;
};

float restingHeight(PhysicsScene& s, SceneObject* ball, int steps = 150) {
    s.step(steps);
    return ball->position().y;
}

struct ChainCase {
    const char* name;
    std::vector<Vec2> points;  // all on one straight line
};

class ChainOrder : public ::testing::TestWithParam<ChainCase> {};

TEST_P(ChainOrder, BallDroppedOnTheChainRestsOnIt) {
    PhysicsScene s;
    const auto& pts = GetParam().points;
    s.groundLine(pts);
    SceneObject* ball = s.ball({0, 3}, 0.5f);
    s.step(60);
    // Its centre is one radius above the line (a ball on the slope rolls along it).
    Vec2 a = pts.front(), b = pts.back(), c = ball->position().xy();
    Vec2 d = (b - a) / (b - a).length();
    float above = std::fabs((c.x - a.x) * d.y - (c.y - a.y) * d.x);
    EXPECT_NEAR(above, 0.5f, 0.03f) << GetParam().name;
    EXPECT_GT(c.y, a.y + (c.x - a.x) / (b.x - a.x) * (b.y - a.y)) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    BothOrders, ChainOrder,
    ::testing::Values(
        ChainCase{"left to right", {{-20, 0}, {-5, 0}, {5, 0}, {20, 0}}},
        ChainCase{"right to left", {{20, 0}, {5, 0}, {-5, 0}, {-20, 0}}},
        // Near-duplicate points (closer than Box2D's slop) are welded instead of aborting.
        ChainCase{"with duplicate points",
                  {{-20, 1}, {-3, 1}, {-3.001f, 1}, {-3.001f, 1}, {3, 1}, {3.0001f, 1}, {20, 1}}},
        ChainCase{"a slope up", {{-20, -2}, {20, 2}}},
        ChainCase{"a slope down", {{20, -2}, {-20, 2}}}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST(ChainSides, CeilingChainHoldsFromBelowAndGroundChainLetsItThrough) {
    // A ball thrown upwards into a line: "above" is solid overhead, the default lets it pass.
    for (const char* side : {"above", "below"}) {
        PhysicsScene s;
        s.world().setGravity({0, 0});
        SceneObject* line = s.groundLine({{-10, 2}, {10, 2}});
        line->get<EdgeCollider>()->setSolidSide(side);
        SceneObject* ball = s.ball({0, 0}, 0.5f);
        ball->get<RigidBody>()->setVelocity({0, 5});
        s.step(60);
        if (std::string(side) == "above")
            EXPECT_LT(ball->position().y, 2) << side;
        else
            EXPECT_GT(ball->position().y, 3) << side;
    }
}

TEST(PolygonGround, ConcaveAndLargeOutlinesAreSplitAndHoldABall) {
    // A U-shaped cup of 12 points: concave and more than Box2D's 8 vertices.
    PhysicsScene s;
    SceneObject* cup = s.scene.createObject("Cup");
    cup->add<PolygonCollider>()->setPoints({{-3, 0},
                                            {3, 0},
                                            {3, 3},
                                            {2, 3},
                                            {2, 1.5f},
                                            {1, 1},
                                            {0, 1},
                                            {-1, 1},
                                            {-2, 1.5f},
                                            {-2, 3},
                                            {-3, 3},
                                            {-3, 2}});
    EXPECT_GT(cup->get<PolygonCollider>()->fixtures().size(), 1u);
    SceneObject* ball = s.ball({0, 4}, 0.4f);
    EXPECT_NEAR(restingHeight(s, ball), 1.4f, 0.03f);
    EXPECT_NEAR(ball->position().x, 0, 0.05f);
}

TEST(BrokenShapes, AreRefusedWithALogLineNotAnAbort) {
    QuietLog quiet;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    PhysicsScene s;
    SceneObject* o = s.scene.createObject("Broken");
    auto* poly = o->add<PolygonCollider>();
    poly->setPoints({{0, 0}, {1, 0}, {2, 0}});  // no area
    EXPECT_TRUE(poly->fixtures().empty());
    poly->setPoints({{0, 0}, {0.001f, 0}, {0.001f, 0.001f}});  // smaller than Box2D's slop
    EXPECT_TRUE(poly->fixtures().empty());
    poly->setPoints({{0, 0}, {nan, 1}, {1, 1}, {1, 0}});  // a broken point is dropped
    EXPECT_EQ(poly->fixtures().size(), 1u);

    SceneObject* e = s.scene.createObject("BrokenLine");
    auto* edge = e->add<EdgeCollider>();
    edge->setPoints({{1, 1}, {1.001f, 1}, {1.002f, 1.001f}});  // all within the weld distance
    EXPECT_TRUE(edge->fixtures().empty());

    SceneObject* c = s.scene.createObject("BrokenCircle");
    c->add<CircleCollider>()->setRadius(nan);
    c->setLocalScale({0, 0, 1});  // a zero scale squeezes the circle to nothing
    c->get<CircleCollider>()->setOffset({0.1f, 0});
    EXPECT_TRUE(c->get<CircleCollider>()->fixtures().empty());
    s.step(3);
    EXPECT_GT(quiet.lines, 0);
}

TEST(ShapeGeometry, ConvexPiecesHaveAtMostEightCountedClockwisePointsAndKeepTheArea) {
    // A regular 20-gon and a star, both given clockwise.
    std::vector<Vec2> circle, star;
    for (int i = 0; i < 20; ++i) {
        float a = -2 * Pi * i / 20;
        circle.push_back({std::cos(a), std::sin(a)});
        float r = i % 2 ? 0.4f : 1.0f;
        star.push_back({r * std::cos(a), r * std::sin(a)});
    }
    for (const auto* outline : {&circle, &star}) {
        auto pieces = geometry::convexPieces(*outline);
        ASSERT_FALSE(pieces.empty());
        float total = 0;
        for (auto& p : pieces) {
            EXPECT_LE(p.size(), 8u);
            EXPECT_TRUE(geometry::isConvex(p));
            total += geometry::signedArea2(p) / 2;
        }
        EXPECT_NEAR(total, -geometry::signedArea2(*outline) / 2, 1e-3f);
    }
}

TEST(Gravity, ABallFallsHalfGTimesTSquared) {
    PhysicsScene s;
    SceneObject* ball = s.ball({0, 100});
    s.step(50);  // one second
    // Box2D integrates velocity first, so after n steps it has fallen g dt^2 n (n + 1) / 2.
    const float g = 9.81f, n = 50, dt = PhysicsScene::Dt;
    EXPECT_NEAR(100 - ball->position().y, g * dt * dt * n * (n + 1) / 2, 1e-3f);
    EXPECT_NEAR(ball->get<RigidBody>()->velocity().y, -g, 1e-3f);
    EXPECT_NEAR(ball->get<RigidBody>()->position().y, ball->position().y, 1e-6f);
}

}  // namespace
