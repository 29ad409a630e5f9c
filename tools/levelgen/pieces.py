"""Track pieces that move, roll or hang: the API a level script calls on a levelgen Track.

Every function takes the Track `t` first. Those that build ground (bridge, seesaw, boulder_climb,
trampoline_ledge, trampoline_gap, ice_climb, back_pusher_climb) start where the track ends now
(t.x, t.y), add their own ground sections and leave t.x, t.y where the next section starts, like
Track's own sections. Those that only place things (loose_rocks, logs, crates, ceiling) take an x
range over ground already built and stand their objects on it.

Objects go to the list `t.hazards` (made when missing), which levels.py already appends to the
scene's objects; a script of its own adds them with `doc["objects"] += t.hazards` before the game
canvas (see piecestrack.py). Each function returns the objects it added, and notes a mark in
t.marks named after the piece and a number (e.g. 'bridge3': where its hard part starts).
Pits need nothing of their own: levelgen.level_scene() gives each a dark back wall.

Measures (see levelgen.py): the Jeep is 8.8 long, its wheels 1 in radius, the driver's head top
stands 3.7 over flat ground, its chassis weighs 8 and each wheel 1.5, gravity is 20. A throw of F
(one physics step) lifts the Jeep at about F / 550 units/s.

Pieces:

    bridge(t, span=32, planks=12, sag=3.0, depth=12, plank_mass=1.5)
        A bridge of hinged planks over a pit `span` wide and `depth` deep: the planks hang between
        two fixed ends, `sag` lower in the middle, and sag further under the vehicle. Fall off or
        through and you are in the pit.
    seesaw(t, length=20, pivot_height=2.4, board_mass=4, run_out=30)
        A board on a pivot over flat ground, its near end down: drive up, it tips past the middle
        and puts you down on the far side. Too fast and you fly off its end.
    loose_rocks(t, x0, x1, count=8, size=(1.0, 2.0), seed=1)
        Loose stones (tag GroundStuff, dynamic) on the ground between x0 and x1. The wheels roll
        over or shove them; they slip under a wheel and cost grip.
    logs(t, x0, x1, count=4, radius=(0.45, 0.75), seed=2)
        Logs lying across the track (round, they roll under the wheels).
    crates(t, x0, x1, stacks=2, height=2, size=1.2, seed=3)
        Stacks of wooden crates to drive through or over; light enough to shove, heavy enough
        to stop a careless run (a chassis come down on them can sit wedged).
    boulder_climb(t, climb=70, rise=14, radius=2.4, mass=30, speed=12, release=0.05)
        A climb with a boulder waiting on top; once the vehicle is `release` of the way up, it
        rolls down at it (jump it, or back off and let it pass). The top is flat for 40 units.
    ceiling(t, x0, x1, clearance=5.2, stalactites=0, tip=(0.8, 1.2), seed=4, look=CAVE_ROOF)
        A low rock ceiling over the track between x0 and x1, `clearance` over the ground, its ends
        rising away so the way in is not a wall; with `stalactites` spikes hanging from it whose
        tips are `tip` below it. The driver's head hitting either is a crash, as hitting the
        ground is: bounce or jump under it and the run is lost. The head's top stands 3.7 over
        flat ground: leave a tip at least 4.3 over it (a higher roof with longer stalactites).
    back_pusher_climb(t, climb=70, rise=12, factor=2500, at=0.45)
        A climb with a pusher facing backwards `at` of the way up: each part of the vehicle
        entering it is shoved back towards -x, so the climb needs speed or boost.
    pusher(t, x, factor=2500, backwards=False)
        A pusher standing on the ground at x, shoving along +x or, backwards, -x.
    trampoline(t, force=9000)
        A trampoline 6 wide set into the ground where the track ends now, its mat flush with it.
    trampoline_ledge(t, height=12, force=15000, run_in=40, gap=16)
        A trampoline set in the ground `gap` units before a sheer ledge `height` high, its throw
        the way up. The jump pedal's charge counts frames: held for its whole meter it lifts the
        Jeep at jump level 0 by 7.9 at 50 frames a second (measured), about 11 at 60, more with
        jump upgrades; a ledge of 12 or more asks for the trampoline or for those upgrades.
    trampoline_gap(t, gap=42, depth=14, force=12000, run_in=50)
        A trampoline at the lip of a gap too wide to drive or jump over: its throw carries the
        vehicle across.
    ice_climb(t, climb=70, rise=16, run_up=60, grip="IceGrip")
        A run-up, then a climb glazed with ice: on the ice the wheels take the material `grip`
        (nearly no friction), so only the speed brought to it gets the vehicle up.

Feature wrappers with levels.py's signature f(t, r, rnd) (r: roughness 0..1, rnd: random.Random):
FEATURES maps 'bridge', 'seesaw', 'rocks', 'logs', 'crates', 'boulder', 'ceiling',
'backpusher', 'trampledge', 'trampgap', 'iceclimb' to them.
"""
import math
import random

