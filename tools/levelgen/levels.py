"""All race levels but F0 (f0.py): each level is a list of track pieces in order, built into a
track in its world's look (worlds.py) and written to content/scenes/<Name>.json.

A piece is a name and its numbers (PIECES below says what each asks of the driver). The first
piece is the level's opener: no two levels begin alike. Terrain pieces: "roll" (rollers), "dunes"
(big ones), "crest" (a steep climb with a sharp top that throws a vehicle on full throttle, which
then turns over on the gas in the air), "climb" (a long steep climb with a rounded top),
"descent", "wash" (washboard bumps, taken at a crawl), "ledge" (a sheer step up, only jumped),
"stairs" (steps down), "gap" (a take-off ramp over a pit, a landing slope beyond), "bigair" (a
kicker over a long falling slope: time for a back flip), "dropslope" (a cliff onto a slope),
"pit" (a hole with a climb out that ends under a lip: jump or rock back). Hazards: "mud",
"water", "ice" (a slide down), "iceclimb" (a climb on ice: only a run-up takes it), "tramp",
"pusher", "pushback" (a pusher facing back at the foot of a climb). Moving, loose and hanging
pieces (pieces.py): "bridge" (hinged planks over a pit), "seesaw", "rocks", "logs", "crates",
"boulder" (it rolls down a climb at the vehicle), "ceiling" (a low roof with stalactites over
rollers: a bounce into it is a crash), "trampledge" (a trampoline, the only way up a high ledge),
"trampgap" (one that carries the vehicle over a gap too wide to jump).

Each level's time allowed comes from the autopilot's time in times.json (levelcheck --times):
1.5 times it at a world's first level, shrinking to 1.12 times at its last. A level with no time
yet gets four minutes.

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
    # Forest: hills and jumps. Each level teaches or combines: crests, gaps, a ledge, bumps.
    'F1': dict(seed=101, pieces=[('roll', 5, 120), ('crest', 12, 30), ('roll', 8, 160), ('mud',), ('gap', 26, 4),
                                 ('roll', 10, 180), ('crest', 14, 32), ('descent', 14, 20), ('roll', 6, 140)]),
    'F2': dict(seed=102, pieces=[('climb', 10, 18), ('wash', 6, 16, 1.8), ('roll', 9, 150), ('gap', 28, 4),
                                 ('bridge', 24, 2.2), ('crest', 15, 32), ('roll', 12, 200), ('dropslope', 6), ('roll', 8, 170)]),
    'F3': dict(seed=103, pieces=[('descent', 6, 12), ('roll', 11, 170), ('ledge', 2.0), ('logs', 50), ('bigair', 7, 30),
                                 ('wash', 7, 16, 2.0), ('crest', 16, 34), ('mud',), ('roll', 12, 190)]),
    'F4': dict(seed=104, pieces=[('wash', 4, 14, 1.4), ('crest', 13, 33), ('gap', 30, 5), ('roll', 10, 160), ('ledge', 2.2),
                                 ('seesaw', 20), ('bigair', 8, 34), ('climb', 16, 26), ('roll', 9, 150)]),
    'F5': dict(seed=105, pieces=[('roll', 14, 220), ('gap', 31, 5), ('wash', 8, 16, 2.2), ('ledge', 2.4), ('crest', 18, 35),
                                 ('bridge', 30, 2.8), ('dropslope', 10), ('bigair', 8, 36), ('roll', 10, 160)]),
    'F6': dict(seed=106, pieces=[('crest', 10, 28), ('pit', 22, 8), ('roll', 12, 180), ('bigair', 9, 38), ('ledge', 2.5),
                                 ('wash', 8, 16, 2.3), ('gap', 33, 5), ('logs', 60), ('crest', 18, 36), ('roll', 8, 140)]),
    'F7': dict(seed=107, pieces=[('stairs', 3, 2.0), ('roll', 10, 140), ('ledge', 2.6), ('gap', 34, 6), ('wash', 9, 16, 2.4),
                                 ('bigair', 9, 40), ('ledge', 2.4), ('seesaw', 22), ('crest', 20, 36), ('roll', 12, 200)]),
    'F8': dict(seed=108, pieces=[('climb', 14, 24), ('ledge', 2.6), ('bigair', 10, 40), ('wash', 10, 17, 2.4), ('pit', 24, 9),
                                 ('gap', 35, 6), ('ledge', 2.8), ('bridge', 34, 3.0), ('crest', 20, 37), ('roll', 12, 180)]),
    'F9': dict(seed=109, pieces=[('roll', 16, 240), ('ledge', 2.8), ('gap', 36, 6), ('crest', 22, 38), ('ledge', 2.8),
                                 ('wash', 10, 17, 2.5), ('bigair', 10, 42), ('pit', 26, 9), ('ledge', 3.0), ('crates', 40), ('roll', 10, 160)]),
    # Cave: rough rock, steps and ledges in the dark, water in the holes.
    'C0': dict(seed=201, pieces=[('stairs', 2, 1.5), ('roll', 6, 130), ('water',), ('rocks', 50), ('roll', 7, 150),
                                 ('water',), ('climb', 12, 20), ('roll', 6, 120)]),
    'C1': dict(seed=202, pieces=[('wash', 5, 15, 1.6), ('water',), ('stairs', 3, 2.0), ('crest', 12, 28), ('ledge', 2.0),
                                 ('water',), ('dropslope', 8), ('ceiling', 100, 1.5)]),
    'C2': dict(seed=203, pieces=[('dropslope', 4), ('roll', 7, 120), ('ledge', 2.2), ('water',), ('ceiling', 120, 2.0),
                                 ('stairs', 4, 2.0), ('crest', 14, 32), ('water',), ('roll', 8, 140)]),
    'C3': dict(seed=204, pieces=[('roll', 9, 110), ('pit', 20, 7), ('water',), ('ledge', 2.4), ('rocks', 60),
                                 ('gap', 29, 5), ('stairs', 3, 2.4), ('water',), ('climb', 14, 28)]),
    'C4': dict(seed=205, pieces=[('climb', 8, 22), ('water',), ('ledge', 2.5), ('stairs', 4, 2.2), ('crest', 16, 33),
                                 ('ceiling', 140, 2.4), ('pit', 22, 8), ('water',), ('gap', 31, 5), ('roll', 8, 120)]),
    'C5': dict(seed=206, pieces=[('wash', 6, 12, 1.5), ('ledge', 2.6), ('water',), ('gap', 32, 5), ('rocks', 70),
                                 ('ledge', 2.4), ('wash', 9, 16, 2.3), ('water',), ('crest', 18, 34), ('roll', 8, 130)]),
    'C6': dict(seed=207, pieces=[('stairs', 2, 3.0), ('pit', 24, 8), ('water',), ('ledge', 2.8), ('crest', 18, 35),
                                 ('ceiling', 150, 2.6), ('ledge', 2.6), ('water',), ('gap', 33, 6), ('roll', 10, 150)]),
    'C7': dict(seed=208, pieces=[('ledge', 1.8), ('water',), ('wash', 10, 16, 2.5), ('pit', 26, 9), ('ledge', 2.3),
                                 ('gap', 34, 6), ('ceiling', 160, 2.6), ('ledge', 2.4), ('water',), ('crest', 20, 36)]),
    'C8': dict(seed=209, pieces=[('crest', 14, 34), ('ledge', 3.0), ('water',), ('pit', 26, 9), ('wash', 10, 17, 2.5),
                                 ('ledge', 2.8), ('gap', 35, 6), ('water',), ('ledge', 3.0), ('ceiling', 170, 2.8), ('roll', 8, 130)]),
    # Ice: grip and long slides; climbs on ice, slides down, big air.
    'I0': dict(seed=301, pieces=[('roll', 4, 90), ('ice', 12), ('roll', 8, 160), ('iceclimb', 8), ('descent', 12, 18),
                                 ('ice', 14), ('roll', 7, 140)]),
    'I1': dict(seed=302, pieces=[('ice', 8), ('crest', 12, 30), ('iceclimb', 10), ('roll', 9, 170), ('bigair', 7, 30),
                                 ('ice', 16), ('roll', 8, 150)]),
    'I2': dict(seed=303, pieces=[('iceclimb', 6), ('wash', 6, 16, 1.8), ('ice', 14), ('gap', 28, 4), ('iceclimb', 12),
                                 ('water',), ('bigair', 8, 32), ('roll', 8, 150)]),
    'I3': dict(seed=304, pieces=[('dunes', 1, 10, 200), ('iceclimb', 12), ('ledge', 2.2), ('ice', 18), ('crest', 15, 33),
                                 ('bigair', 8, 34), ('iceclimb', 12), ('roll', 8, 150)]),
    'I4': dict(seed=305, pieces=[('bigair', 6, 26), ('iceclimb', 13), ('wash', 8, 16, 2.2), ('ice', 18), ('ledge', 2.4),
                                 ('gap', 31, 5), ('iceclimb', 14), ('mud',), ('roll', 9, 160)]),
    'I5': dict(seed=306, pieces=[('climb', 12, 26), ('ice', 20), ('iceclimb', 14), ('crest', 17, 35), ('ledge', 2.5),
                                 ('bigair', 9, 38), ('bridge', 30, 2.6), ('iceclimb', 15), ('roll', 10, 170)]),
    'I6': dict(seed=307, pieces=[('dropslope', 5), ('iceclimb', 15), ('gap', 33, 6), ('ice', 22), ('ledge', 2.6),
                                 ('bigair', 10, 40), ('iceclimb', 16), ('ledge', 2.4), ('roll', 10, 160)]),
    'I7': dict(seed=308, pieces=[('ice', 10), ('ledge', 2.6), ('iceclimb', 16), ('wash', 9, 16, 2.4), ('bigair', 10, 42),
                                 ('ledge', 2.8), ('gap', 34, 6), ('iceclimb', 17), ('seesaw', 22), ('roll', 10, 160)]),
    'I8': dict(seed=309, pieces=[('descent', 10, 24), ('iceclimb', 16), ('ledge', 2.8), ('bigair', 11, 44), ('iceclimb', 18),
                                 ('wash', 10, 17, 2.5), ('ledge', 2.8), ('gap', 35, 6), ('ice', 24), ('ledge', 3.0), ('roll', 9, 150)]),
    # Desert: dunes, big air, trampolines and pushers.
    'D0': dict(seed=401, pieces=[('dunes', 2, 8, 170), ('tramp',), ('dunes', 2, 12, 210), ('pusher',), ('roll', 8, 150),
                                 ('dropslope', 6), ('dunes', 1, 10, 190)]),
    'D1': dict(seed=402, pieces=[('pusher',), ('dunes', 1, 14, 200), ('bigair', 7, 30), ('tramp',), ('dunes', 2, 16, 220),
                                 ('pushback', 12), ('roll', 8, 150)]),
    'D2': dict(seed=403, pieces=[('dunes', 1, 18, 240), ('pushback', 10), ('bigair', 8, 34), ('dunes', 2, 14, 180),
                                 ('ledge', 2.2), ('trampgap', 36), ('crest', 14, 32), ('dunes', 1, 12, 200)]),
    'D3': dict(seed=404, pieces=[('tramp',), ('dunes', 2, 18, 220), ('gap', 31, 5), ('pushback', 14), ('bigair', 9, 36),
                                 ('dunes', 2, 20, 240), ('trampledge', 9), ('ledge', 2.2), ('roll', 8, 150)]),
    'D4': dict(seed=405, pieces=[('bigair', 6, 28), ('dunes', 2, 20, 230), ('pushback', 14), ('ledge', 2.5), ('trampgap', 40),
                                 ('bigair', 10, 40), ('wash', 7, 16, 2.2), ('dunes', 1, 16, 200), ('roll', 8, 140)]),
    'D5': dict(seed=406, pieces=[('dunes', 1, 24, 260), ('ledge', 2.6), ('bigair', 10, 42), ('pushback', 16), ('gap', 33, 6),
                                 ('dunes', 2, 20, 220), ('trampledge', 10), ('crest', 18, 35), ('roll', 10, 170)]),
    'D6': dict(seed=407, pieces=[('wash', 6, 14, 1.8), ('dunes', 2, 22, 240), ('ledge', 2.6), ('bigair', 11, 44), ('trampgap', 42),
                                 ('pushback', 16), ('gap', 34, 6), ('ledge', 2.6), ('dunes', 1, 20, 220), ('roll', 8, 140)]),
    'D7': dict(seed=408, pieces=[('crest', 12, 32), ('dunes', 2, 24, 250), ('ledge', 2.8), ('pushback', 18), ('bigair', 11, 44),
                                 ('gap', 35, 6), ('ledge', 2.8), ('trampledge', 10), ('dunes', 1, 22, 230), ('roll', 9, 150)]),
    'D8': dict(seed=409, pieces=[('dunes', 1, 26, 280), ('ledge', 3.0), ('bigair', 12, 46), ('pushback', 18), ('ledge', 2.8),
                                 ('gap', 36, 6), ('dunes', 2, 24, 240), ('ledge', 3.0), ('trampgap', 44), ('crest', 20, 37), ('roll', 9, 150)]),
}

HAZARDS = {'MudPool', 'WaterPool', 'rocks', 'ice', 'trampoline', 'pusher'}


# --- Pieces --------------------------------------------------------------------------------------
# Each adds its stretch of track at (t.x, t.y); the numbers after the name in a level's list are
# its arguments.

def p_roll(t, amp, wave):
    t.hills(2 * wave, amp, wave)


def p_dunes(t, n, amp, wave):
    t.hills(n * wave, amp, wave, step=5.0)


def p_crest(t, h, angle):
    t.flat(40)
    t.slope(h, angle, bend=8)
    t.flat(12)
    t.slope(-h * 0.7, 24, bend=14)
    t.flat(30)


def p_climb(t, h, angle):
    t.flat(30)
    t.slope(h, angle, bend=24)
    t.flat(40)


def p_descent(t, h, angle):
    t.flat(20)
    t.slope(-h, angle, bend=20)
    t.flat(30)


def p_wash(t, n, wave, amp):
    t.flat(40)
    t.mark('wash%d' % len(t.marks))
    t.washboard(n, wave, amp)
    t.flat(30)


def p_ledge(t, h):
    t.flat(60)
    t.mark('ledge%d' % len(t.marks))
    t.step(h)
    t.flat(60)


def p_stairs(t, n, h):
    for _ in range(n):
        t.flat(16)
        t.step(-h)
    t.flat(40)


def p_gap(t, width, rise):
    t.flat(60)
    t.kicker(36, rise)
    t.mark('gap%d' % len(t.marks))
    t.pit(width, 12, far_dy=-4, exit_angle=34, lip=1.6)
    t.slope(-10, 18, bend=10)
    t.flat(40)


def p_bigair(t, rise, fall):
    t.flat(60)
    t.kicker(44, rise)
    t.mark('lip%d' % len(t.marks))
    t.drop(40, -4)
    t.slope(-fall, 28, bend=20)
    t.flat(60)


def p_dropslope(t, h):
    t.flat(40)
    t.mark('drop%d' % len(t.marks))
    t.step(-h)
    t.slope(-h, 28, bend=10)
    t.flat(40)


def p_pit(t, width, depth):
    """Taken slowly after a rise; a vehicle that falls in climbs its far side to a lip."""
    t.slope(6, 20, bend=10)
    t.flat(16)
    t.mark('pit%d' % len(t.marks))
    t.pit(width, depth, exit_angle=32, lip=1.3)
    t.flat(50)


POOL = dict(poolWidth=26.0, poolDepth=3.0, poolWall=8.0)
SURFACE_DROP = 0.4


def p_pool(template):
    def build(t):
        t.flat(30)
        left, floor, right, top = ht.pit(t, POOL)
        n = len(t.hazards)
        t.hazards.append(ht.pool(template, "Pool%d" % n, left, floor, right, top - SURFACE_DROP, POOL))
        t.mark('%s%d' % (template.split('/')[1], n))
        t.flat(40)
    return build


def p_ice(t, h):
    """A climb, then the way down on ice."""
    t.ease(60, h)
    t.flat(24)
    x0 = t.x
    t.ease(5 * h + 30, -h, step=4.0)
    t.ice.append((x0, t.x))
    t.mark('ice%d' % len(t.marks))
    t.flat(40)


def p_iceclimb(t, h):
    """A climb glazed with ice: the wheels spin on it, so only the run-up's speed takes it."""
    t.flat(80)
    x0 = t.x
    t.slope(h, 16, bend=12)
    t.ice.append((x0, t.x))
    t.mark('iceclimb%d' % len(t.marks))
    t.flat(40)
    t.slope(-h, 20, bend=16)
    t.flat(30)


