"""All race levels but F0 (f0.py): a short description per level, built into a track in its
world's look (worlds.py) and written to content/scenes/<Name>.json.

A description names the track's length, its roughness (0 gentle .. 1 wild: hill heights, climb,
ramp and gap sizes), the features the track is made of (drawn in a seeded random order) and the
seed. Hazard features: "mud" and "water" pools, "ice" (a slippery stretch down a slope),
"trampoline", "pusher"; "rocks" and the other pieces of pieces.py (FEATURES there).

Each level's time allowed comes from the autopilot's time in times.json (levelcheck --times):
1.6 times it at a world's first level, shrinking to 1.15 times at its last, so late levels ask for
upgrades or skill. A level with no time yet gets four minutes.

    python3 tools/levelgen/levels.py [F3 C0 ...]   # all levels when none are named
"""
import json
import math
import os
import random
import sys

import hazardtrack as ht
import levelgen as lg
import pieces
import worlds

HERE = os.path.dirname(__file__)
TIMES = os.path.join(HERE, 'times.json')

LEVELS = {
    # Forest: rollers and ramps, growing gaps; mud.
    'F1': dict(length=2000, rough=0.15, features=['hills', 'kicker', 'hills', 'climb', 'mud', 'descent'], seed=101),
    'F2': dict(length=2100, rough=0.2, features=['hills', 'choppy', 'kicker', 'mud', 'hills', 'drop'], seed=102),
    'F3': dict(length=2200, rough=0.25, features=['climb', 'hills', 'kicker', 'pit', 'mud', 'descent'], seed=103),
    'F4': dict(length=2300, rough=0.3, features=['hills', 'pit', 'choppy', 'kicker', 'mud', 'climb', 'drop'], seed=104),
    'F5': dict(length=2400, rough=0.35, features=['kicker', 'climb', 'mud', 'pit', 'hills', 'descent'], seed=105),
    'F6': dict(length=2500, rough=0.4, features=['choppy', 'pit', 'climb', 'kicker', 'mud', 'drop', 'hills'], seed=106),
    'F7': dict(length=2600, rough=0.45, features=['climb', 'kicker', 'pit', 'mud', 'choppy', 'descent'], seed=107),
    'F8': dict(length=2700, rough=0.5, features=['hills', 'pit', 'kicker', 'mud', 'climb', 'pit', 'drop'], seed=108),
    'F9': dict(length=2800, rough=0.55, features=['kicker', 'pit', 'climb', 'mud', 'choppy', 'pit', 'descent'], seed=109),
    # Cave: rough rock, drops in the dark; water and loose rocks.
    'C0': dict(length=2000, rough=0.25, features=['hills', 'climb', 'water', 'descent', 'kicker'], seed=201),
    'C1': dict(length=2100, rough=0.3, features=['choppy', 'kicker', 'rocks', 'hills', 'drop'], seed=202),
    'C2': dict(length=2200, rough=0.35, features=['climb', 'water', 'pit', 'hills', 'descent'], seed=203),
    'C3': dict(length=2300, rough=0.4, features=['hills', 'rocks', 'kicker', 'pit', 'water', 'drop'], seed=204),
    'C4': dict(length=2400, rough=0.45, features=['pit', 'climb', 'water', 'choppy', 'kicker', 'descent'], seed=205),
    'C5': dict(length=2500, rough=0.5, features=['kicker', 'rocks', 'pit', 'climb', 'mud', 'drop'], seed=206),
    'C6': dict(length=2600, rough=0.55, features=['choppy', 'water', 'pit', 'kicker', 'rocks', 'descent'], seed=207),
    'C7': dict(length=2700, rough=0.6, features=['climb', 'pit', 'rocks', 'kicker', 'water', 'drop', 'pit'], seed=208),
    'C8': dict(length=2800, rough=0.65, features=['pit', 'kicker', 'water', 'climb', 'rocks', 'pit', 'descent'], seed=209),
    # Ice: long slides and big air; ice stretches, some mud and water.
    'I0': dict(length=2100, rough=0.3, features=['hills', 'ice', 'kicker', 'descent', 'climb'], seed=301),
    'I1': dict(length=2200, rough=0.35, features=['kicker', 'ice', 'hills', 'pit', 'descent'], seed=302),
    'I2': dict(length=2300, rough=0.4, features=['climb', 'ice', 'kicker', 'water', 'drop'], seed=303),
    'I3': dict(length=2400, rough=0.45, features=['hills', 'pit', 'ice', 'kicker', 'climb', 'descent'], seed=304),
    'I4': dict(length=2500, rough=0.5, features=['ice', 'kicker', 'pit', 'mud', 'choppy', 'drop'], seed=305),
    'I5': dict(length=2600, rough=0.55, features=['climb', 'ice', 'pit', 'kicker', 'water', 'descent'], seed=306),
    'I6': dict(length=2700, rough=0.6, features=['kicker', 'pit', 'ice', 'choppy', 'climb', 'drop'], seed=307),
    'I7': dict(length=2800, rough=0.65, features=['ice', 'pit', 'kicker', 'climb', 'mud', 'pit', 'descent'], seed=308),
    'I8': dict(length=2900, rough=0.7, features=['pit', 'ice', 'kicker', 'climb', 'water', 'pit', 'drop'], seed=309),
    # Desert: dunes, big drops; trampolines and pushers, everything mixed at the end.
    'D0': dict(length=2200, rough=0.35, features=['hills', 'trampoline', 'kicker', 'descent', 'climb'], seed=401),
    'D1': dict(length=2300, rough=0.4, features=['choppy', 'pusher', 'kicker', 'hills', 'drop'], seed=402),
    'D2': dict(length=2400, rough=0.45, features=['climb', 'trampoline', 'pit', 'hills', 'descent'], seed=403),
    'D3': dict(length=2500, rough=0.5, features=['kicker', 'pusher', 'pit', 'ice', 'climb', 'drop'], seed=404),
    'D4': dict(length=2600, rough=0.55, features=['hills', 'trampoline', 'pit', 'mud', 'kicker', 'descent'], seed=405),
    'D5': dict(length=2700, rough=0.6, features=['pit', 'pusher', 'climb', 'water', 'kicker', 'drop'], seed=406),
    'D6': dict(length=2800, rough=0.65, features=['kicker', 'trampoline', 'pit', 'ice', 'choppy', 'descent'], seed=407),
    'D7': dict(length=2900, rough=0.7, features=['climb', 'pusher', 'pit', 'mud', 'kicker', 'pit', 'drop'], seed=408),
    'D8': dict(length=3000, rough=0.75, features=['pit', 'trampoline', 'kicker', 'water', 'climb', 'pusher', 'pit', 'descent'], seed=409),
}

