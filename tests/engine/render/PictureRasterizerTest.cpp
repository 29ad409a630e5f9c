// Vector pictures rasterised into pixels: coverage at edges, gradients, and refused bad data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "core/ContentError.hpp"
#include "render/PictureRasterizer.hpp"

using namespace engine;
using nlohmann::json;

namespace {

struct Pixels {
    SDL_Surface* s;
    explicit Pixels(SDL_Surface* surface) : s(surface) {}
    ~Pixels() { SDL_FreeSurface(s); }
    const Uint8* at(int x, int y) const {
        return static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
    }
    int alpha(int x, int y) const { return at(x, y)[3]; }
};

TEST(PictureRasterizer, ShapesCoverTheirInsideWithSoftEdges) {
    json doc = json::parse(R"({"size": [40, 40], "shapes": [
        {"type": "circle", "center": [20, 20], "radius": 10.5, "fill": "#ff0000"},
        {"type": "polygon", "points": [[0, 30], [10, 40], [0, 40]], "fill": "#00ff00"}]})");
    Pixels p(PictureRasterizer::rasterize(doc, 1, "test"));
    EXPECT_EQ(p.alpha(20, 20), 255);
    EXPECT_EQ(p.at(20, 20)[0], 255);
    EXPECT_EQ(p.alpha(20, 5), 0);
    EXPECT_EQ(p.alpha(2, 2), 0);
    // The pixel the circle's edge crosses is partly covered.
    int edge = p.alpha(30, 20);
    EXPECT_GT(edge, 40);
    EXPECT_LT(edge, 215);
    EXPECT_EQ(p.alpha(1, 38), 255);
    EXPECT_EQ(p.at(1, 38)[1], 255);
    EXPECT_EQ(p.alpha(8, 32), 0);
}

TEST(PictureRasterizer, ScaleChangesResolutionNotDesign) {
    json doc = json::parse(R"({"size": [20, 10], "shapes": [
        {"type": "rect", "rect": [0, 0, 10, 10], "fill": {"linear": {"from": [0, 0], "to": [10, 0],
         "stops": [[0, "#000000"], [1, "#ffffff"]]}}}]})");
    Pixels p(PictureRasterizer::rasterize(doc, 2, "test"));
    ASSERT_EQ(p.s->w, 40);
    ASSERT_EQ(p.s->h, 20);
    EXPECT_EQ(p.alpha(30, 10), 0);    // right half empty at any scale
    EXPECT_LT(p.at(1, 10)[0], 20);    // dark at the gradient's start
    EXPECT_GT(p.at(18, 10)[0], 220);  // light at its end
}

// A tall picture is made in bands of rows: shapes crossing from one band into the next must come
// out whole, as one drawing, with nothing shifted or cut where the bands meet.
TEST(PictureRasterizer, ATallPictureIsOneDrawingAcrossItsBands) {
    json doc = json::parse(R"({"size": [64, 1100], "shapes": [
        {"type": "rect", "rect": [0, 0, 16, 1100], "fill": {"linear": {"from": [0, 0],
         "to": [0, 1100], "stops": [[0, "#000000"], [1, "#ffffff"]]}}},
        {"type": "circle", "center": [40, 256], "radius": 20, "fill": "#ff0000"},
        {"type": "circle", "center": [40, 512], "radius": 20, "outline": {"color": "#00ff00",
         "width": 4}},
        {"type": "polygon", "points": [[20, 700], [60, 760], [20, 820]], "fill": "#0000ff"}]})");
    Pixels p(PictureRasterizer::rasterize(doc, 1, "tall"));
    ASSERT_EQ(p.s->h, 1100);
    // A picture as wide as a backdrop is made in thinner bands, so its float pixels stay a few
    // MB; the same shapes must come out the same.
    json wide = doc;
    wide["size"] = {8192, 1100};
    Pixels q(PictureRasterizer::rasterize(wide, 1, "wide"));
    ASSERT_EQ(q.s->w, 8192);
    for (int y = 0; y < 1100; ++y)
        for (int x = 0; x < 64; ++x) {
            SCOPED_TRACE(::testing::Message() << x << " " << y);
            ASSERT_EQ(std::memcmp(p.at(x, y), q.at(x, y), 4), 0);
        }
    // Circles centred where bands meet are mirror images about that line, row for row.
    for (int cy : {256, 512})
        for (int dy = 0; dy < 24; ++dy)
            for (int x = 16; x < 64; ++x) {
                SCOPED_TRACE(::testing::Message() << cy << " " << dy << " " << x);
                ASSERT_EQ(p.alpha(x, cy + dy), p.alpha(x, cy - 1 - dy));
            }
    // The triangle crossing the band at 768 is symmetric about y = 760.
    for (int dy = 0; dy < 60; ++dy) EXPECT_EQ(p.alpha(30, 760 + dy), p.alpha(30, 759 - dy));
    // The gradient runs on smoothly through every band's edge.
    for (int y = 1; y < 1100; ++y) {
        int step = p.at(4, y)[0] - p.at(4, y - 1)[0];
        EXPECT_GE(step, 0) << y;
        EXPECT_LE(step, 1) << y;
    }
}

