#include "render/PictureRasterizer.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/ContentError.hpp"
#include "core/Excerpt.hpp"
#include "render/ColorUtil.hpp"
#include "render/software/PixelRows.hpp"

namespace engine {

using nlohmann::json;

namespace {

// Premultiplied float pixels of a band of rows [top, top + h) and columns [left, left + w) of the
// picture: shapes are composited here and converted to bytes once. A picture is made band by
// band in the one canvas, since its float pixels take 16 bytes each: a band small enough to stay
// in the cache is painted, blended and converted there, and no band waits for fresh memory.
struct Canvas {
    int w = 0, h = 0, top = 0, left = 0;
    std::vector<float> px;  // r, g, b, a premultiplied
    Canvas(int w_, int rows, int left_) : w(w_), left(left_), px(std::size_t(w_) * rows * 4) {}
    void startBand(int top_, int rows) {
        top = top_;
        h = rows;
        std::fill(px.begin(), px.begin() + std::ptrdiff_t(w) * rows * 4, 0.0f);
    }
    void blend(int x, int y, Color c, float coverage) {
        float a = c.a * coverage;
        if (a <= 0) return;
        float* d = &px[(std::size_t(y - top) * w + (x - left)) * 4];
        float keep = 1 - a;
        d[0] = c.r * a + d[0] * keep;
        d[1] = c.g * a + d[1] * keep;
        d[2] = c.b * a + d[2] * keep;
        d[3] = a + d[3] * keep;
    }
    // blend() along a row from column x, `n` pixels of one colour: the same sums, without
    // working the paint out again for every pixel.
    void blendRun(int x, int y, int n, Color c, const float* cover, float opacity) {
        float* d = &px[(std::size_t(y - top) * w + (x - left)) * 4];
        for (int i = 0; i < n; ++i, d += 4) {
            float a = c.a * (std::min(1.0f, cover[i]) * opacity);
            if (a == 1) {  // what the sums give when nothing of what is below is kept
                d[0] = c.r, d[1] = c.g, d[2] = c.b, d[3] = 1;
                continue;
            }
            if (!(a > 0)) continue;
            float keep = 1 - a;
            d[0] = c.r * a + d[0] * keep;
            d[1] = c.g * a + d[1] * keep;
            d[2] = c.b * a + d[2] * keep;
            d[3] = a + d[3] * keep;
        }
    }
};

// Coverage 0..1 of one shape over a box of the canvas.
struct Mask {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // half-open box in canvas pixels
    std::vector<float> cover;
    Mask(int ax0, int ay0, int ax1, int ay1, const Canvas& c)
        : x0(std::max(c.left, ax0)),
          y0(std::max(c.top, ay0)),
          x1(std::min(c.left + c.w, ax1)),
          y1(std::min(c.top + c.h, ay1)) {
        if (x1 < x0) x1 = x0;
        if (y1 < y0) y1 = y0;
        cover.assign(std::size_t(x1 - x0) * (y1 - y0), 0.0f);
    }
    float& at(int x, int y) { return cover[std::size_t(y - y0) * (x1 - x0) + (x - x0)]; }
};

struct Paint {
    enum Kind { Solid, Linear, Radial } kind = Solid;
    Color color;
    Vec2 a, b;  // linear from/to, or radial centre and (radius, 0)
    std::vector<std::pair<float, Color>> stops;

    // One colour along each row: a plain colour, or a gradient running straight down (its
    // across term is exactly nought for every pixel of a row).
    bool sameAlongRows() const { return kind == Solid || (kind == Linear && a.x == b.x); }
    Color at(Vec2 p) const {
        if (kind == Solid) return color;
        float t;
        if (kind == Linear) {
            Vec2 d = b - a;
            float len2 = d.sqrLength();
            t = len2 > 0 ? ((p.x - a.x) * d.x + (p.y - a.y) * d.y) / len2 : 0;
        } else {
            t = b.x > 0 ? (p - a).length() / b.x : 0;
        }
        if (t <= stops.front().first) return stops.front().second;
        for (std::size_t i = 1; i < stops.size(); ++i)
            if (t <= stops[i].first) {
                float span = stops[i].first - stops[i - 1].first;
                return lerpColor(stops[i - 1].second, stops[i].second,
                                 span > 0 ? (t - stops[i - 1].first) / span : 1);
            }
        return stops.back().second;
    }
};

class ShapeReader {
  public:
    ShapeReader(const std::string& picture, std::size_t index, float scale)
        : where_("picture '" + picture + "', shape " + std::to_string(index)), scale_(scale) {}

