"""Writes the pictures of the cave, ice and desert worlds into content/art/world/: their ground
fill textures (white-based like soil_deep, tinted by the terrain's colour gradient) and props.

    python3 tools/levelgen/worldart.py
"""
import json
import math
import os
import random

from levelgen import ROOT

ART = os.path.join(ROOT, 'content', 'art', 'world')
W, H = 512, 1280  # the fill textures' size, as soil_deep (see soil.py)


def write(name, doc):
    path = os.path.join(ART, name + '.json')
    with open(path, 'w') as f:
        json.dump(doc, f, indent=1)
        f.write('\n')
    return path


def pts(ps):
    return [[round(x, 1), round(y, 1)] for x, y in ps]


def vgrad(y0, y1, c0, c1):
    return {"linear": {"from": [0, y0], "to": [0, y1], "stops": [[0, c0], [1, c1]]}}


# --- Ground textures ---------------------------------------------------------------------------

def rock_fill(seed=21):
    """Angular stones packed in dark rock."""
    rnd = random.Random(seed)
    shapes = [{"type": "rect", "rect": [0, 0, W, H], "fill": "#ffffff"}]
    for i in range(150):
        y = H * rnd.random() ** 0.9
        r = rnd.uniform(10, 26) * (1 + 0.6 * y / H)
        x = rnd.uniform(r + 2, W - r - 2)
        n = rnd.randint(5, 7)
        a0 = rnd.uniform(0, math.pi)
        poly = [(x + r * rnd.uniform(0.7, 1) * math.cos(a0 + 2 * math.pi * k / n),
                 y + r * 0.7 * rnd.uniform(0.7, 1) * math.sin(a0 + 2 * math.pi * k / n)) for k in range(n)]
        shapes.append({"type": "polygon", "points": pts(poly),
                       "fill": rnd.choice(["#c9c4d6", "#b6b0c6", "#dcd8e6", "#a9a2bb"])})
    return {"size": [W, H], "shapes": shapes}


def ice_fill(seed=31):
    """Clear ice with bubbles and fine cracks."""
    rnd = random.Random(seed)
    shapes = [{"type": "rect", "rect": [0, 0, W, H], "fill": "#ffffff"}]
    for i in range(40):
        x, y = rnd.uniform(30, W - 30), rnd.uniform(0, H)
        line = [(x, y)]
        for k in range(rnd.randint(3, 6)):
            x = min(W - 4, max(4, x + rnd.uniform(-30, 30)))
            y += rnd.uniform(10, 40)
            line.append((x, y))
        shapes.append({"type": "polyline", "points": pts(line), "width": 2.2, "color": "#d4e6f5"})
    for i in range(140):
        r = rnd.uniform(2.5, 7)
        shapes.append({"type": "circle", "center": [round(rnd.uniform(r + 2, W - r - 2), 1), round(rnd.uniform(0, H), 1)],
                       "radius": round(r, 1), "fill": "#e8f3fc"})
    return {"size": [W, H], "shapes": shapes}


def sand_fill(seed=41):
    """Layered sandstone with wavy bands and a few pebbles."""
    rnd = random.Random(seed)
    shapes = [{"type": "rect", "rect": [0, 0, W, H], "fill": "#ffffff"}]
    y = 40.0
    while y < H:
        band = rnd.uniform(14, 34)
        ph = rnd.uniform(0, 2 * math.pi)
        # Whole waves across the width, so the repeats join.
        top = [(x, y + 6 * math.sin(ph + 2 * math.pi * 2 * x / W)) for x in range(0, W + 1, 32)]
        bottom = [(x, yy + band) for x, yy in reversed(top)]
        shapes.append({"type": "polygon", "points": pts(top + bottom),
                       "fill": rnd.choice(["#f3e6d2", "#eadbc4", "#f7eee2"])})
        y += band + rnd.uniform(40, 110)
    for i in range(70):
        r = rnd.uniform(3, 8)
        shapes.append({"type": "ellipse", "center": [round(rnd.uniform(r + 2, W - r - 2), 1), round(rnd.uniform(0, H), 1)],
                       "radii": [round(r, 1), round(r * 0.7, 1)], "fill": "#e2cfb3"})
    return {"size": [W, H], "shapes": shapes}


# --- Props -------------------------------------------------------------------------------------

