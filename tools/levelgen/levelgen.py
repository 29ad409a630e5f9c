"""Building blocks for level scenes: a track made of sections, coins along it, scenery, and the
scene file that places the shared templates (level manager, camera rig, finish flag, canvas).

World units: the Jeep is about 8.8 units long and 3.5 high, its wheels have a radius of about 1,
it tops out near 48 units/s, gravity is 20 units/s^2 and the level camera shows 34 units of height
(60 of width on a 16:9 screen). A level script (see f0.py) builds a Track, then writes
scene(...) to content/scenes/<Name>.json.

Track points: a chain collider costs the physics a contact pair for every segment a wheel
overlaps, so smooth sections use points 3-6 units apart and only tight curves (the lip of a
kicker) go closer; never closer than 1 unit.
"""
import json
import math
import os
import random

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), '..', '..'))
SCENES = os.path.join(ROOT, 'content', 'scenes')

# The Jeep's spawn point is the level manager's position: its wheels rest on ground at y = 0.
SPAWN_HEIGHT = 1.6


def smooth(t):
    """0..1 to 0..1 with zero slope at both ends."""
    t = max(0.0, min(1.0, t))
    return t * t * (3 - 2 * t)


class Track:
    """A ground line built left to right from sections; (x, y) is where the next one starts."""

    def __init__(self, start_x=-60.0):
        # A wall behind the start, so nothing rolls off the left end.
        self.x, self.y = start_x, 0.0
        self.pts = [(start_x - 30, 90.0), (start_x - 18, 24.0), (start_x - 8, 4.0), (start_x, 0.0)]
        self.marks = {}

    def _add(self, length, height_at, step):
        n = max(1, int(round(length / step)))
        x0 = self.x
        for i in range(1, n + 1):
            u = length * i / n
            self.pts.append((x0 + u, height_at(u)))
        self.x = x0 + length
        self.y = self.pts[-1][1]

    def flat(self, length, step=6.0):
        y = self.y
        self._add(length, lambda u: y, step)

    def ease(self, length, dy, step=4.0):
        """A climb or descent by dy that starts and ends level."""
        y0 = self.y
        self._add(length, lambda u: y0 + dy * smooth(u / length), step)

    def hills(self, length, amp, wave, step=4.0):
        """Whole waves of a raised cosine (amp high, wave long): ends at the height it started."""
        y0 = self.y
        self._add(length, lambda u: y0 + amp * 0.5 * (1 - math.cos(2 * math.pi * u / wave)), step)

    def kicker(self, length, rise, step=2.0):
        """A curved ramp, level at its foot and steepest at its lip (slope 2 * rise / length)."""
        y0 = self.y
        self._add(length, lambda u: y0 + rise * (u / length) ** 2, step)

    def drop(self, length, dy):
        """Straight to a point length further and dy lower: a gap to jump or a step down."""
        self.x += length
        self.y += dy
        self.pts.append((self.x, self.y))

    def slope(self, dy, angle, bend=10.0, step=3.0):
        """A straight climb (dy > 0) or descent at `angle` degrees, its foot and top rounded over
        `bend` units each, so the wheels roll onto it instead of hitting a corner."""
        g = math.tan(math.radians(angle)) * (1 if dy > 0 else -1)
        # Height gained in the two bends (the slope grows linearly over each): g * bend / 2 each.
        straight = max(0.0, (dy - g * bend) / g)
        length = 2 * bend + straight
        y0 = self.y

        def h(u):
            if u < bend:
                return y0 + g * u * u / (2 * bend)
            if u < bend + straight:
                return y0 + g * bend / 2 + g * (u - bend)
            w = length - u
            return y0 + g * bend + g * straight - g * w * w / (2 * bend)
        self._add(length, h, step)

    def washboard(self, n, wave, amp):
        """n sharp bumps, wave units apart and amp high: a speed that rolls over them at a crawl
        throws the vehicle off them at full throttle."""
        y0 = self.y
        self._add(n * wave, lambda u: y0 + amp * 0.5 * (1 - math.cos(2 * math.pi * u / wave)),
                  max(1.0, wave / 6))

    def step(self, dy, run=0.4):
        """A sheer step up (dy > 0: a ledge the wheels cannot climb) or down."""
        self.x += run
        self.y += dy
        self.pts.append((self.x, self.y))

    def pit(self, width, depth, far_dy=0.0, exit_angle=None, lip=0.0):
        """A gap `width` wide with a floor `depth` under the near rim; the far rim is far_dy higher.
        With exit_angle the floor climbs out on the far side at that slope, ending `lip` under the
        rim in a sheer step: a way out for a driver who rocks back for a run-up or jumps."""
        x0, y0 = self.x, self.y
        floor = y0 - depth
        far = y0 + far_dy
        self.pts.append((x0 + 0.6, floor))
        if exit_angle is None:
            self.pts.append((x0 + width - 0.6, floor))
            self.pts.append((x0 + width, far))
        else:
            run = (far - lip - floor) / math.tan(math.radians(exit_angle))
            foot = x0 + width - run
            self.pts.append((foot - 0.01 if foot - 0.01 > x0 + 0.6 else x0 + 0.61, floor))
            k = max(2, int(run / 2.5))
            for i in range(1, k + 1):
                self.pts.append((foot + run * i / k, floor + (far - lip - floor) * i / k))
            if lip > 0:
                self.pts.append((x0 + width + 0.3, far))
                width += 0.3
        self.x, self.y = x0 + width, far

    def mark(self, name):
        self.marks[name] = (self.x, self.y)

    def end_wall(self):
        self.pts.append((self.x + 12, self.y + 30))
        self.pts.append((self.x + 20, self.y + 90))

    def height_at(self, x):
        p = self.pts
        for (ax, ay), (bx, by) in zip(p, p[1:]):
            if ax <= x <= bx:
                return ay + (by - ay) * (x - ax) / (bx - ax) if bx > ax else ay
        return p[-1][1]

    def lowest(self):
        return min(y for _, y in self.pts[3:-2])

    def highest(self):
        return max(y for _, y in self.pts[3:-2])

    def rounded(self):
        return [[round(x, 2), round(y, 3)] for x, y in self.pts]


