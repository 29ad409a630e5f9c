// The filled part of an image for each fill method, origin and amount.
#include <gtest/gtest.h>

#include <cmath>

#include "ui/Image.hpp"

using namespace engine;

namespace {

// Each fill setting is turned into a polygon in the unit square, then judged by its area and by
// points that must lie inside or outside it. The area comes from the shoelace sum, whose sign
// depends on the winding, so its absolute value is taken. Because the whole image has area 1, the
// area can be compared directly with the fill amount.
float area(const std::vector<Vec2>& p) {
    float a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        Vec2 u = p[i], v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return std::abs(a) * 0.5f;
}

// Counts how many edges a ray to the right of q crosses; an odd count means inside. The first test
// skips horizontal edges, which also keeps the division away from zero. An empty polygon returns
// false, as the loop never runs.
bool inside(const std::vector<Vec2>& poly, Vec2 q) {
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        if ((poly[i].y > q.y) != (poly[j].y > q.y) &&
            q.x < (poly[j].x - poly[i].x) * (q.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            in = !in;
    return in;
}

struct FillCase {
    Image::FillMethod method;
    // For straight fills, 0 is left or bottom and 1 is right or top. For radial fills, 0 to 3 are
    // bottom, right, top and left.
    int origin;
    bool clockwise;
    float amount;
    Vec2 filledPoint, emptyPoint;  // unit coordinates, y up
};

TEST(ImageFill, CoversTheAmountFromTheOrigin) {
    using M = Image::FillMethod;
    const FillCase cases[] = {
        {M::Horizontal, 0, true, 0.3f, {0.1f, 0.5f}, {0.5f, 0.5f}},
        {M::Horizontal, 1, true, 0.3f, {0.9f, 0.5f}, {0.5f, 0.5f}},
        {M::Vertical, 0, true, 0.45f, {0.5f, 0.2f}, {0.5f, 0.8f}},
        {M::Vertical, 1, true, 0.45f, {0.5f, 0.8f}, {0.5f, 0.2f}},
        // Radial from the top, clockwise: a quarter is the top-right quarter.
        {M::Radial360, 2, true, 0.25f, {0.7f, 0.8f}, {0.3f, 0.8f}},
        {M::Radial360, 2, false, 0.25f, {0.3f, 0.8f}, {0.7f, 0.8f}},
        {M::Radial360, 0, true, 0.5f, {0.2f, 0.5f}, {0.8f, 0.5f}},
        {M::Radial360, 1, true, 0.75f, {0.5f, 0.1f}, {0.8f, 0.6f}},
        {M::Radial360, 3, true, 0.1f, {0.1f, 0.55f}, {0.1f, 0.45f}},
    };
    for (const auto& c : cases) {
        Image img;
        img.fillMethod = c.method;
        img.fillOrigin = c.origin;
        img.fillClockwise = c.clockwise;
        img.fillAmount = c.amount;
        auto poly = img.fillPolygon();
        SCOPED_TRACE(::testing::Message()
                     << int(c.method) << " origin " << c.origin << " amount " << c.amount);
        // A radial fill sweeps an angle, so its area equals the amount at whole eighths.
        if (c.method != M::Radial360 || std::fmod(c.amount * 8, 1.0f) == 0)
            EXPECT_NEAR(area(poly), c.amount, 1e-4f);
        // Area alone would accept a fill from the wrong end or in the wrong direction; these two
        // points tell them apart.
        EXPECT_TRUE(inside(poly, c.filledPoint));
        EXPECT_FALSE(inside(poly, c.emptyPoint));
    }
}

TEST(ImageFill, AmountsAreClampedAndNoFillMeansWhole) {
    Image img;
    img.fillMethod = Image::FillMethod::Radial360;
    for (float amount : {-0.5f, 0.0f}) {
        img.fillAmount = amount;
        EXPECT_TRUE(img.fillPolygon().empty()) << amount;
    }
    for (float amount : {1.0f, 1.7f}) {
        img.fillAmount = amount;
        EXPECT_NEAR(area(img.fillPolygon()), 1.0f, 1e-4f) << amount;
    }
    img.fillMethod = Image::FillMethod::None;
    img.fillAmount = 0.2f;
    EXPECT_NEAR(area(img.fillPolygon()), 1.0f, 1e-6f);
}

TEST(ImageFill, RadialAreaGrowsSteadilyThroughTheCorners) {
    Image img;
    img.fillMethod = Image::FillMethod::Radial360;
    float last = 0;
    // Each step sweeps 9 degrees, so steps 5, 15, 25 and 35 land exactly on the corners. A corner
    // missed or added too early would break the growth there.
    for (int i = 1; i <= 40; ++i) {
        img.fillAmount = i / 40.0f;
        float a = area(img.fillPolygon());
        EXPECT_GT(a, last);
        last = a;
    }
}

}  // namespace
