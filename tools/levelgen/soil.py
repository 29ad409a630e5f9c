"""Writes content/art/world/soil_deep.json: the level ground's fill texture, stones in dirt.

The terrain stretches its fill texture over the whole depth of a track (highest point to bottom)
and repeats it every textureWidth units along x; levelgen.ground() sets that width to 0.4 times
the depth, the picture's own shape, so the stones stay round. A repeat of at least 30 units (a
depth of 75) keeps the stones small next to the Jeep's wheels, like the Showcase ground, and
keeps the repeat wider than the terrain tile cache's 256-pixel tiles at every zoom of a 720-pixel
window (a repeat of about one tile's width loses tiles). 512 pixels wide, so the stones stay
crisp at a repeat of 600-950 pixels. White with light
stones: the terrain's colour gradient tints it.
"""
import json
import os
import random

from levelgen import ROOT

W, H = 512, 1280
STONES = ["#cbbfb2", "#d8cfc6", "#b9ab9d", "#e6ded6"]


def soil(seed=11):
    rnd = random.Random(seed)
    shapes = [{"type": "rect", "rect": [0, 0, W, H], "fill": "#ffffff"}]
    # Faint strata, never a hard line: wide, soft and see-through.
    for y in (260, 610, 980):
        y += rnd.uniform(-50, 50)
        shapes.append({"type": "rect", "rect": [0, round(y, 1), W, 28], "fill": "#efe8e0", "opacity": 0.3})
    # Stones: more and smaller near the top, a few big ones deeper down; none cut by the
    # texture's left and right edges, so the repeats join without a seam.
    for i in range(260):
        y = H * rnd.random() ** 0.8
        big = 1 + 0.7 * (y / H)
        rx = rnd.uniform(4.4, 11) * big
        ry = rx * rnd.uniform(0.55, 0.8)
        x = rnd.uniform(rx + 2, W - rx - 2)
        shapes.append({"type": "ellipse", "center": [round(x, 1), round(y, 1)],
                       "radii": [round(rx, 1), round(ry, 1)], "fill": rnd.choice(STONES)})
    return {"size": [W, H], "shapes": shapes}


if __name__ == '__main__':
    path = os.path.join(ROOT, 'content', 'art', 'world', 'soil_deep.json')
    with open(path, 'w') as f:
        json.dump(soil(), f, indent=1)
        f.write('\n')
    print(path)