    [[noreturn]] void fail(const std::string& what) const {
        throw ContentError(where_ + ": " + what);
    }

    float number(const json& s, const char* key, bool required = true, float fallback = 0) const {
        auto it = s.find(key);
        if (it == s.end()) {
            if (required) fail(std::string("missing \"") + key + "\"");
            return fallback;
        }
        if (!sane(*it)) fail(std::string("\"") + key + "\" must be a number within ±1e5");
        return it->get<float>();
    }
    Vec2 point(const json& v, const char* what) const {
        if (!v.is_array() || v.size() != 2 || !sane(v[0]) || !sane(v[1]))
            fail(std::string(what) + " must be [x, y] within ±1e5");
        return Vec2(v[0].get<float>(), v[1].get<float>()) * scale_;
    }
    // Pictures are a few thousand units across; an infinite or astronomic coordinate would send
    // the scanline loops past every pixel.
    static bool sane(const json& v) {
        return v.is_number() && std::isfinite(v.get<float>()) && std::fabs(v.get<float>()) <= 1e5f;
    }
    Vec2 pointField(const json& s, const char* key) const {
        auto it = s.find(key);
        if (it == s.end()) fail(std::string("missing \"") + key + "\"");
        return point(*it, key);
    }
    std::vector<Vec2> points(const json& s) const {
        auto it = s.find("points");
        if (it == s.end() || !it->is_array() || it->size() < 2)
            fail("\"points\" must list [x, y] pairs");
        std::vector<Vec2> out;
        for (auto& p : *it) out.push_back(point(p, "a point"));
        return out;
    }
    Color color(const json& v) const {
        Color c;
        if (!v.is_string() || !parseHexColor(v.get<std::string>(), c))
            fail("colour " + excerpt(v) + " is not \"#rrggbb\" or \"#rrggbbaa\"");
        return c;
    }
    Paint paint(const json& v) const {
        Paint p;
        if (v.is_string()) {
            p.color = color(v);
            return p;
        }
        if (!v.is_object()) fail("a paint is a colour or {\"linear\": ...} / {\"radial\": ...}");
        const json* g = nullptr;
        if (v.contains("linear")) {
            g = &v["linear"];
            p.kind = Paint::Linear;
            p.a = pointField(*g, "from");
            p.b = pointField(*g, "to");
        } else if (v.contains("radial")) {
            g = &v["radial"];
            p.kind = Paint::Radial;
            p.a = pointField(*g, "center");
            p.b = {number(*g, "radius") * scale_, 0};
        } else {
            fail("a gradient paint needs \"linear\" or \"radial\"");
        }
        auto stops = g->find("stops");
        if (stops == g->end() || !stops->is_array() || stops->empty())
            fail("a gradient needs \"stops\": [[t, colour], ...]");
        for (auto& s : *stops) {
            if (!s.is_array() || s.size() != 2 || !s[0].is_number()) fail("a stop is [t, colour]");
            p.stops.push_back({s[0].get<float>(), color(s[1])});
        }
        return p;
    }

    float scale() const { return scale_; }

  private:
    std::string where_;
    float scale_;
};

float distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a, ap = p - a;
    float len2 = ab.sqrLength();
    float t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.0f, 1.0f) : 0.0f;
    return (p - (a + ab * t)).length();
}