def cactus():
    g = vgrad(0, 300, "#5fb158", "#2f7a36")
    shapes = [{"type": "rect", "rect": [62, 20, 36, 280], "radius": 18, "fill": g},
              {"type": "rect", "rect": [18, 110, 26, 110], "radius": 13, "fill": g},
              {"type": "rect", "rect": [18, 196, 60, 24], "radius": 12, "fill": g},
              {"type": "rect", "rect": [116, 70, 26, 100], "radius": 13, "fill": g},
              {"type": "rect", "rect": [84, 150, 58, 24], "radius": 12, "fill": g}]
    for y in range(40, 290, 28):
        shapes.append({"type": "rect", "rect": [78, y, 3, 14], "fill": "#2a6a30"})
    return {"size": [160, 300], "pixelsPerUnit": 100, "pivot": [0.5, 0.0], "shapes": shapes}


def snow_pine():
    layers = [(6, 100, 38, 124), (70, 176, 24, 138), (140, 250, 12, 150)]
    shapes = [{"type": "rect", "rect": [72, 236, 18, 64], "radius": 4, "fill": "#5a3b22"}]
    for top, bottom, left, right in reversed(layers):
        shapes.append({"type": "polygon", "points": [[81, top], [right, bottom], [left, bottom]],
                       "fill": vgrad(top, bottom, "#3e8a63", "#255c46")})
    for top, bottom, left, right in layers:
        h = (bottom - top) * 0.42
        shapes.append({"type": "polygon", "points": pts([(81, top), (81 + (right - 81) * 0.45, top + h),
                                                          (81 + 8, top + h - 8), (81 - 10, top + h + 2),
                                                          (81 - (81 - left) * 0.45, top + h)]),
                       "fill": "#f4fbff"})
    return {"size": [162, 300], "pixelsPerUnit": 100, "pivot": [0.5, 0.0], "shapes": shapes}


def rock():
    return {"size": [200, 120], "pixelsPerUnit": 100, "pivot": [0.5, 0.0], "shapes": [
        {"type": "polygon", "points": [[10, 120], [30, 50], [80, 14], [140, 20], [186, 70], [196, 120]],
         "fill": vgrad(14, 120, "#a39ea8", "#5d5864")},
        {"type": "polygon", "points": [[80, 14], [140, 20], [120, 60], [70, 56]], "fill": "#bdb8c2"}]}


def crystal():
    shapes = []
    for cx, h, w, c in [(70, 190, 34, "#8fe3ff"), (110, 240, 40, "#5cc8f2"), (150, 160, 30, "#b48cff")]:
        top = 250 - h
        shapes.append({"type": "polygon", "points": [[cx, top], [cx + w / 2, top + 30], [cx + w / 2, 250],
                                                      [cx - w / 2, 250], [cx - w / 2, top + 30]], "fill": c})
        shapes.append({"type": "polygon", "points": [[cx, top], [cx + w / 2, top + 30], [cx + w / 2, 250],
                                                      [cx, 250]], "fill": "#ffffff", "opacity": 0.25})
    return {"size": [220, 250], "pixelsPerUnit": 100, "pivot": [0.5, 0.0], "shapes": shapes}


def stalactites(seed=5):
    """The cave's ceiling: a dark band with hanging points, 2048 wide, repeats without a seam."""
    rnd = random.Random(seed)
    poly = [(0, 0), (2048, 0), (2048, 60)]
    x = 2048.0
    while x > 0:
        w = rnd.uniform(40, 110)
        d = rnd.uniform(60, 260) if rnd.random() < 0.6 else rnd.uniform(20, 60)
        poly += [(x - w * 0.5, 60 + d), (max(0.0, x - w), 60)]
        x -= w
    poly.append((0, 60))
    return {"size": [2048, 340], "pixelsPerUnit": 68, "shapes": [
        {"type": "polygon", "points": pts(poly), "fill": vgrad(0, 340, "#2a2433", "#4a4058")}]}




def plain_hills():
    """The forest's near hills without their bushes, pale, for the other worlds to tint."""
    with open(os.path.join(ART, 'hills_near.json')) as f:
        d = json.load(f)
    hill = dict(d['shapes'][0])
    hill['fill'] = vgrad(100, 420, "#ffffff", "#c8c8c8")
    return {k: v for k, v in d.items() if k != 'shapes'} | {"shapes": [hill]}


if __name__ == '__main__':
    for name, doc in [("rock_deep", rock_fill()), ("ice_deep", ice_fill()), ("sand_deep", sand_fill()),
                      ("cactus", cactus()), ("snow_pine", snow_pine()), ("rock", rock()),
                      ("crystal", crystal()), ("stalactites", stalactites()), ("hills_plain", plain_hills())]:
        print(write(name, doc))
