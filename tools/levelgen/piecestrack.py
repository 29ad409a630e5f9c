"""PiecesTrack and the pieces' fixtures.

PiecesTrack (content/scenes) puts every piece of pieces.py in a row, to drive and look at:
loose rocks, logs, a sagging bridge, a seesaw, crates, a climb with a backwards pusher, ice on a
climb, a trampoline up a ledge, a trampoline over a gap, then the cave's low ceiling with
stalactites and a boulder rolling down a climb. The fixtures (tests/fixtures/level/Piece*.json)
hold one piece each between a run-up and the finish, for the scene tests of the pieces. StuckPit
(content/scenes) is a pit that traps a vehicle, for the stuck prompt.

    python3 tools/levelgen/piecestrack.py [spawn=X]

spawn=X puts PiecesTrack's start (the level manager) at x X instead of 0, to look at one piece.
"""
import json
import os
import sys

import levelgen as lg
import pieces
import worlds

FIXTURES = os.path.join(lg.ROOT, 'tests', 'fixtures', 'level')


def scene(t, finish_x, look=lg.FOREST_GROUND, time_allowed=4.0, backdrop=None):
    doc = lg.level_scene(t, [], finish_x, time_allowed, backdrop or [], look)
    canvas = doc["objects"].pop()  # the game canvas stays last
    doc["objects"] += getattr(t, "hazards", []) + [canvas]
    return doc


def finish(t, run_out=40):
    t.flat(run_out)
    t.mark('finish')
    x = t.x
    t.flat(200)
    t.end_wall()
    return x


def pieces_track(spawn=0.0):
    t = fixture_track()
    t.flat(90)
    x0 = t.x
    t.flat(40)
    pieces.loose_rocks(t, x0, t.x, count=8)
    t.flat(20)
    x0 = t.x
    t.flat(36)
    pieces.logs(t, x0, t.x, count=4)
    t.flat(40)
    pieces.bridge(t)
    t.flat(50)
    pieces.seesaw(t)
    t.flat(20)
    x0 = t.x
    t.flat(30)
    pieces.crates(t, x0, t.x, stacks=2, height=2)
    t.flat(80)
    pieces.back_pusher_climb(t)
    t.ease(80, -12)
    pieces.ice_climb(t, run_up=80, rise=12)
    t.ease(80, -12)
    pieces.trampoline_ledge(t)
    pieces.trampoline_gap(t)
    t.flat(30)
    x0 = t.x
    t.hills(120, 1.5, 60)
    pieces.ceiling(t, x0, t.x, clearance=7.4, stalactites=5, tip=(2.2, 2.9))
    t.flat(30)
    pieces.boulder_climb(t)
    x = finish(t)
    print(', '.join('%s %.0f' % (k, v[0]) for k, v in t.marks.items()))
    doc = scene(t, x, time_allowed=6.0, backdrop=worlds.parallax(lg.forest_backdrop(), x + 500))
    if spawn:
        manager = doc["objects"][0]
        manager["position"] = [spawn, round(t.height_at(spawn) + lg.SPAWN_HEIGHT, 2), 0]
    return doc


def stuck_pit():
    """StuckPit: a sheer pit 40 units ahead, too deep to drive out of (the stuck prompt's check)."""
    t = fixture_track()
    t.flat(40)
    pieces._sheer_pit(t, 16, 10)
    return scene(t, finish(t))


# --- Fixtures: one piece each, the vehicle's spawn at x 0 --------------------------------------

def fixture_track():
    """A track starting 15 units behind the spawn point."""
    return lg.Track(start_x=-15.0)


def fixture_bridge():
    t = fixture_track()
    t.flat(40)
    pieces.bridge(t)
    return t, finish(t)


def fixture_seesaw():
    t = fixture_track()
    t.flat(30)
    pieces.seesaw(t)
    return t, finish(t)


def fixture_loose():
    t = fixture_track()
    t.flat(30)
    x0 = t.x
    t.flat(40)
    pieces.loose_rocks(t, x0, t.x, count=8)
    t.flat(10)
    x0 = t.x
    t.flat(30)
    pieces.logs(t, x0, t.x, count=3)
    t.flat(10)
    x0 = t.x
    t.flat(20)
    pieces.crates(t, x0, t.x, stacks=1, height=2)
    return t, finish(t)


def fixture_boulder():
    t = fixture_track()
    t.flat(40)
    pieces.boulder_climb(t)
    return t, finish(t)


def fixture_ceiling(clearance, throw, roof=True):
    """A ceiling over flat ground; with `throw`, a trampoline under it that throws the vehicle up."""
    t = fixture_track()
    t.flat(40)
    x0 = t.x
    if throw:
        pieces.trampoline(t, force=throw)
    t.flat(50)
    if roof:
        pieces.ceiling(t, x0 - 10, t.x, clearance=clearance)
    return t, finish(t)


def fixture_pusher(backwards):
    t = fixture_track()
    t.flat(20)
    pieces.pusher(t, t.x + 20, backwards=backwards)
    t.flat(60)
    return t, finish(t)


def fixture_ledge():
    t = fixture_track()
    t.flat(10)
    pieces.trampoline_ledge(t)
    return t, finish(t)


def fixture_gap():
    t = fixture_track()
    t.flat(10)
    pieces.trampoline_gap(t)
    return t, finish(t)


def fixture_ice(run_up):
    t = fixture_track()
    pieces.ice_climb(t, run_up=run_up)
    return t, finish(t)


FIXTURE_BUILDERS = {
    'PieceBridge': fixture_bridge,
    'PieceSeesaw': fixture_seesaw,
    'PieceLoose': fixture_loose,
    'PieceBoulder': fixture_boulder,
    'PieceCeiling': lambda: fixture_ceiling(5.4, 0),
    'PieceThrowUnderCeiling': lambda: fixture_ceiling(5.4, 8000),
    'PieceThrowInTheOpen': lambda: fixture_ceiling(5.4, 8000, roof=False),
    'PiecePusherAhead': lambda: fixture_pusher(False),
    'PiecePusherBack': lambda: fixture_pusher(True),
    'PieceLedge': fixture_ledge,
    'PieceGap': fixture_gap,
    'PieceIceStanding': lambda: fixture_ice(20),
    'PieceIceRunUp': lambda: fixture_ice(120),
}


def main(argv):
    p = lg.parse_overrides(argv, {'spawn': 0.0})
    print(lg.write_scene('PiecesTrack', pieces_track(p['spawn'])))
    if p['spawn']:
        return
    print(lg.write_scene('StuckPit', stuck_pit()))
    for name, build in FIXTURE_BUILDERS.items():
        t, x = build()
        path = os.path.join(FIXTURES, name + '.json')
        with open(path, 'w') as f:
            json.dump(scene(t, x), f, indent=1)
            f.write('\n')
        print(path)


if __name__ == '__main__':
    main(sys.argv[1:])