import levelgen as lg

LAYER = "Terrain"
CAVE_ROOF = {"color": "#2b2536", "edge": "#8d80a8", "edgeWidth": 0.25}


# --- Helpers -----------------------------------------------------------------------------------

def _hazards(t):
    if not hasattr(t, 'hazards'):
        t.hazards = []
    return t.hazards


def _name(t, kind, at=None):
    n = len(_hazards(t))
    t.marks['%s%d' % (kind, n)] = (t.x, t.y) if at is None else (at, t.height_at(at))
    return '%s%d' % (kind.capitalize(), n)


def _r(v, k=3):
    return round(v, k)


def _sprite(picture, size, order=1, color=None, pivot=None):
    c = {"type": "SpriteRenderer", "picture": picture, "size": [_r(size[0]), _r(size[1])],
         "sortingLayer": LAYER, "orderInLayer": order}
    if color:
        c["color"] = color
    if pivot:
        c["pivot"] = list(pivot)
    return c


def _body(name, pos, components, mass, tag="GroundStuff", angle=0.0, body_type=None, **extra):
    rb = {"type": "RigidBody", "mass": _r(mass)}
    if body_type:
        rb["bodyType"] = body_type
    rb.update(extra)
    o = {"name": name, "tag": tag, "layer": "Default", "position": [_r(pos[0]), _r(pos[1]), 0],
         "components": [rb] + components}
    if angle:
        o["rotation"] = _r(angle, 2)
    return o


def _slope_deg(t, x, d=1.0):
    return math.degrees(math.atan2(t.height_at(x + d) - t.height_at(x - d), 2 * d))


def _fixed(name, pos):
    """A body that stays put: the fixed end of a joint."""
    return {"name": name, "position": [_r(pos[0]), _r(pos[1]), 0],
            "components": [{"type": "RigidBody", "bodyType": "Static"}]}


def _ref(path):
    return {"ref": path, "component": "RigidBody"}


def _hinge(connected, anchor, limits=None):
    j = {"type": "HingeJoint", "connectedBody": _ref(connected), "anchor": [_r(anchor[0]), _r(anchor[1])]}
    if limits:
        j.update({"useLimits": True, "lowerAngle": _r(limits[0], 2), "upperAngle": _r(limits[1], 2)})
    return j


def _sheer_pit(t, width, depth, lip=0.0):
    """Walls 1 in `depth` down and up, a flat floor: a pit the vehicle cannot drive out of.
    `lip`: both rims start with a sheer face this deep, for a bridge's planks to hang in front of."""
    x0, y0 = t.x, t.y
    if lip:
        t.pts.append((x0 + 0.05, y0 - lip))
    t.pts.append((x0 + 1.0, y0 - depth))
    t.pts.append((x0 + width - 1.0, y0 - depth))
    if lip:
        t.pts.append((x0 + width - 0.05, y0 - lip))
    t.pts.append((x0 + width, y0))
    t.x = x0 + width


# --- Bridge and seesaw -------------------------------------------------------------------------

PLANK_THICK = 0.4