// A column is made from only the edges that cross it (the others just say whether a row starts
// inside): cut anywhere, at any width, it must be the whole picture's pixels exactly. The shapes
// have edges on the cuts, outside the picture, crossing themselves (even-odd) and in gradients
// that change along a row; the software frame's channel order is the same pixels.
TEST(PictureRasterizer, ColumnsCutAnywhereAreThoseOfTheWholePicture) {
    json comb = json::array({{0, 60}});
    for (int x = 0; x < 10; ++x)
        comb.push_back({8 * x + 2, 10 + 3 * x}), comb.push_back({8 * x + 6, 50});
    comb.push_back({96, 60});
    json doc = {
        {"size", {96, 64}},
        {"shapes",
         json::array(
             {{{"type", "polygon"},
               {"points", comb},
               {"fill",
                {{"linear",
                  {{"from", {0, 0}},
                   {"to", {96, 20}},
                   {"stops", {{0, "#203040"}, {1, "#f0c080"}}}}}}}},
              {{"type", "polygon"},
               {"points", {{48, 2}, {60, 40}, {-30, 14}, {126, 14}, {36, 40}}},
               {"fill", "#ff000099"}},
              {{"type", "polygon"},
               {"points", {{-20, 30}, {30.5, 33}, {12.25, 63}}},
               {"outline", {{"color", "#00ff00"}, {"width", 3}}},
               {"fill", "#0000ff"}},
              {{"type", "circle"},
               {"center", {70, 30}},
               {"radius", 12},
               {"opacity", 0.6},
               {"fill",
                {{"radial",
                  {{"center", {70, 30}},
                   {"radius", 12},
                   {"stops", {{0, "#ffffff"}, {1, "#000000"}}}}}}}},
              {{"type", "polyline"}, {"points", {{-5, 5}, {50, 58}, {101, 3}}}, {"width", 2.5}}})}};
    for (float scale : {1.0f, 2.7f}) {
        Pixels whole(PictureRasterizer::rasterize(doc, scale, "cuts"));
        for (int width : {1, 3, 4, 5, 17, 64})
            for (int cut : {0, 2, 6, 37, 50, whole.s->w}) {
                const int left = std::min(cut, whole.s->w - width);
                SCOPED_TRACE(::testing::Message() << scale << " " << left << "+" << width);
                Pixels part(PictureRasterizer::rasterizeColumns(doc, scale, "cuts", left, width));
                ASSERT_EQ(part.s->w, width);
                for (int y = 0; y < whole.s->h; ++y)
                    ASSERT_EQ(std::memcmp(part.at(0, y), whole.at(left, y), std::size_t(width) * 4),
                              0)
                        << "row " << y;
            }
        Pixels frameOrder(
            PictureRasterizer::rasterizeColumns(doc, scale, "cuts", 0, -1, SDL_PIXELFORMAT_BGRA32));
        for (int y = 0; y < whole.s->h; ++y)
            for (int x = 0; x < whole.s->w; ++x) {
                const Uint8 *a = whole.at(x, y), *b = frameOrder.at(x, y);
                ASSERT_TRUE(a[0] == b[2] && a[1] == b[1] && a[2] == b[0] && a[3] == b[3])
                    << x << " " << y;
            }
    }
}

TEST(PictureRasterizer, BadPicturesAreRefusedWithTheirNameAndShape) {
    const char* bad[] = {
        R"({"shapes": []})",
        R"({"size": [10, 10], "shapes": [{"type": "star"}]})",
        R"({"size": [10, 10], "shapes": [{"type": "circle", "center": [5, 5], "radius": 2}]})",
        R"({"size": [10, 10], "shapes": [{"type": "circle", "center": [5, 5], "radius": 2, "fill": "red"}]})",
        R"({"size": [10, 10], "shapes": [{"type": "polygon", "points": [[1, 1]], "fill": "#fff"}]})",
        // Wrong JSON types used to escape as JSON errors and end the game.
        R"({"size": [10, 10], "pixelsPerUnit": "x", "shapes": []})",
        R"({"size": [10, 10], "border": ["a", "b", "c", "d"], "shapes": []})",
        R"({"size": [10, 10], "shapes": [{"type": 5, "fill": "#ffffff"}]})",
        // Beyond float (infinite) or astronomic coordinates used to hang the scanline fill.
        R"({"size": [10, 10], "shapes": [{"type": "polygon", "points": [[1, 1], [1e39, 2], [3, 4]], "fill": "#ffffff"}]})",
        R"({"size": [10, 10], "shapes": [{"type": "circle", "center": [5, 5], "radius": 1e30, "fill": "#ffffff"}]})",
    };
    for (const char* text : bad) {
        try {
            Pixels p(PictureRasterizer::rasterize(json::parse(text), 1, "hud/broken"));
            ADD_FAILURE() << "accepted " << text;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("hud/broken"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