def p_tramp(t):
    t.flat(40)
    y0 = t.y
    ht.tramp_pit(t)
    tx = t.marks.pop('trampoline')[0]
    t.hazards.append({"template": "level/Trampoline", "name": "Trampoline%d" % len(t.hazards),
                      "position": [round(tx, 2), round(y0, 2), 0],
                      "overrides": {"": {"Trampoline": {"FroceFactor": 6000}}}})
    t.mark('trampoline%d' % len(t.marks))
    t.flat(60)


def p_pusher(t):
    t.flat(40)
    x = t.x
    t.flat(80)
    pieces.pusher(t, x, 2500)


def p_pushback(t, h):
    """A pusher facing back at the foot of a climb: it takes the run-up's speed."""
    t.flat(50)
    x = t.x
    t.slope(h, 24, bend=14)
    pieces.pusher(t, x + 3, 9000, backwards=True)
    t.flat(40)
    t.slope(-h, 22, bend=16)
    t.flat(30)


def p_bridge(t, span, sag):
    t.flat(40)
    pieces.bridge(t, span=span, planks=int(span / 2.6), sag=sag)
    t.flat(40)


def p_seesaw(t, length):
    t.flat(40)
    pieces.seesaw(t, length=length, pivot_height=2.2 + length / 30)