def bridge(t, span=32.0, planks=12, sag=3.0, depth=12.0, plank_mass=1.5):
    name = _name(t, 'bridge')
    x0, y0 = t.x, t.y
    _sheer_pit(t, span, depth, lip=PLANK_THICK + 0.3)
    # The planks' middle line hangs as a parabola; each plank is one chord of it, hinged to the
    # one before at its left end (the first to the near end) and the last to the far end too.
    cy = y0 - PLANK_THICK / 2
    pts = [(x0 + span * k / planks, cy - 4 * sag * (k / planks) * (1 - k / planks)) for k in range(planks + 1)]
    kids = [_fixed("NearEnd", pts[0]), _fixed("FarEnd", pts[-1])]
    for k in range(planks):
        (ax, ay), (bx, by) = pts[k], pts[k + 1]
        length = math.hypot(bx - ax, by - ay)
        prev = "%s/Plank%d" % (name, k - 1) if k else "%s/NearEnd" % name
        comps = [{"type": "BoxCollider", "size": [_r(length), PLANK_THICK], "material": "Ground"},
                 _sprite("world/plank", (length + 0.08, PLANK_THICK + 0.08)),
                 _hinge(prev, (-length / 2, 0))]
        if k == planks - 1:
            comps.append(_hinge("%s/FarEnd" % name, (length / 2, 0)))
        kids.append(_body("Plank%d" % k, ((ax + bx) / 2, (ay + by) / 2), comps, plank_mass, tag="Ground",
                          angle=math.degrees(math.atan2(by - ay, bx - ax)), linearDrag=0.8, angularDrag=2.0))
    for side, (px, py) in (("NearPost", pts[0]), ("FarPost", pts[-1])):
        kids.append({"name": side, "position": [_r(px), _r(py + 0.6), 0],
                     "components": [_sprite("world/post", (0.5, 2.2), order=2, pivot=(0.5, 1.0))]})
    obj = {"name": name, "children": kids}
    _hazards(t).append(obj)
    return [obj]


def seesaw(t, length=20.0, pivot_height=2.4, board_mass=4.0, run_out=30.0):
    name = _name(t, 'seesaw')
    x0, y0 = t.x, t.y
    half = length / 2
    thick = 0.5
    xc, yc = x0 + half, y0 + pivot_height
    # At rest the near end lies on the ground; it turns down to the far end's side and no further
    # (the limits are the pivot's turn relative to the board: the board turning clockwise).
    tilt = math.degrees(math.asin(min(0.95, (pivot_height - thick / 2) / half)))
    t.flat(length + run_out, step=5.0)
    board = _body("Board", (xc, yc), [
        {"type": "BoxCollider", "size": [_r(length), thick], "material": "Ground"},
        _sprite("world/seesaw_board", (length + 0.1, thick + 0.1)),
        _hinge("%s/Pivot" % name, (0, 0), limits=(0, 2 * tilt))], board_mass, tag="Ground", angle=tilt,
        angularDrag=0.3)
    pivot = _fixed("Pivot", (xc, yc))
    pivot["components"].append(_sprite("world/post", (0.9, pivot_height + 0.3), order=0, pivot=(0.5, 1.0)))
    obj = {"name": name, "children": [pivot, board]}
    _hazards(t).append(obj)
    return [obj]


# --- Loose things ------------------------------------------------------------------------------

def _stone_outline(k):
    # The same outlines as piecesart.stone_outline (the pictures' shapes).
    import piecesart
    return piecesart.stone_outline(k % piecesart.STONE_OUTLINES)


def loose_rocks(t, x0, x1, count=8, size=(1.0, 2.0), seed=1):
    name = _name(t, 'rocks', x0)
    rnd = random.Random(seed)
    kids = []
    for i in range(count):
        x = x0 + (x1 - x0) * (i + rnd.uniform(0.2, 0.8)) / count
        s = rnd.uniform(*size)
        k = rnd.randrange(4)
        outline = [[_r(px * s), _r(py * s)] for px, py in _stone_outline(k)]
        low = min(p[1] for p in outline)
        comps = [{"type": "PolygonCollider", "points": outline, "material": "Ground"},
                 _sprite("world/stone%d" % k, (s, s))]
        kids.append(_body("Rock%d" % i, (x, t.height_at(x) - low + 0.02), comps, 0.6 * s * s * 2,
                          angle=_slope_deg(t, x), angularDrag=0.2))
    obj = {"name": name, "children": kids}
    _hazards(t).append(obj)
    return [obj]