// Even-odd polygon fill: four sub-rows per pixel row, exact coverage along each sub-row. A
// column of a landscape is a sliver of its polygons: edges wholly to the left of the mask only
// flip whether a sub-row starts inside, and those wholly to the right end its last span, so only
// the edges crossing the mask are intersected; the spans come out exactly as from every edge.
void fillPolygon(Mask& m, const std::vector<Vec2>& pts) {
    constexpr int Sub = 4;
    const int rows = (m.y1 - m.y0) * Sub;
    if (rows <= 0 || m.x1 <= m.x0) return;
    std::vector<float> sys(static_cast<std::size_t>(rows));
    for (int y = m.y0; y < m.y1; ++y)
        for (int s = 0; s < Sub; ++s) sys[std::size_t((y - m.y0) * Sub + s)] = y + (s + 0.5f) / Sub;
    // An edge crosses sub-row sy when its ends lie either side: lower.y <= sy < upper.y.
    auto firstAtOrBelow = [&](float v) {
        return int(std::lower_bound(sys.begin(), sys.end(), v) - sys.begin());
    };
    struct Edge {
        Vec2 a, b;
        int from, to;  // the sub-rows it crosses
    };
    std::vector<Edge> edges;
    std::vector<char> leftFlips(std::size_t(rows) + 1, 0);
    const float left = float(m.x0) - 1, right = float(m.x1) + 1;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
        int from = firstAtOrBelow(std::min(a.y, b.y)), to = firstAtOrBelow(std::max(a.y, b.y));
        if (from >= to) continue;
        if (std::max(a.x, b.x) < left) {
            leftFlips[std::size_t(from)] ^= 1;
            leftFlips[std::size_t(to)] ^= 1;
        } else if (std::min(a.x, b.x) <= right) {
            edges.push_back({a, b, from, to});
        }
    }
    // Crossings past either side only count as the side itself: a span is cut to the mask.
    std::vector<float> xs;
    bool insideAtLeft = false;
    for (int r = 0; r < rows; ++r) {
        insideAtLeft = insideAtLeft != bool(leftFlips[std::size_t(r)]);
        const float sy = sys[std::size_t(r)];
        xs.clear();
        if (insideAtLeft) xs.push_back(float(m.x0));
        for (const Edge& e : edges)
            if (e.from <= r && r < e.to)
                xs.push_back(e.a.x + (sy - e.a.y) / (e.b.y - e.a.y) * (e.b.x - e.a.x));
        if (xs.size() % 2) xs.push_back(float(m.x1));  // a crossing beyond the right side
        std::sort(xs.begin(), xs.end());
        float* row = &m.at(m.x0, m.y0 + r / Sub);
        for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
            float xa = std::max(xs[i], float(m.x0)), xb = std::min(xs[i + 1], float(m.x1));
            if (xb <= xa) continue;
            int ia = int(std::floor(xa)), ib = std::min(int(std::floor(xb)), m.x1 - 1);
            auto edgePixel = [&](int x) {
                float lo = std::max(xa, float(x)), hi = std::min(xb, float(x + 1));
                if (hi > lo) row[x - m.x0] += (hi - lo) / Sub;
            };
            edgePixel(ia);
            if (ib <= ia) continue;
            // Between the ends every pixel is crossed whole.
            for (int x = ia + 1; x < ib; ++x) row[x - m.x0] += 1.0f / Sub;
            edgePixel(ib);
        }
    }
}

// A stroke of `width` along segments: coverage from the distance to the nearest segment.
void strokeSegments(Mask& m, const std::vector<Vec2>& pts, bool closed, float width) {
    float half = width * 0.5f;
    std::size_t n = closed ? pts.size() : pts.size() - 1;
    for (std::size_t i = 0; i < n; ++i) {
        Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
        int bx0 = int(std::floor(std::min(a.x, b.x) - half - 1)),
            bx1 = int(std::ceil(std::max(a.x, b.x) + half + 1));
        int by0 = int(std::floor(std::min(a.y, b.y) - half - 1)),
            by1 = int(std::ceil(std::max(a.y, b.y) + half + 1));
        for (int y = std::max(by0, m.y0); y < std::min(by1, m.y1); ++y)
            for (int x = std::max(bx0, m.x0); x < std::min(bx1, m.x1); ++x) {
                float d = distanceToSegment({x + 0.5f, y + 0.5f}, a, b) - half;
                float c = std::clamp(0.5f - d, 0.0f, 1.0f);
                float& dst = m.at(x, y);
                dst = std::max(dst, c);
            }
    }
}