def p_loose(kind):
    def build(t, length):
        t.flat(20)
        x0 = t.x
        t.flat(length)
        rnd = random.Random(int(x0))
        if kind == 'rocks':
            pieces.loose_rocks(t, x0 + 5, t.x - 5, count=int(length / 8), size=(0.9, 1.9), seed=rnd.randrange(1 << 30))
        elif kind == 'logs':
            pieces.logs(t, x0 + 5, t.x - 5, count=int(length / 12), seed=rnd.randrange(1 << 30))
        else:
            pieces.crates(t, x0 + 5, t.x - 5, stacks=2, height=2, seed=rnd.randrange(1 << 30))
    return build


def p_boulder(t, rise):
    t.flat(40)
    pieces.boulder_climb(t, climb=75, rise=rise, radius=2.0 + rise / 25, speed=6 + rise / 3)


def p_ceiling(t, length, bumps):
    """Rollers under a low roof: taken fast, a bounce puts the driver's head into it."""
    t.flat(20)
    x0 = t.x
    t.hills(length, bumps, length / 2)
    pieces.ceiling(t, x0, t.x, clearance=7.2, stalactites=int(length / 25), tip=(2.0, 2.8),
                   seed=int(x0))
    t.flat(30)


def p_trampledge(t, height):
    pieces.trampoline_ledge(t, height=height)