def logs(t, x0, x1, count=4, radius=(0.45, 0.75), seed=2):
    name = _name(t, 'logs', x0)
    rnd = random.Random(seed)
    kids = []
    for i in range(count):
        x = x0 + (x1 - x0) * (i + rnd.uniform(0.3, 0.7)) / count
        r = rnd.uniform(*radius)
        comps = [{"type": "CircleCollider", "radius": _r(r), "material": "Ground"},
                 _sprite("world/log_end", (2 * r, 2 * r))]
        kids.append(_body("Log%d" % i, (x, t.height_at(x) + r + 0.02), comps, 2.5 * r * r * 2,
                          angle=rnd.uniform(0, 360), angularDrag=0.4))
    obj = {"name": name, "children": kids}
    _hazards(t).append(obj)
    return [obj]


def crates(t, x0, x1, stacks=2, height=2, size=1.2, seed=3):
    name = _name(t, 'crates', x0)
    rnd = random.Random(seed)
    kids = []
    for i in range(stacks):
        x = x0 + (x1 - x0) * (i + 0.5) / stacks + rnd.uniform(-1, 1)
        base = max(t.height_at(x - size / 2), t.height_at(x + size / 2))
        for j in range(height - (i % 2 if height > 1 else 0)):
            # Planed wood: a chassis come down on a crate slides off it rather than sits there.
            comps = [{"type": "BoxCollider", "size": [_r(size - 0.04), _r(size - 0.04)], "material": "Default"},
                     _sprite("world/crate", (size, size))]
            kids.append(_body("Crate%d_%d" % (i, j), (x + rnd.uniform(-0.1, 0.1), base + size * (j + 0.5) + 0.01),
                              comps, 0.7 * size * size))
    obj = {"name": name, "children": kids}
    _hazards(t).append(obj)
    return [obj]


# --- The boulder -------------------------------------------------------------------------------

def boulder_climb(t, climb=70.0, rise=14.0, radius=2.4, mass=30.0, speed=12.0, release=0.05):
    name = _name(t, 'boulder')
    x0 = t.x
    t.ease(climb, rise)
    top_x, top_y = t.x, t.y
    t.flat(40)
    rock = _body("Boulder", (top_x + radius, top_y + radius + 0.02), [
        {"type": "CircleCollider", "radius": _r(radius), "material": "Ground"},
        _sprite("world/boulder", (2 * radius, 2 * radius))], mass, body_type="Kinematic", angularDrag=0.1)
    # The vehicle crossing this line sets it rolling.
    tx = x0 + climb * release
    ty = t.height_at(tx)
    trigger = {"name": "Release", "position": [_r(tx), _r(ty + 4), 0],
               "components": [{"type": "BoxCollider", "isTrigger": True, "size": [1.0, 12.0]},
                              {"type": "BoulderRelease", "Boulder": _ref("%s/Boulder" % name),
                               "RollSpeed": _r(speed)}]}
    obj = {"name": name, "children": [rock, trigger]}
    _hazards(t).append(obj)
    return [obj]


# --- Ceilings ----------------------------------------------------------------------------------

ROOF_FLARE = 10.0  # the length over which a roof's end rises away
ROOF_THICK = 40.0


