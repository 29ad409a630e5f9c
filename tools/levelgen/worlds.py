"""The four worlds' looks: sky, backdrop riding with the camera, ground and edge, props along the
track, music. levels.py builds each level in its world's look."""
import math
import random

import levelgen as lg


def _tinted(name, picture, pos, size, layer, order, color):
    return lg.sprite(name, picture, pos, size, layer, order, color)


class World:
    def __init__(self, letter, name, music, sky, backdrop, look, props, last):
        self.letter, self.name, self.music = letter, name, music
        self.sky, self.backdrop, self.look, self.props, self.last = sky, backdrop, look, props, last

    def camera(self):
        if not self.sky:
            return None
        return {"Camera": {"backgroundColor": self.sky[1],
                           "backgroundGradient": {"times": [0, 0.55, 1], "colors": self.sky}}}


def forest_props():
    return [("world/tree", (4.2, 6.6), ["#ffffff", "#e8f3e8", "#dcebdc", "#cfe3cf"], 0.8)]


def cave_backdrop():
    return [sprite_glow("Glow", (-16, 6), "#b48cff66"),
            _tinted("FarRocks", "world/mountains_far", (0, -1), (120, 30), "Backdrop", 0, "#6a5f84"),
            _tinted("NearRocks", "world/hills_plain", (0, -6), (120, 24.6), "Backdrop", 1, "#4a4160"),
            _tinted("Ceiling", "world/stalactites", (0, 13.5), (120, 20), "Backdrop", 2, "#ffffff")]


def sprite_glow(name, pos, color):
    return lg.sprite(name, "world/sun", pos, (16, 16), "Background", -1, color)


def ice_backdrop():
    return [lg.sprite("Sun", "world/sun", (-20, 10), (8, 8), "Background", -1, "#fffbe8"),
            lg.sprite("CloudA", "world/cloud", (-6, 12), (14, 6), "Background", 0, "#ffffffee"),
            lg.sprite("CloudB", "world/cloud", (20, 8), (11, 4.7), "Background", 0, "#f4faffdd"),
            _tinted("Mountains", "world/mountains_far", (0, -1), (120, 30), "Backdrop", 0, "#d8e8fb"),
            _tinted("Hills", "world/hills_plain", (0, -6), (120, 24.6), "Backdrop", 1, "#f4f9ff")]


def desert_backdrop():
    return [lg.sprite("Sun", "world/sun", (-18, 9), (13, 13), "Background", -1, "#fff1b8"),
            lg.sprite("CloudA", "world/cloud", (12, 12), (12, 5), "Background", 0, "#fff6e6aa"),
            _tinted("Mesas", "world/mountains_far", (0, -1), (120, 30), "Backdrop", 0, "#e0915a"),
            _tinted("Dunes", "world/hills_plain", (0, -6), (120, 24.6), "Backdrop", 1, "#f5c98a")]


CAVE_GROUND = {"fillPicture": "world/rock_deep", "fillTop": "#776d86", "fillBottom": "#2a2530",
               "edgeWidth": 0.8, "edgeColor": "#a597bd", "edgeShade": "#5c5170",
               "lineWidth": 0.2, "lineColor": "#d6ccee"}
ICE_GROUND = {"fillPicture": "world/ice_deep", "fillTop": "#bfe3f7", "fillBottom": "#4f7fab",
              "edgeWidth": 1.0, "edgeColor": "#ffffff", "edgeShade": "#cfe6f5",
              "lineWidth": 0.22, "lineColor": "#ffffff"}
DESERT_GROUND = {"fillPicture": "world/sand_deep", "fillTop": "#e9b872", "fillBottom": "#9c5f2e",
                 "edgeWidth": 0.9, "edgeColor": "#f7d58e", "edgeShade": "#d9a85a",
                 "lineWidth": 0.2, "lineColor": "#fff0c0"}

WORLDS = {
    'F': World('F', "forest", "music_forest", None, lg.forest_backdrop, lg.FOREST_GROUND, forest_props(), 9),
    'C': World('C', "cave", "music_cave", ["#120f18", "#2a2336", "#4d4160"], cave_backdrop, CAVE_GROUND,
               [("world/crystal", (1.6, 2.6), ["#ffffff", "#e6d8ff", "#d0f4ff"], 0.3),
                ("world/rock", (2.0, 3.4), ["#ffffff", "#d8d0e4"], 0.3)], 8),
    'I': World('I', "ice", "music_ice", ["#5e9fd6", "#b9ddf5", "#f2faff"], ice_backdrop, ICE_GROUND,
               [("world/snow_pine", (4.0, 6.2), ["#ffffff", "#eef6ff", "#e0ecf8"], 0.8),
                ("world/rock", (1.8, 2.8), ["#e4eefa"], 0.3)], 8),
    'D': World('D', "desert", "music_desert", ["#f0823c", "#f7c27a", "#fde9c4"], desert_backdrop, DESERT_GROUND,
               [("world/cactus", (2.6, 4.2), ["#ffffff", "#eef5e0"], 0.4),
                ("world/rock", (1.8, 3.0), ["#f0c896", "#e0b07a"], 0.3)], 8),
}


# How much slower than the camera each backdrop layer drifts, by its order in the layer: the far
# range a little, the near hills more, the cave's ceiling in between.
DRIFT = {0: 1.1, 1: 1.6, 2: 1.25}


def parallax(backdrop, length):
    """The world's backdrop for the camera rig. Sky sprites ride with the camera. Each wider layer
    rides with it too, so that it follows the camera up and down the track, and parallexview takes
    back part of its sideways motion: on a child of the camera a factor of F / (1 - F) leaves the
    layer moving at 1/F of the camera's speed. Such a layer is repeated side by side, every other
    copy mirrored so neighbours meet, as far as it falls behind over a track of `length` units."""
    out = []
    for o in backdrop:
        c = o["components"][0]
        if c["sortingLayer"] == "Background":
            out.append(o)
            continue
        drift = DRIFT[c["orderInLayer"]]
        width = c["size"][0]
        behind = length * (1 - 1 / drift)
        kids = []
        for k in range(-1, int(math.ceil(behind / (width - 0.15))) + 2):
            kid = lg.sprite("%s%d" % (o["name"], k), c["picture"], (k * (width - 0.15), 0), c["size"],
                            c["sortingLayer"], c["orderInLayer"], c.get("color"), z=0)
            if k % 2:
                kid["components"][0]["flipX"] = True
            kids.append(kid)
        out.append({"name": o["name"], "position": o["position"], "children": kids,
                    "components": [{"type": "parallexview", "ParallaxFactor": round(drift / (1 - drift), 4)}]})
    return out


def props(world, track, x_from, x_to, seed, gap=(26, 70)):
    """The world's props along the track, standing a little into the ground; none on steep ground."""
    rnd = random.Random(seed)
    out, x, i = [], x_from, 0
    while x < x_to:
        slope = abs(track.height_at(x + 2) - track.height_at(x - 2)) / 4
        if slope < 0.35:
            picture, size, tints, sink = rnd.choice(world.props)
            s = rnd.uniform(*size)
            out.append({"name": "Prop%d" % i, "position": [round(x, 2), round(track.height_at(x) - sink, 2), 0],
                        "scale": [round(s, 2), round(s, 2), 1],
                        "components": [{"type": "SpriteRenderer", "picture": picture, "sortingLayer": "Terrain",
                                        "orderInLayer": -1, "color": rnd.choice(tints)}]})
            i += 1
        x += rnd.uniform(*gap)
    return {"name": "Props", "children": out}