def p_trampgap(t, gap):
    pieces.trampoline_gap(t, gap=gap)


PIECES = {'roll': p_roll, 'dunes': p_dunes, 'crest': p_crest, 'climb': p_climb, 'descent': p_descent,
          'wash': p_wash, 'ledge': p_ledge, 'stairs': p_stairs, 'gap': p_gap, 'bigair': p_bigair,
          'dropslope': p_dropslope, 'pit': p_pit, 'mud': p_pool("world/MudPool"),
          'water': p_pool("world/WaterPool"), 'ice': p_ice, 'iceclimb': p_iceclimb, 'tramp': p_tramp,
          'pusher': p_pusher, 'pushback': p_pushback, 'bridge': p_bridge, 'seesaw': p_seesaw,
          'rocks': p_loose('rocks'), 'logs': p_loose('logs'), 'crates': p_loose('crates'), 'boulder': p_boulder,
          'ceiling': p_ceiling, 'trampledge': p_trampledge, 'trampgap': p_trampgap}


def build(desc):
    t = lg.Track()
    t.hazards, t.ice = [], []
    t.flat(72)  # the spawn point's ground
    # A swell of the level's own size before its opener, so that no two levels start alike.
    rnd = random.Random(desc['seed'])
    wave = rnd.uniform(40, 90)
    t.hills(wave, rnd.uniform(2.0, 6.0) * rnd.choice([1, -1]), wave)
    t.piece_x = []  # where each piece starts
    for piece in desc['pieces']:
        t.piece_x.append(t.x)
        PIECES[piece[0]](t, *piece[1:])
        t.flat(20)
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
    return 1.5 - (1.5 - 1.12) * index / last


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
