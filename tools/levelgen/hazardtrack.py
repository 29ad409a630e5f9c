"""HazardTrack: a development fixture with every track hazard in a row, drivable by the Jeep with
gas held: a mud pool, a water pool, an ice stretch down a slope, a trampoline and a pusher, then
the finish.

    python3 tools/levelgen/hazardtrack.py [name=value ...]
"""
import sys

import levelgen as lg

P = dict(poolWidth=26.0, poolDepth=3.0, poolWall=8.0, surfaceDrop=0.4, climb=12.0, iceLen=80.0,
         trampForce=6000.0, pushFactor=2500.0, timeAllowed=1.5)

ICE_LOOK = {"width": 0.45, "color": "#e8f8ffee"}


def pit(t, p):
    """A pool's bed: walls down and up, a flat floor. Returns (left x, floor y, right x)."""
    x0, y0 = t.x, t.y
    wall, depth = p['poolWall'], p['poolDepth']
    t.ease(wall, -depth, step=1.25)
    t.flat(p['poolWidth'] - 2 * wall, step=3.5)
    t.ease(wall, depth, step=1.25)
    return x0, y0 - depth, t.x, y0


# The fluid's cells reach this far under the ground they stand on (FluidSurface::BedCover), over
# its grass band; the pool's bottom marker goes as far under the floor.
BED_COVER = 1.2


def pool(template, name, left, floor, right, top, p):
    width, depth = right - left, top - floor
    return {"template": template, "name": name, "position": [round(left, 2), round(top, 2), 0],
            "overrides": {"Bot": {"position": [round(width, 2), round(-depth - BED_COVER, 2), 0]},
                          "FluidZone": {"position": [round(width / 2, 2), round(-depth / 2, 2), 0],
                                        "BoxCollider": {"size": [round(width, 2), round(depth + 0.8, 2)]}}}}


def chain(name, pts, extra=()):
    """A piece of drivable ground's collider (the drawing stays one strip)."""
    pts = [[round(x, 2), round(y, 3)] for x, y in pts]
    comps = [{"type": "EdgeCollider", "material": "Ground", "points": pts}, dict(lg.GROUND_DUST)] + list(extra)
    return {"name": name, "tag": "Ground", "layer": "Default", "components": comps}


def tramp_pit(t):
    """A box-shaped pit 6 wide and 1.75 deep that the trampoline sits in, its mat level with the
    ground; `t.marks['trampoline']` becomes the pit's middle."""
    x0, y0 = t.x, t.y
    for dx, dy in ((0.15, -1.75), (5.85, -1.75), (6.0, 0.0)):
        t.pts.append((x0 + dx, y0 + dy))
    t.x, t.y = x0 + 6.0, y0
    t.marks['trampoline'] = (x0 + 3.0, y0)


def build(p):
    t = lg.Track()
    t.flat(90)
    mud = pit(t, p)
    t.flat(40)
    water = pit(t, p)
    t.flat(40)
    t.ease(60, p['climb'])
    t.flat(24)
    t.mark('iceTop')
    t.ease(p['iceLen'], -p['climb'], step=4.0)
    t.mark('iceFoot')
    t.flat(46)
    t.mark('trampoline')
    tramp_pit(t)
    t.flat(44)
    t.mark('pusher')
    t.flat(70)
    t.mark('finish')
    t.flat(200)
    t.end_wall()
    return t, mud, water


def split_at(pts, x_from, x_to):
    """The track points before, on and after [x_from, x_to] (shared end points)."""
    before = [q for q in pts if q[0] <= x_from]
    on = [q for q in pts if x_from <= q[0] <= x_to]
    after = [q for q in pts if q[0] >= x_to]
    return before, on, after


def hazards(t, mud, water, p):
    top = -p['surfaceDrop']
    objs = [pool("world/MudPool", "MudPool", mud[0], mud[1], mud[2], top, p),
            pool("world/WaterPool", "WaterPool", water[0], water[1], water[2], top, p)]
    tx = t.marks['trampoline'][0]
    objs.append({"template": "level/Trampoline", "position": [round(tx, 2), 0, 0],
                 "overrides": {"": {"Trampoline": {"FroceFactor": int(p['trampForce'])}}}})
    px = t.marks['pusher'][0]
    objs.append({"template": "level/Pusher", "position": [round(px, 2), 0, 0],
                 "overrides": {"": {"Push": {"PushFactor": int(p['pushFactor'])}}}})
    return objs