def ceiling(t, x0, x1, clearance=5.2, stalactites=0, tip=(0.8, 1.2), seed=4, look=CAVE_ROOF):
    name = _name(t, 'ceiling', x0)
    rnd = random.Random(seed)
    n = max(2, int(math.ceil((x1 - x0) / 3.0)))
    line = []
    for i in range(n + 1):
        x = x0 + (x1 - x0) * i / n
        # Over the highest ground near x, so a crest never pokes through it.
        g = max(t.height_at(x + d) for d in (-3, -1.5, 0, 1.5, 3))
        line.append((x, g + clearance))
    flare = [(x0 - ROOF_FLARE * k / 3, line[0][1] + 8 * (k / 3) ** 2) for k in (3, 2, 1)]
    flare_end = [(x1 + ROOF_FLARE * k / 3, line[-1][1] + 8 * (k / 3) ** 2) for k in (1, 2, 3)]
    edge = flare + line + flare_end
    top = max(y for _, y in edge) + ROOF_THICK
    verts, tris = lg.band(edge, [top] * len(edge))
    pts = [[_r(x, 2), _r(y)] for x, y in edge]
    kids = []
    for i in range(stalactites):
        x = x0 + (x1 - x0) * (i + rnd.uniform(0.3, 0.7)) / stalactites
        roof = min(y for px, y in line if abs(px - x) < 3.5) if line else top
        length = rnd.uniform(*tip)
        width = length * 0.45
        kids.append({"name": "Stalactite%d" % i, "tag": "Ground", "layer": "Default",
                     "position": [_r(x), _r(roof + 0.3), 0],
                     "components": [_sprite("world/stalactite", (width * 1.1, length + 0.3), order=3,
                                            pivot=(0.5, 1.0)),
                                    {"type": "PolygonCollider", "material": "Ground",
                                     "points": [[_r(-width / 2), 0], [_r(width / 2), 0],
                                                [0, _r(-(length + 0.3))]]}]})
    obj = {"name": name, "tag": "Ground", "layer": "Default",
           "components": [{"type": "EdgeCollider", "material": "Ground", "solidSide": "above", "points": pts},
                          {"type": "MeshRenderer", "vertices": verts, "triangles": tris, "color": look["color"],
                           "sortingLayer": LAYER, "orderInLayer": 2},
                          {"type": "LineRenderer", "points": pts, "width": look["edgeWidth"],
                           "color": look["edge"], "sortingLayer": LAYER, "orderInLayer": 3}],
           "children": kids}
    _hazards(t).append(obj)
    return [obj]


# --- Pushers and trampolines -------------------------------------------------------------------

def pusher(t, x, factor=2500, backwards=False):
    """A pusher on the ground at x. Turned half round about y, it faces -x: its post mirrored,
    its zone behind it, and its shove (along its right axis) backwards."""
    name = _name(t, 'pusher')
    # The zone reaches 3 units to the side it faces: stand it on the lower of the two ends.
    reach = -3.0 if backwards else 3.0
    y = min(t.height_at(x), t.height_at(x + reach)) - 0.3
    o = {"template": "level/Pusher", "name": name, "position": [_r(x), _r(y), 0],
         "overrides": {"": {"Push": {"PushFactor": int(factor)}}}}
    if backwards:
        o["rotation"] = [0, 180, 0]
    _hazards(t).append(o)
    return [o]


def back_pusher_climb(t, climb=70.0, rise=12.0, factor=2500, at=0.45):
    x0 = t.x
    t.ease(climb, rise)
    out = pusher(t, x0 + climb * at, factor, backwards=True)
    t.flat(30)
    return out


def trampoline(t, force=9000):
    name = _name(t, 'trampoline')
    y0 = t.y
    x0 = t.x
    for dx, dy in ((0.15, -1.75), (5.85, -1.75), (6.0, 0.0)):
        t.pts.append((x0 + dx, y0 + dy))
    t.x, t.y = x0 + 6.0, y0
    o = {"template": "level/Trampoline", "name": name, "position": [_r(x0 + 3.0), _r(y0), 0],
         "overrides": {"": {"Trampoline": {"FroceFactor": int(force)}}}}
    _hazards(t).append(o)
    return [o]


def trampoline_ledge(t, height=12.0, force=15000, run_in=40.0, gap=16.0):
    t.flat(run_in)
    out = trampoline(t, force)
    t.flat(gap, step=gap)
    t.pts.append((t.x + 0.4, t.y + height))
    t.x, t.y = t.x + 0.4, t.y + height
    t.flat(40)
    return out


def trampoline_gap(t, gap=42.0, depth=14.0, force=12000, run_in=50.0):
    t.flat(run_in)
    out = trampoline(t, force)
    t.flat(4, step=4)
    _sheer_pit(t, gap, depth)
    t.flat(40)
    return out