// Fill or outline from a signed distance (negative inside), for circles and rounded rectangles.
template <class SignedDistance>
void fromDistance(Mask& m, const SignedDistance& sd, float outlineWidth) {
    for (int y = m.y0; y < m.y1; ++y)
        for (int x = m.x0; x < m.x1; ++x) {
            float d = sd({x + 0.5f, y + 0.5f});
            if (outlineWidth > 0) d = std::abs(d) - outlineWidth * 0.5f;
            m.at(x, y) = std::clamp(0.5f - d, 0.0f, 1.0f);
        }
}

void composite(Canvas& c, Mask& m, const Paint& paint, float opacity) {
    if (m.x1 <= m.x0) return;
    for (int y = m.y0; y < m.y1; ++y) {
        if (paint.sameAlongRows()) {
            c.blendRun(m.x0, y, m.x1 - m.x0, paint.at({m.x0 + 0.5f, y + 0.5f}), &m.at(m.x0, y),
                       opacity);
            continue;
        }
        for (int x = m.x0; x < m.x1; ++x) {
            float cov = std::min(1.0f, m.at(x, y)) * opacity;
            if (cov > 0) c.blend(x, y, paint.at({x + 0.5f, y + 0.5f}), cov);
        }
    }
}

struct Geometry {
    enum Kind { Polygon, Polyline, Circle, RoundRect } kind = Polygon;
    std::vector<Vec2> points;
    Vec2 center, half;  // circle: center and (r, r); rect: center and half size
    float radius = 0;
    float lineWidth = 0;

    void bounds(float pad, int& x0, int& y0, int& x1, int& y1) const {
        float minX, minY, maxX, maxY;
        if (kind == Polygon || kind == Polyline) {
            minX = maxX = points[0].x;
            minY = maxY = points[0].y;
            for (auto p : points) {
                minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
            }
        } else {
            minX = center.x - half.x, maxX = center.x + half.x;
            minY = center.y - half.y, maxY = center.y + half.y;
        }
        x0 = int(std::floor(minX - pad)), y0 = int(std::floor(minY - pad));
        x1 = int(std::ceil(maxX + pad)), y1 = int(std::ceil(maxY + pad));
    }
    float signedDistance(Vec2 p) const {
        if (kind == Circle) return (p - center).length() - radius;
        Vec2 q{std::abs(p.x - center.x) - (half.x - radius),
               std::abs(p.y - center.y) - (half.y - radius)};
        float outside = Vec2(std::max(q.x, 0.0f), std::max(q.y, 0.0f)).length();
        return outside + std::min(std::max(q.x, q.y), 0.0f) - radius;
    }
};

Geometry readGeometry(const json& s, const ShapeReader& r) {
    Geometry g;
    auto typeField = s.find("type");
    if (typeField != s.end() && !typeField->is_string()) r.fail("\"type\" must be a shape name");
    std::string type = s.value("type", "");
    float k = r.scale();
    if (type == "polygon" || type == "polyline") {
        g.kind = type == "polygon" ? Geometry::Polygon : Geometry::Polyline;
        g.points = r.points(s);
        if (g.kind == Geometry::Polyline) g.lineWidth = r.number(s, "width") * k;
    } else if (type == "circle") {
        g.kind = Geometry::Circle;
        g.center = r.pointField(s, "center");
        g.radius = r.number(s, "radius") * k;
        g.half = {g.radius, g.radius};
    } else if (type == "ellipse") {
        Vec2 c = r.pointField(s, "center"), radii = r.pointField(s, "radii");
        int steps = 96;
        for (int i = 0; i < steps; ++i) {
            float a = 2 * Pi * float(i) / float(steps);
            g.points.push_back({c.x + radii.x * std::cos(a), c.y + radii.y * std::sin(a)});
        }
    } else if (type == "rect") {
        auto rect = s.find("rect");
        if (rect == s.end() || !rect->is_array() || rect->size() != 4)
            r.fail("\"rect\" must be [x, y, w, h]");
        Vec2 pos = r.point(json::array({(*rect)[0], (*rect)[1]}), "rect position");
        Vec2 size = r.point(json::array({(*rect)[2], (*rect)[3]}), "rect size");
        g.kind = Geometry::RoundRect;
        g.half = size * 0.5f;
        g.center = pos + g.half;
        g.radius = std::min({r.number(s, "radius", false) * k, g.half.x, g.half.y});
    } else {
        r.fail("unknown shape type '" + excerpt(type) +
               "' (rect, circle, ellipse, polygon, polyline)");
    }
    return g;
}