def parallax_backdrop(cam_x=18.0, cam_y=8.0):
    """Far scenery as scene roots that follow the camera sideways by a fraction (parallexview):
    the mountains nearly with it, the hills at about two thirds of its speed; copies side by side
    cover the drift over the track. The sun keeps level with the camera (SunFollow)."""
    def layer(name, picture, y, size, order, factor, copies):
        # Every other copy mirrored, so neighbours meet at the same height.
        kids = [lg.sprite("%s%d" % (name, i), picture, (i * (size[0] - 0.15), 0), size, "Backdrop", order, z=0)
                for i in copies]
        for i, k in zip(copies, kids):
            if i % 2:
                k["components"][0]["flipX"] = True
        return {"name": name, "position": [cam_x, cam_y + y, 10], "children": kids,
                "components": [{"type": "parallexview", "ParallaxFactor": factor}]}
    sun = {"name": "SunHolder", "position": [cam_x, cam_y + 10, 10],
           "components": [{"type": "SunFollow"}],
           "children": [lg.sprite("Sun", "world/sun", (-20, 0), (9, 9), "Background", -1, z=0)]}
    clouds = {"name": "Clouds", "position": [cam_x, cam_y, 10],
              "components": [{"type": "parallexview", "ParallaxFactor": 1.05}],
              "children": [lg.sprite("CloudA", "world/cloud", (-8, 12), (14, 6), "Background", 0, "#ffffffe6", z=0),
                           lg.sprite("CloudB", "world/cloud", (18, 9), (10, 4.3), "Background", 0, "#ffffffcc", z=0),
                           lg.sprite("CloudC", "world/cloud", (60, 11), (12, 5), "Background", 0, "#ffffffd8", z=0)]}
    return [sun, clouds,
            layer("Mountains", "world/mountains_far", -1, (120, 30), 0, 1.1, range(-1, 3)),
            layer("Hills", "world/hills_near", -6, (120, 24.6), 1, 1.6, range(-1, 5))]


def main(argv):
    p = lg.parse_overrides(argv, dict(P))
    t, mud, water = build(p)
    x_from, x_to = t.marks['iceTop'][0], t.marks['iceFoot'][0]
    before, on, after = split_at(t.pts, x_from, x_to)
    ice_line = {"type": "LineRenderer", "points": [[round(x, 2), round(y + 0.12, 3)] for x, y in on],
                "width": ICE_LOOK["width"], "color": ICE_LOOK["color"], "sortingLayer": "Terrain",
                "orderInLayer": 1}
    ice = chain("Ice", on, [{"type": "SliperyIce", "ZeroFriction": "ZeroFriction",
                             "NormailFrictipon": "NormailFrictipon"}, ice_line])
    extra = hazards(t, mud, water, p) + [ice, chain("TrackAfterIce", after)]
    coins = lg.coin_row(t, 60, 4, 8) + lg.coin_row(t, 140, 4, 8) + lg.coin_row(t, t.marks['trampoline'][0] + 10, 3, 8, lift=8)
    finish_x = t.marks['finish'][0]
    doc = lg.level_scene(t, coins, finish_x, p['timeAllowed'], [], lg.FOREST_GROUND,
                         extra=parallax_backdrop() + extra)
    # The track object keeps the whole drawing but only the ground before the ice as its collider.
    for o in doc["objects"]:
        if o.get("name") == "Track":
            for c in o["components"]:
                if c["type"] == "EdgeCollider":
                    c["points"] = [[round(x, 2), round(y, 3)] for x, y in before]
    path = lg.write_scene('HazardTrack', doc)
    print("%s: mud %.0f..%.0f, water %.0f..%.0f, ice %.0f..%.0f, trampoline %.0f, pusher %.0f, finish %.0f" %
          (path, mud[0], mud[2], water[0], water[2], x_from, x_to, t.marks['trampoline'][0],
           t.marks['pusher'][0], finish_x))


if __name__ == '__main__':
    main(sys.argv[1:])