# --- Ice on a climb ----------------------------------------------------------------------------

ICE_LIFT = 0.1  # the ice lies this far over the ground it glazes, so the wheels touch only it


def ice_climb(t, climb=70.0, rise=16.0, run_up=60.0, grip="IceGrip"):
    name = _name(t, 'iceclimb')
    t.flat(run_up)
    first = len(t.pts) - 1
    t.ease(climb, rise, step=3.0)
    on = t.pts[first:]
    n = len(on) - 1
    # On at ground level at both ends, lifted between: no step for a wheel to catch on.
    glaze = [(x, y + (ICE_LIFT if 0 < i < n else 0.0)) for i, (x, y) in enumerate(on)]
    pts = [[_r(x, 2), _r(y)] for x, y in glaze]
    look = [[_r(x, 2), _r(y + 0.12)] for x, y in on]
    obj = {"name": name, "tag": "Ground", "layer": "Default",
           "components": [{"type": "EdgeCollider", "material": "Ground", "points": pts},
                          {"type": "SliperyIce", "ZeroFriction": grip, "NormailFrictipon": "NormailFrictipon"},
                          {"type": "LineRenderer", "points": look, "width": 0.45, "color": "#e8f8ffee",
                           "sortingLayer": LAYER, "orderInLayer": 1}]}
    t.flat(30)
    _hazards(t).append(obj)
    return [obj]


# --- Feature wrappers for levels.py ------------------------------------------------------------

def f_bridge(t, r, rnd):
    t.flat(40)
    bridge(t, span=24 + 16 * r, planks=int(9 + 5 * r), sag=2.2 + 1.2 * r)
    t.flat(40)


def f_seesaw(t, r, rnd):
    t.flat(40)
    seesaw(t, length=18 + 6 * r, pivot_height=2.2 + 1.2 * r)


def f_rocks(t, r, rnd):
    t.flat(20)
    x0 = t.x
    t.flat(60 + 30 * r)
    loose_rocks(t, x0 + 5, t.x - 5, count=int(6 + 8 * r), size=(0.9, 1.4 + 0.8 * r), seed=rnd.randrange(1 << 30))


def f_logs(t, r, rnd):
    t.flat(20)
    x0 = t.x
    t.flat(50)
    logs(t, x0 + 5, t.x - 5, count=int(3 + 4 * r), seed=rnd.randrange(1 << 30))


def f_crates(t, r, rnd):
    t.flat(30)
    x0 = t.x
    t.flat(40)
    crates(t, x0 + 5, t.x - 5, stacks=2, height=1 + int(2 * r + 0.5), seed=rnd.randrange(1 << 30))


def f_boulder(t, r, rnd):
    t.flat(40)
    boulder_climb(t, climb=80 - 10 * r, rise=10 + 8 * r, radius=2.0 + 0.8 * r, speed=7 + 5 * r)


def f_ceiling(t, r, rnd):
    t.flat(20)
    x0 = t.x
    t.hills(120, 1.5 + 2 * r, 60)
    ceiling(t, x0, t.x, clearance=7.4 - 0.4 * r, stalactites=int(3 + 4 * r), tip=(2.0, 2.9),
            seed=rnd.randrange(1 << 30))
    t.flat(30)


def f_backpusher(t, r, rnd):
    t.flat(50)
    back_pusher_climb(t, climb=80 - 10 * r, rise=10 + 8 * r, factor=2000 + 1500 * r)


def f_trampledge(t, r, rnd):
    trampoline_ledge(t, height=12 + r)


def f_trampgap(t, r, rnd):
    trampoline_gap(t, gap=34 + 14 * r)


def f_iceclimb(t, r, rnd):
    ice_climb(t, climb=70, rise=10 + 10 * r, run_up=60 + 30 * r)


FEATURES = {'bridge': f_bridge, 'seesaw': f_seesaw, 'rocks': f_rocks, 'logs': f_logs, 'crates': f_crates,
            'boulder': f_boulder, 'ceiling': f_ceiling, 'backpusher': f_backpusher,
            'trampledge': f_trampledge, 'trampgap': f_trampgap, 'iceclimb': f_iceclimb}