// A shape read once for the whole picture, then painted into each band it crosses.
struct Shape {
    // One coat of paint: a polyline's stroke, a fill, or an outline.
    struct Coat {
        enum Kind { Line, Fill, Outline } kind = Fill;
        float width = 0;
        Paint paint;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // what it can touch, canvas pixels
    };
    Geometry g;
    float opacity = 1;
    std::vector<Coat> coats;
};

Shape readShape(const json& s, const ShapeReader& r) {
    Shape shape;
    Geometry& g = shape.g;
    g = readGeometry(s, r);
    shape.opacity = r.number(s, "opacity", false, 1);
    auto coat = [&](Shape::Coat::Kind kind, float width, float pad, const json& paint) {
        Shape::Coat& c = shape.coats.emplace_back();
        c.kind = kind;
        c.width = width;
        c.paint = r.paint(paint);
        g.bounds(pad, c.x0, c.y0, c.x1, c.y1);
    };
    if (g.kind == Geometry::Polyline) {
        coat(Shape::Coat::Line, g.lineWidth, g.lineWidth, s.value("color", json("#ffffff")));
        return shape;
    }
    auto fill = s.find("fill");
    if (fill != s.end()) coat(Shape::Coat::Fill, 0, 1, *fill);
    auto outline = s.find("outline");
    if (outline != s.end()) {
        if (!outline->is_object() || !outline->contains("color"))
            r.fail("\"outline\" is {\"color\": c, \"width\": w}");
        float width = r.number(*outline, "width", false, 2) * r.scale();
        coat(Shape::Coat::Outline, width, width + 1, (*outline)["color"]);
    }
    if (fill == s.end() && outline == s.end()) r.fail("a shape needs \"fill\" or \"outline\"");
    return shape;
}

std::vector<Shape> readShapes(const json& shapes, const std::string& name, float scale) {
    std::vector<Shape> out;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        ShapeReader reader(name, i, scale);
        if (!shapes[i].is_object()) reader.fail("a shape is an object");
        out.push_back(readShape(shapes[i], reader));
    }
    return out;
}

void paintShape(Canvas& canvas, const Shape& shape) {
    const Geometry& g = shape.g;
    auto distance = [&g](Vec2 p) { return g.signedDistance(p); };
    for (const Shape::Coat& c : shape.coats) {
        Mask m(c.x0, c.y0, c.x1, c.y1, canvas);
        if (m.x1 <= m.x0 || m.y1 <= m.y0) continue;  // not in this band's rows and columns
        if (c.kind == Shape::Coat::Line)
            strokeSegments(m, g.points, false, c.width);
        else if (g.kind == Geometry::Polygon && c.kind == Shape::Coat::Fill)
            fillPolygon(m, g.points);
        else if (g.kind == Geometry::Polygon)
            strokeSegments(m, g.points, true, c.width);
        else
            fromDistance(m, distance, c.kind == Shape::Coat::Fill ? 0 : c.width);
        composite(canvas, m, c.paint, shape.opacity);
    }
}

Vec2 readPair(const json& doc, const char* key, Vec2 fallback, const std::string& name) {
    auto it = doc.find(key);
    if (it == doc.end()) return fallback;
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
        throw ContentError("picture '" + name + "': \"" + key + "\" must be [a, b]");
    return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

}  // namespace

