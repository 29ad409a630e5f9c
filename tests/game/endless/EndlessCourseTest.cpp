// The endless track's shape: the same seed gives the same points, chunks join without a seam,
// and the track grows harder with distance.
#include "endless/EndlessCourse.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "endless/EndlessSeed.hpp"

using game::endless::Chunk;
using game::endless::CourseStyle;
using game::endless::EndlessCourse;

namespace {

const CourseStyle Style{1, 1, 1, 3, 7};

bool samePoints(const std::vector<engine::Vec2>& a, const std::vector<engine::Vec2>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::memcmp(&a[i], &b[i], sizeof a[i]) != 0) return false;
    return true;
}

// FNV-1a over the bits of every point, coin, can and prop of the first chunks.
std::uint64_t fingerprint(EndlessCourse& course, int chunks) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    auto add = [&h](const void* data, std::size_t n) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ bytes[i]) * 0x100000001b3ull;
    };
    for (int i = 0; i < chunks; ++i) {
        const Chunk c = course.chunk(i);
        for (const auto* list : {&c.ground, &c.coins, &c.cans})
            for (engine::Vec2 p : *list) add(&p, sizeof p);
        for (const auto& p : c.props) {
            add(&p.at, sizeof p.at);
            add(&p.kind, sizeof p.kind);
            add(&p.size, sizeof p.size);
        }
    }
    return h;
}

// How far the ground climbs and falls over a chunk, per unit of length.
double roughness(const Chunk& c) {
    double total = 0;
    for (std::size_t i = 1; i < c.ground.size(); ++i)
        total += std::fabs(c.ground[i].y - c.ground[i - 1].y);
    return total / (c.x1 - c.x0);
}

}  // namespace

TEST(EndlessCourseTest, TheSameSeedGivesTheSameTrackPointForPoint) {
    EndlessCourse a(42, Style), b(42, Style), other(43, Style);
    // The track drops the pieces behind the vehicle as it goes; `b` drops them, `a` keeps all.
    bool differs = false;
    for (int i = 0; i < 60; ++i) {
        const Chunk ca = a.chunk(i), cb = b.chunk(i);
        b.forgetBefore(static_cast<float>(cb.x0));
        ASSERT_TRUE(samePoints(ca.ground, cb.ground)) << "chunk " << i;
        ASSERT_TRUE(samePoints(ca.coins, cb.coins)) << "chunk " << i;
        ASSERT_TRUE(samePoints(ca.cans, cb.cans)) << "chunk " << i;
        ASSERT_EQ(ca.props.size(), cb.props.size()) << "chunk " << i;
        differs = differs || !samePoints(ca.ground, other.chunk(i).ground);
    }
    EXPECT_TRUE(differs) << "another seed, another track";
    EXPECT_LT(b.piecesHeld(), a.piecesHeld());
}

// The same on every machine the game builds for: only whole-number dice and the four operations
// go into a point. This value changes only when the pieces are retuned.
TEST(EndlessCourseTest, ASeedsTrackIsTheSameOnEveryMachine) {
    EndlessCourse course(game::endless::worldSeed("Forest"), Style);
    EXPECT_EQ(fingerprint(course, 12), 9655019514464270469ull);
}

TEST(EndlessCourseTest, ChunksJoinWithoutASeamAndOverlapByOneSegment) {
    EndlessCourse course(7, Style);
    Chunk previous = course.chunk(0);
    EXPECT_EQ(previous.ground.front().x, -90) << "the wall behind the start";
    for (int i = 1; i < 40; ++i) {
        const Chunk c = course.chunk(i);
        ASSERT_GE(previous.ground.size(), 2u);
        const engine::Vec2 lastBut = previous.ground[previous.ground.size() - 2];
        const engine::Vec2 last = previous.ground.back();
        EXPECT_EQ(lastBut.x, c.ground[0].x);
        EXPECT_EQ(lastBut.y, c.ground[0].y) << "chunk " << i;
        EXPECT_EQ(last.x, c.ground[1].x);
        EXPECT_EQ(last.y, c.ground[1].y) << "chunk " << i;
        for (engine::Vec2 p : c.coins) EXPECT_TRUE(p.x >= c.x0 && p.x < c.x1);
        for (engine::Vec2 p : c.cans) EXPECT_TRUE(p.x >= c.x0 && p.x < c.x1);
        previous = c;
    }
}

TEST(EndlessCourseTest, TheTrackGrowsRougherWithLongerGapsAndFewerCansFurtherOn) {
    EndlessCourse course(11, Style);
    auto stretch = [&](int from, int to, double& rough, int& cans, int& gaps) {
        rough = 0;
        cans = gaps = 0;
        for (int i = from; i < to; ++i) {
            const Chunk c = course.chunk(i);
            rough += roughness(c) / (to - from);
            cans += static_cast<int>(c.cans.size());
            // A gap's floor lies 8 below the lip's foot: a drop of over 6 within 2 units.
            for (std::size_t k = 2; k < c.ground.size(); ++k)
                if (c.ground[k - 2].y - c.ground[k].y > 6) ++gaps;
        }
    };
    double earlyRough, lateRough;
    int earlyCans, lateCans, earlyGaps, lateGaps;
    stretch(1, 10, earlyRough, earlyCans, earlyGaps);  // the first 2 km past the start wall
    stretch(75, 85, lateRough, lateCans, lateGaps);    // 15 to 17 km
    EXPECT_GT(lateRough, 1.3 * earlyRough);
    EXPECT_EQ(earlyGaps, 0) << "no gap in the first 2 km";
    EXPECT_GT(lateGaps, 0);
    EXPECT_GE(earlyCans, 4);
    EXPECT_LT(lateCans, earlyCans);
    // Far on, the track still leans back towards the middle of its band.
    for (int i = 85; i < 250; ++i)
        for (engine::Vec2 p : course.chunk(i).ground)
            ASSERT_LT(std::fabs(p.y), 150) << "chunk " << i;
}

// One track per world and day, the same for every player on that day.
TEST(EndlessCourseTest, TheDaysSeedComesFromTheDateAndTheWorldAlone) {
    using game::endless::dailySeed;
    using game::endless::worldSeed;
    EXPECT_EQ(dailySeed("Forest", "1/3/2027"), dailySeed("Forest", "1/3/2027"));
    EXPECT_NE(dailySeed("Forest", "1/3/2027"), dailySeed("Forest", "1/4/2027"));
    EXPECT_NE(dailySeed("Forest", "1/3/2027"), dailySeed("Cave", "1/3/2027"));
    EXPECT_NE(dailySeed("Forest", "1/3/2027"), worldSeed("Forest"));
    EXPECT_NE(worldSeed("Forest"), worldSeed("Ice"));
}