# --- Coins -------------------------------------------------------------------------------------

def coin_row(track, x0, n, spacing, amount=10, lift=3.0, arc=0.0):
    """n coins `lift` over the ground from x0, optionally raised by `arc` in the middle."""
    out = []
    for i in range(n):
        x = x0 + i * spacing
        k = i / (n - 1) if n > 1 else 0.5
        out.append((x, track.height_at(x) + lift + arc * 4 * k * (1 - k), amount))
    return out


def coin_objects(coins):
    objs = []
    for i, (x, y, amount) in enumerate(coins):
        o = {"template": "level/GoldCoin", "name": "Coin%d" % i, "position": [round(x, 2), round(y, 2), 0]}
        if amount != 10:  # the template's amount
            o["overrides"] = {"": {"GoldCoin": {"GoldAmount": amount}}}
        objs.append(o)
    return objs


# --- Ground and scenery ------------------------------------------------------------------------

# Terrain looks: the fill texture spans the height from the track's highest point to its bottom
# and repeats every textureWidth units (see soil.py).
FOREST_GROUND = {"fillPicture": "world/soil_deep", "fillTop": "#b07a4c", "fillBottom": "#4a2e1a",
                 "edgeWidth": 1.0, "edgeColor": "#7ed957", "edgeShade": "#3f9a35",
                 "lineWidth": 0.22, "lineColor": "#c8f59a"}
ROCK_GROUND = {"fillPicture": "world/soil_deep", "fillTop": "#8a8580", "fillBottom": "#34312e",
               "edgeWidth": 0.8, "edgeColor": "#b3aa9c", "edgeShade": "#736a5e",
               "lineWidth": 0.2, "lineColor": "#d6ccbb"}