HAZARDS = {'MudPool', 'WaterPool', 'rocks', 'ice', 'trampoline', 'pusher'}


# --- Features ----------------------------------------------------------------------------------

def f_hills(t, r, rnd):
    wave = rnd.uniform(110, 190)
    t.hills(2 * wave, 4 + 8 * r, wave)


def f_choppy(t, r, rnd):
    wave = rnd.uniform(60, 85)
    t.hills(3 * wave, 2.5 + 3 * r, wave)


def f_climb(t, r, rnd):
    t.ease(110 + 50 * r, 10 + 22 * r)
    t.flat(40)


def f_descent(t, r, rnd):
    t.ease(130, -(10 + 20 * r))
    t.flat(40)


def f_kicker(t, r, rnd):
    """F0's flip ramp: a curved kicker over a long landing slope."""
    t.flat(50)
    t.mark('kicker%d' % len(t.marks))
    t.kicker(44, 5 + 3 * r)
    t.mark('lip%d' % len(t.marks))
    t.drop(50 + 30 * r, -(4 + 4 * r))
    t.ease(140, -(12 + 10 * r), step=3.0)
    t.flat(60)


def f_pit(t, r, rnd):
    """A real gap: a small ramp, a sheer pit too deep to climb out of, the far side a little lower."""
    t.flat(60)
    t.kicker(26, 2 + 2 * r)
    width = 9 + 16 * r
    depth = 16
    x0, y0 = t.x, t.y
    t.pts.append((x0 + 1.2, y0 - depth))
    t.pts.append((x0 + width - 1.2, y0 - depth))
    t.pts.append((x0 + width, y0 - 2))
    t.x, t.y = x0 + width, y0 - 2
    t.mark('pit%d' % len(t.marks))
    t.ease(40, -3, step=4.0)
    t.flat(50)


