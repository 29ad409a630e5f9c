"""Forest level F0: about a minute's drive for the Jeep at upgrade level 0 with gas held.

Rollers to warm up, a climb, choppy ground, a kicker whose flight with gas held is one back flip,
a long landing slope, then rollers of growing size to the finish.

    python3 tools/levelgen/f0.py [name=value ...]   # e.g. kickRise=8 to try a variant
"""
import sys

import levelgen as lg
import worlds

P = dict(amp1=8.0, climb=18.0, amp2=5.0, kickLen=48.0, kickRise=7.0, gap=70.0, gapDrop=6.0,
         landDrop=18.0, amp3=9.0, amp4=4.0, amp5=10.0, runIn=120.0, timeAllowed=1.5)


def build(p):
    t = lg.Track()
    t.flat(60)                                  # start straight
    t.hills(300, p['amp1'], 150)                # two gentle rollers
    t.mark('climb')
    t.ease(120, p['climb'])                     # climb
    t.hills(240, p['amp2'], 120)                # rollers up there
    t.flat(60)
    t.mark('kicker')
    t.kicker(p['kickLen'], p['kickRise'])       # the flip ramp
    t.mark('lip')
    t.drop(p['gap'], -p['gapDrop'])             # air
    t.ease(150, -p['landDrop'], step=3.0)       # landing slope
    t.flat(80)
    t.mark('valley')
    t.hills(400, p['amp3'], 200)
    t.ease(120, -10)
    t.mark('choppy')
    t.hills(240, p['amp4'], 80)                 # short waves: little hops at speed
    t.flat(40)
    t.hills(360, p['amp5'], 180)
    t.flat(p['runIn'])
    t.mark('finish')
    t.flat(400)                                 # run-out after the flag
    t.end_wall()
    return t


def coins(t, p):
    lipX, lipY = t.marks['lip']
    c = []
    c += lg.coin_row(t, 40, 5, 9)
    c += lg.coin_row(t, 230, 6, 10)
    c += lg.coin_row(t, t.marks['climb'][0] + 150, 6, 10)
    c += lg.coin_row(t, t.marks['kicker'][0] - 60, 4, 12, 20)
    c += [(lipX + 34, lipY + 9, 50)]            # at the top of the flight
    c += lg.coin_row(t, t.marks['valley'][0] + 40, 6, 10)
    c += lg.coin_row(t, t.marks['valley'][0] + 300, 5, 12, 20)
    c += lg.coin_row(t, t.marks['choppy'][0] + 20, 6, 10)
    c += lg.coin_row(t, t.marks['finish'][0] - 300, 6, 10)
    c += lg.coin_row(t, t.marks['finish'][0] - 100, 4, 12, 20)
    return c


def main(argv):
    p = lg.parse_overrides(argv, dict(P))
    t = build(p)
    cs = coins(t, p)
    finish_x = t.marks['finish'][0]
    doc = lg.level_scene(t, cs, finish_x, p['timeAllowed'], worlds.parallax(lg.forest_backdrop(), finish_x + 500), lg.FOREST_GROUND,
                         extra=[lg.trees(t, -30, finish_x + 200)])
    path = lg.write_scene('F0', doc)
    print("%s: finish at x %.0f, %d coins worth %d, %d track points" %
          (path, finish_x, len(cs), sum(a for _, _, a in cs), len(t.pts)))


if __name__ == '__main__':
    main(sys.argv[1:])