SOIL_DEEP_ASPECT = 512 / 1280  # width / height of world/soil_deep
MIN_FILL_DEPTH = 75  # so the texture repeats at least every 30 units


# Debris thrown where a body hits the ground, one burst per world.
GROUND_DUST = {"type": "GroundDust", "ForestPS": {"template": "effects/ForestBurst"},
               "SnowPS": {"template": "effects/SnowBurst"}, "DesertPS": {"template": "effects/DesertBurst"},
               "RockyPS": {"template": "effects/RockyBurst"}}


def ground(track, look, depth_below=34.0):
    """The track object: its drawing and its collider from the same points."""
    bottom = min(track.lowest() - depth_below, track.highest() - MIN_FILL_DEPTH)
    span = track.highest() - bottom
    terrain = {"type": "TerrainRenderer", "points": track.rounded(), "bottom": round(bottom, 2),
               "textureWidth": round(span * SOIL_DEEP_ASPECT, 2)}
    terrain.update(look)
    return {"name": "Track", "tag": "Ground", "layer": "Default",
            "components": [terrain, {"type": "EdgeCollider", "material": "Ground", "points": track.rounded()},
                           dict(GROUND_DUST)]}


def trees(track, x_from, x_to, seed=7, gap=(30, 75), size=(4.2, 6.6)):
    """Pines along the track, standing a little into the ground; skips steep ground."""
    rnd = random.Random(seed)
    tints = ["#ffffff", "#e8f3e8", "#dcebdc", "#cfe3cf"]
    out, x, i = [], x_from, 0
    while x < x_to:
        slope = abs(track.height_at(x + 2) - track.height_at(x - 2)) / 4
        if slope < 0.35:
            s = rnd.uniform(*size)
            out.append({"name": "Tree%d" % i, "position": [round(x, 2), round(track.height_at(x) - 0.8, 2), 0],
                        "scale": [round(s, 2), round(s, 2), 1],
                        "components": [{"type": "SpriteRenderer", "picture": "world/tree", "sortingLayer": "Terrain",
                                        "orderInLayer": -1, "color": rnd.choice(tints)}]})
            i += 1
        x += rnd.uniform(*gap)
    return {"name": "Trees", "children": out}


def sprite(name, picture, pos, size, layer, order, color=None, z=10):
    c = {"type": "SpriteRenderer", "picture": picture, "size": list(size), "sortingLayer": layer, "orderInLayer": order}
    if color:
        c["color"] = color
    return {"name": name, "position": [pos[0], pos[1], z], "components": [c]}


def forest_backdrop():
    """Far scenery riding with the camera (positions relative to it, for a view 34 units high):
    it stands still behind the moving track."""
    return [sprite("Sun", "world/sun", (-20, 10), (9, 9), "Background", -1),
            sprite("CloudA", "world/cloud", (-8, 12), (14, 6), "Background", 0, "#ffffffe6"),
            sprite("CloudB", "world/cloud", (18, 9), (10, 4.3), "Background", 0, "#ffffffcc"),
            sprite("Mountains", "world/mountains_far", (0, -1), (120, 30), "Backdrop", 0),
            sprite("Hills", "world/hills_near", (0, -6), (120, 24.6), "Backdrop", 1)]


def _r(v, k=3):
    return round(v, k)


SEAM = 0.05  # how far each quad of a filled band reaches over the next one's left edge


def band(line, other):
    """A mesh filling between the points of `line` and, at the same x, the heights `other`: one
    quad per segment, each a little wider than its segment, so the software rasteriser leaves no
    seam of background between neighbours."""
    verts, tris = [], []
    for k in range(len(line) - 1):
        (x0, y0), (x1, y1) = line[k], line[k + 1]
        e = SEAM if k < len(line) - 2 else 0.0
        a = len(verts)
        verts += [[_r(x0, 2), _r(y0)], [_r(x0, 2), _r(other[k])], [_r(x1 + e, 2), _r(y1)],
                  [_r(x1 + e, 2), _r(other[k + 1])]]
        tris += [a, a + 2, a + 1, a + 1, a + 2, a + 3]
    return verts, tris


