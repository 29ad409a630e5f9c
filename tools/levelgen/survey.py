#!/usr/bin/env python3
"""Plays every race level the ways a new player might and prints what came of it: with the gas
held, with gas and boost held (the Jeep at upgrade 0, a fresh store, headless), and with the
autopilot (levelcheck: each level's own vehicle, then the Jeep at 0000). With --table it prints
the per-level table of tools/levelgen/README.md (pieces, length, heights, steepest slope, times,
gas-only result).

    python3 tools/levelgen/survey.py [--game build/release/torque-trails] [--table]
"""
import concurrent.futures as cf
import json
import math
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
sys.path.insert(0, HERE)
import levels  # noqa: E402

ORDER = ['F%d' % i for i in range(10)] + ['%s%d' % (w, i) for w in 'CID' for i in range(9)]


def held(game, level, pedals):
    with tempfile.TemporaryDirectory() as d:
        out = subprocess.run([game, '--scene', level, '--hold', pedals, '--headless', '--report',
                              '--data-dir', d], capture_output=True, text=True).stdout
    r = json.loads(next(l for l in out.splitlines() if l.startswith('{')))
    run = r['run']
    won = run.get('MissionStatusText') == 'Mission Completed'
    how = 'won' if won else ('crash' if 'Driver' in str(run.get('Status')) else 'time out')
    return how, (run['TimeAlowed'] - run['AcctualTime']) * 60, r['vehicle']['x']


def levelcheck(game, *args):
    out = subprocess.run([os.path.join(os.path.dirname(game), 'levelcheck'), '--game', game] + list(args),
                         capture_output=True, text=True).stdout
    rows = {}
    for line in out.splitlines():
        f = line.split()
        if f and f[0] in ORDER:
            rows[f[0]] = dict(vehicle=f[1], upgrades=f[2], result=f[3], used=float(f[-5]),
                              allowed=float(f[-4]), flips=int(f[-1]))
    return rows, out.splitlines()[-1]


def track_numbers(name):
    if name == 'F0':
        import f0
        t = f0.build(dict(f0.P))
        pieces = 'rollers, climb, rollers, kicker, landing slope, rollers, chop, rollers'
    else:
        t = levels.build(levels.LEVELS[name])
        pieces = ', '.join(p[0] for p in levels.LEVELS[name]['pieces'])
    pts = t.pts[3:-2]
    finish = t.marks['finish'][0]
    run = [p for p in pts if p[0] <= finish]
    steep = 0
    for (ax, ay), (bx, by) in zip(run, run[1:]):
        a = abs(math.degrees(math.atan2(by - ay, bx - ax))) if bx > ax else 90
        if a < 60:  # steeper: the sheer face of a ledge, a step or a pit's wall, not a slope
            steep = max(steep, a)
    return pieces, finish, max(y for _, y in run), min(y for _, y in run), steep


def main(argv):
    game = os.path.join(ROOT, 'build', 'release', 'torque-trails')
    if '--game' in argv:
        game = argv[argv.index('--game') + 1]
    with cf.ThreadPoolExecutor(8) as ex:
        gas = dict(zip(ORDER, ex.map(lambda l: held(game, l, 'gas'), ORDER)))
        gasboost = dict(zip(ORDER, ex.map(lambda l: held(game, l, 'gas,boost'), ORDER)))
    own, own_sum = levelcheck(game)
    jeep, jeep_sum = levelcheck(game, '--vehicle', 'Jeep', '--upgrades', '0000')
    if '--table' in argv:
        print('| level | pieces in order | length | highest | lowest | steepest | time allowed s | autopilot s (vehicle) | flips | gas only |')
        print('|---|---|---|---|---|---|---|---|---|---|')
        for l in ORDER:
            pieces, length, hi, lo, steep = track_numbers(l)
            o = own[l]
            g = gas[l]
            gtxt = 'won %.1f s' % g[1] if g[0] == 'won' else '%s at x %.0f' % (g[0], g[2])
            print('| %s | %s | %.0f | %.1f | %.1f | %.0f° | %.0f | %.1f (%s %s) | %d | %s |' %
                  (l, pieces, length, hi, lo, steep, o['allowed'], o['used'], o['vehicle'], o['upgrades'],
                   o['flips'], gtxt))
        return
    print('%-4s %-22s %-22s %-28s %-22s' % ('lvl', 'gas', 'gas+boost', 'autopilot (own)', 'autopilot Jeep 0000'))
    for l in ORDER:
        g, b, o, j = gas[l], gasboost[l], own.get(l, {}), jeep.get(l, {})
        print('%-4s %-22s %-22s %-28s %-22s' % (
            l, '%s %.0f x%.0f' % g, '%s %.0f x%.0f' % b,
            '%s %.1f/%.0f f%d' % (o.get('result'), o.get('used', 0), o.get('allowed', 0), o.get('flips', 0)),
            '%s %.1f' % (j.get('result'), j.get('used', 0))))
    print('gas wins %d, gas+boost wins %d' % (sum(v[0] == 'won' for v in gas.values()),
                                                 sum(v[0] == 'won' for v in gasboost.values())))
    print('own:', own_sum)
    print('jeep 0000:', jeep_sum)
    print('flips on %d levels' % sum(1 for v in own.values() if v['flips'] > 0))


if __name__ == '__main__':
    main(sys.argv[1:])