def f_drop(t, r, rnd):
    """A step down onto a slope: a short flight."""
    t.flat(40)
    t.drop(3, -(6 + 8 * r))
    t.ease(60, -4)
    t.flat(40)


POOL = dict(poolWidth=26.0, poolDepth=3.0, poolWall=8.0)
SURFACE_DROP = 0.4


def f_pool(template):
    def build(t, r, rnd):
        t.flat(30)
        left, floor, right, top = ht.pit(t, POOL)
        n = len(t.hazards)
        t.hazards.append(ht.pool(template, "Pool%d" % n, left, floor, right, top - SURFACE_DROP, POOL))
        t.mark('%s%d' % (template.split('/')[1], n))
        t.flat(40)
    return build


def f_ice(t, r, rnd):
    """A climb, then the way down on ice."""
    t.ease(60, 8 + 8 * r)
    t.flat(24)
    x0 = t.x
    t.ease(70 + 30 * r, -(8 + 8 * r), step=4.0)
    t.ice.append((x0, t.x))
    t.mark('ice%d' % len(t.marks))
    t.flat(40)


def f_trampoline(t, r, rnd):
    t.flat(40)
    y0 = t.y
    ht.tramp_pit(t)
    tx = t.marks.pop('trampoline')[0]
    t.hazards.append({"template": "level/Trampoline", "name": "Trampoline%d" % len(t.hazards),
                      "position": [round(tx, 2), round(y0, 2), 0],
                      "overrides": {"": {"Trampoline": {"FroceFactor": 6000}}}})
    t.mark('trampoline%d' % len(t.marks))
    t.flat(60)


def f_pusher(t, r, rnd):
    t.flat(40)
    t.hazards.append({"template": "level/Pusher", "name": "Pusher%d" % len(t.hazards),
                      "position": [round(t.x, 2), round(t.y, 2), 0],
                      "overrides": {"": {"Push": {"PushFactor": 2500}}}})
    t.mark('pusher%d' % len(t.marks))
    t.flat(80)


def f_marked(kind):
    def build(t, r, rnd):
        t.flat(20)
        t.mark('%s%d' % (kind, len(t.marks)))  # where the hazard goes
        t.flat(90)
    return build


FEATURES = {'hills': f_hills, 'choppy': f_choppy, 'climb': f_climb, 'descent': f_descent,
            'kicker': f_kicker, 'pit': f_pit, 'drop': f_drop, 'mud': f_pool("world/MudPool"),
            'water': f_pool("world/WaterPool"), 'ice': f_ice, 'trampoline': f_trampoline, 'pusher': f_pusher}
FEATURES.update(pieces.FEATURES)  # 'rocks' and the other moving, loose and hanging pieces


def build(desc):
    rnd = random.Random(desc['seed'])
    r = desc['rough']
    t = lg.Track()
    t.hazards, t.ice = [], []
    t.flat(70)
    t.hills(160, 3 + 3 * r, 160)
    i = 0
    while t.x < desc['length']:
        feats = desc['features']
        name = feats[i % len(feats)] if i < len(feats) else rnd.choice(feats)
        FEATURES.get(name, f_marked(name))(t, r, rnd)
        f_hills(t, r * 0.6, rnd) if rnd.random() < 0.4 else t.flat(30)
        i += 1
    t.flat(100)
    t.mark('finish')
    t.flat(400)
    t.end_wall()
    return t