# --- Pit backs ---------------------------------------------------------------------------------

PIT_BACK = "#1f1712"


def _hollows(pts, min_depth, steep=2.0):
    """(i, j): the indices of the two rims of each pit: a wall going down steeper than `steep`
    and deeper than min_depth, then, within 80 units, one coming back up to near that height."""
    out, i = [], 0
    while i < len(pts) - 1:
        (ax, ay), (bx, by) = pts[i], pts[i + 1]
        if bx > ax and (ay - by) >= min_depth and (ay - by) / (bx - ax) >= steep:
            rim = ay
            for j in range(i + 2, len(pts)):
                (cx, cy), (dx, dy) = pts[j - 1], pts[j]
                if dx - ax > 80:
                    break
                if dx > cx and dy >= rim - 4 and (dy - cy) / (dx - cx) >= steep:
                    out.append((i, j))
                    i = j
                    break
        i += 1
    return out


def pit_backs(t, look=None, min_depth=3.0):
    """Dark back walls for the track's pits (any hollow whose walls are steeper than 2 in 1 and
    deeper than min_depth), drawn behind the ground so a pit shows rock, not the sky behind it.
    level_scene() adds them to every level."""
    color = (look or {}).get("fillBottom", PIT_BACK)
    out = []
    for i, j in _hollows(t.pts, min_depth):
        (lx, ly), (rx, ry) = t.pts[i], t.pts[j]
        floor = t.pts[i:j + 1]
        verts, tris = band(floor, [ly + (ry - ly) * (x - lx) / (rx - lx) for x, _ in floor])
        out.append({"name": "PitBack%d" % len(out),
                    "components": [{"type": "MeshRenderer", "vertices": verts, "triangles": tris,
                                    "color": color, "sortingLayer": "Terrain", "orderInLayer": -2}]})
    return out


# --- The scene ---------------------------------------------------------------------------------

def level_scene(track, coins, finish_x, time_allowed, backdrop, look, extra=(), camera_overrides=None,
                music=None):
    """A race level: level manager (spawn point, level music), camera rig with its backdrop,
    track, scenery, coins, finish flag, game canvas."""
    rig = {"template": "world/CameraRig", "position": [18, 8, -10],
           "overrides": {"": {"children+": backdrop}}}
    if camera_overrides:
        rig["overrides"][""].update(camera_overrides)
    manager = {"template": "level/LevelManager", "position": [0, SPAWN_HEIGHT, 0]}
    if music:
        manager["overrides"] = {"": {"AudioSource": {"clip": music}}}
    objs = [manager, rig, ground(track, look)] + pit_backs(track, look)
    objs += list(extra)
    objs.append({"name": "Coins", "children": coin_objects(coins)})
    objs.append({"template": "level/FinishFlag", "position": [round(finish_x, 2), round(track.height_at(finish_x), 2), 0],
                 "overrides": {"": {"WinFlag": {"TimeAlowed": time_allowed}}}})
    objs.append({"template": "ui/GameCanvas"})
    return {"objects": objs}


def write_scene(name, doc):
    path = os.path.join(SCENES, name + '.json')
    with open(path, 'w') as f:
        json.dump(doc, f, indent=1)
        f.write('\n')
    return path


def parse_overrides(argv, params):
    """key=value arguments replace numbers in params (for trying variants from the shell)."""
    for a in argv:
        k, v = a.split('=', 1)
        if k not in params:
            raise SystemExit("unknown parameter '%s' (known: %s)" % (k, ', '.join(sorted(params))))
        params[k] = float(v)
    return params