Picture PictureRasterizer::describe(const json& doc, const std::string& name) {
    if (!doc.is_object()) throw ContentError("picture '" + name + "': expected a JSON object");
    Picture p;
    p.designSize = readPair(doc, "size", {0, 0}, name);
    if (p.designSize.x < 1 || p.designSize.y < 1 || p.designSize.x > 8192 || p.designSize.y > 8192)
        throw ContentError("picture '" + name + "': \"size\" must be [w, h] within 1..8192");
    auto ppu = doc.find("pixelsPerUnit");
    if (ppu != doc.end() && !ppu->is_number())
        throw ContentError("picture '" + name + "': \"pixelsPerUnit\" must be a number");
    p.pixelsPerUnit = doc.value("pixelsPerUnit", 100.0f);
    if (!(p.pixelsPerUnit > 0) || !std::isfinite(p.pixelsPerUnit))
        throw ContentError("picture '" + name + "': \"pixelsPerUnit\" must be > 0");
    p.pivot = readPair(doc, "pivot", {0.5f, 0.5f}, name);
    if (auto b = doc.find("border"); b != doc.end()) {
        if (!b->is_array() || b->size() != 4 ||
            !std::all_of(b->begin(), b->end(), [](const json& e) { return e.is_number(); }))
            throw ContentError("picture '" + name +
                               "': \"border\" must be [left, bottom, right, top]");
        for (int i = 0; i < 4; ++i) p.border[i] = (*b)[i].get<float>();
    }
    return p;
}

namespace {

// Rows of a picture made at once: up to 64, fewer for a picture so wide that its float pixels
// would take more than about 1 MB a band (a backdrop at a phone's resolution is 4,000 wide).
constexpr int BandRows = 64;
constexpr int BandPixels = 64 * 1024;
int bandRows(int width) {
    return std::clamp(BandPixels / std::max(1, width), 16, BandRows);
}

void writeBand(const Canvas& canvas, SDL_Surface* surface, bool bgra) {
    for (int y = 0; y < canvas.h; ++y) {
        auto* row = static_cast<Uint8*>(surface->pixels) + (canvas.top + y) * surface->pitch;
        PixelRows::unpremultiply(&canvas.px[std::size_t(y) * canvas.w * 4], row, canvas.w, bgra);
    }
}

}  // namespace

SDL_Surface* PictureRasterizer::rasterize(const json& doc, float scale, const std::string& name) {
    return rasterizeColumns(doc, scale, name, 0, -1);
}

int PictureRasterizer::pixelWidth(const Picture& info, float scale) {
    return std::max(1, int(std::lround(info.designSize.x * scale)));
}

SDL_Surface* PictureRasterizer::rasterizeColumns(const json& doc, float scale,
                                                 const std::string& name, int left, int width,
                                                 Uint32 format) {
    if (format != SDL_PIXELFORMAT_BGRA32) format = SDL_PIXELFORMAT_RGBA32;
    Picture info = describe(doc, name);
    int full = pixelWidth(info, scale);
    int h = std::max(1, int(std::lround(info.designSize.y * scale)));
    left = std::clamp(left, 0, full - 1);
    int w = width < 0 ? full - left : std::clamp(width, 1, full - left);
    auto shapes = doc.find("shapes");
    if (shapes == doc.end() || !shapes->is_array())
        throw ContentError("picture '" + name + "': \"shapes\" must be a list");
    const std::vector<Shape> read = readShapes(*shapes, name, scale);
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format), SDL_FreeSurface);
    if (!surface) return nullptr;
    const int rows = std::min(h, bandRows(w));
    Canvas canvas(w, rows, left);
    for (int top = 0; top < h; top += rows) {
        canvas.startBand(top, std::min(rows, h - top));
        for (const Shape& shape : read) paintShape(canvas, shape);
        writeBand(canvas, surface.get(), format == SDL_PIXELFORMAT_BGRA32);
    }
    return surface.release();
}

}  // namespace engine