def coins(t, desc, finish_x):
    rnd = random.Random(desc['seed'] + 7)
    out = []
    x = 40.0
    while x < finish_x - 60:
        n = rnd.randint(4, 7)
        amount = rnd.choice([10, 10, 10, 20])
        row = lg.coin_row(t, x, n, 10, amount)
        # No coin over a pit or at a ramp's lip: they would sit in the air or the rock.
        if all(abs(t.height_at(cx) - t.height_at(cx + 3)) < 2.5 for cx, _, _ in row):
            out += row
        x += rnd.uniform(130, 220)
    for name, (mx, my) in t.marks.items():
        if name.startswith('lip'):
            out.append((mx + 28, my + 8, 50))  # in the flight
    return out


def colliders(t, doc):
    """The ground's collider in pieces, so each ice stretch is a collider of its own whose
    friction the ice takes away; the drawing stays one strip."""
    if not t.ice:
        return []
    pieces, rest, out = [], list(t.pts), []
    for x0, x1 in t.ice:
        before, on, after = ht.split_at(rest, x0, x1)
        pieces.append(before)
        out.append(ht.chain("Ice%d" % len(out), on, [
            {"type": "SliperyIce", "ZeroFriction": "ZeroFriction", "NormailFrictipon": "NormailFrictipon"},
            {"type": "LineRenderer", "points": [[round(x, 2), round(y + 0.12, 3)] for x, y in on],
             "width": ht.ICE_LOOK["width"], "color": ht.ICE_LOOK["color"], "sortingLayer": "Terrain",
             "orderInLayer": 1}]))
        rest = after
    pieces.append(rest)
    for o in doc["objects"]:
        if o.get("name") == "Track":
            for c in o["components"]:
                if c["type"] == "EdgeCollider":
                    c["points"] = [[round(x, 2), round(y, 3)] for x, y in pieces[0]]
    out += [ht.chain("Ground%d" % i, piece) for i, piece in enumerate(pieces[1:], 1)]
    return out


def margin(index, last):
    return 1.6 - (1.6 - 1.15) * index / last


def time_allowed(name, world):
    try:
        with open(TIMES) as f:
            times = json.load(f)
    except FileNotFoundError:
        times = {}
    t = times.get(name)
    if not t or not t.get('won'):
        return 4.0
    minutes = t['seconds'] / 60 * margin(int(name[1:]), world.last)
    return math.ceil(minutes * 20) / 20  # to the next 3 seconds


def write(name):
    desc = LEVELS[name]
    world = worlds.WORLDS[name[0]]
    t = build(desc)
    finish_x = t.marks['finish'][0]
    cs = coins(t, desc, finish_x)
    doc = lg.level_scene(t, cs, finish_x, time_allowed(name, world), worlds.parallax(world.backdrop(), finish_x + 500),
                         world.look,
                         extra=[worlds.props(world, t, -30, finish_x + 200, desc['seed'])],
                         camera_overrides=world.camera(), music=world.music)
    canvas = doc["objects"].pop()  # the game canvas stays last
    doc["objects"] += t.hazards + colliders(t, doc) + [canvas]
    path = lg.write_scene(name, doc)
    hazards = [m for m in t.marks if m.rstrip('0123456789') in HAZARDS]
    print("%s: finish at x %.0f, %d coins, %d points, hazard places %s" %
          (path, finish_x, len(cs), len(t.pts), ', '.join(hazards) or '-'))


if __name__ == '__main__':
    for n in sys.argv[1:] or sorted(LEVELS, key=lambda k: ('FCID'.index(k[0]), int(k[1:]))):
        write(n)
