#!/usr/bin/env python3
"""Contact sheets of the race levels, one per world: for each level a frame at mid-level and one
at its hardest piece (the last of its ledges, gaps, big jumps, roofs and trampoline pieces), both
on the autopilot's run with the level's own vehicle, tiled by contactsheet.py.

    python3 tools/levelgen/sheets.py OUT_DIR [--game build/release/torque-trails]
"""
import concurrent.futures as cf
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
sys.path.insert(0, HERE)
import levels  # noqa: E402
import survey  # noqa: E402

HARD = ('ledge', 'gap', 'bigair', 'ceiling', 'trampgap', 'trampledge', 'pit', 'crest', 'iceclimb', 'wash')
VEHICLES = ['Jeep', 'Trucktor', 'Army', 'Buggy']


def args_for(level, times):
    run = times.get(level, {'vehicle': 'Jeep', 'upgrades': '0000'})
    v = VEHICLES.index(run['vehicle'])
    return ['--store', 'vehicle=%d' % v, '--store', '%s=1%s' % (run['vehicle'], run['upgrades'])]


def x_at(game, level, frames, extra, shot=None):
    with tempfile.TemporaryDirectory() as d:
        cmd = [game, '--scene', level, '--autopilot', '--headless', '--report', '--data-dir', d,
               '--frames', str(frames), '--size', '1280x720'] + extra
        if shot:
            cmd += ['--screenshot', shot]
        out = subprocess.run(cmd, capture_output=True, text=True).stdout
    return json.loads(next(l for l in out.splitlines() if l.startswith('{')))['vehicle']['x']


def frame_at(game, level, x, seconds, length, extra):
    """The frame at which the autopilot reaches x, found by a few corrected guesses."""
    frame = max(50, int(x / length * seconds * 50))
    for _ in range(4):
        got = x_at(game, level, frame, extra)
        if abs(got - x) < 8:
            break
        frame = max(20, int(frame * x / max(got, 1.0)))
    return frame


def hardest_x(level):
    if level == 'F0':
        import f0
        return f0.build(dict(f0.P)).marks['lip'][0] - 30
    t = lg_track(level)
    xs = [t.piece_x[i] for i, p in enumerate(levels.LEVELS[level]['pieces']) if p[0] in HARD]
    return (xs[-1] if xs else t.piece_x[-1]) + 40


def lg_track(level):
    desc = levels.LEVELS[level]
    t = levels.build(desc)
    return t


def shoot(game, out, level, times):
    extra = args_for(level, times)
    seconds = times[level]['seconds']
    length = survey.track_numbers(level)[1]
    shots = []
    for tag, x in (('mid', length / 2), ('hard', hardest_x(level))):
        f = frame_at(game, level, x, seconds, length, extra)
        path = os.path.join(out, '%s_%s.png' % (level, tag))
        x_at(game, level, f, extra, path)
        shots.append(path)
    return shots


def main(argv):
    out = argv[0]
    game = argv[argv.index('--game') + 1] if '--game' in argv else os.path.join(ROOT, 'build', 'release', 'torque-trails')
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(HERE, 'times.json')) as f:
        times = json.load(f)
    with cf.ThreadPoolExecutor(8) as ex:
        shots = dict(zip(survey.ORDER, ex.map(lambda l: shoot(game, out, l, times), survey.ORDER)))
    for w in 'FCID':
        names = [p for l in survey.ORDER if l[0] == w for p in shots[l]]
        sheet = os.path.join(out, 'sheet_%s.png' % w)
        subprocess.run([sys.executable, os.path.join(HERE, 'contactsheet.py'), sheet] + names, check=True)
        print(sheet)


if __name__ == '__main__':
    main(sys.argv[1:])
