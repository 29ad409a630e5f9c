"""TerrainTrack: a development fixture with the level generator's terrain pieces in a row, each
asking for a skill the gas pedal alone lacks: a steep crest (lift off the gas over its sharp top,
or the gas turns the vehicle over in the air), washboard bumps (taken slowly), a ledge (a jump
charged to its height), a take-off ramp over a pit whose climb out ends under a lip, a kicker over
a long falling slope (time for a back flip), a pit to be climbed out of, then the finish.
The autopilot wins it on the Jeep at upgrade 0; with the gas held the Jeep turns over at the crest.

    python3 tools/levelgen/terraintrack.py
"""
import sys

import levelgen as lg
import levels

PIECES = [('crest', 16, 34), ('wash', 6, 16, 2.2), ('ledge', 2.4), ('gap', 32, 5), ('bigair', 9, 38),
          ('pit', 22, 8)]


def build():
    t = lg.Track()
    t.hazards, t.ice = [], []
    t.flat(90)
    for piece in PIECES:
        t.mark('piece_' + piece[0])
        levels.PIECES[piece[0]](t, *piece[1:])
        t.flat(20)
    t.flat(60)
    t.mark('finish')
    t.flat(300)
    t.end_wall()
    return t


def main(argv):
    t = build()
    finish_x = t.marks['finish'][0]
    doc = lg.level_scene(t, [], finish_x, 3.0, [], lg.FOREST_GROUND)
    path = lg.write_scene('TerrainTrack', doc)
    print("%s: %s, finish %.0f" % (path, ', '.join('%s %.0f' % (k[6:], v[0]) for k, v in t.marks.items()
                                                    if k.startswith('piece_')), finish_x))


if __name__ == '__main__':
    main(sys.argv[1:])
