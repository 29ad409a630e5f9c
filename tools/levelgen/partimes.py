#!/usr/bin/env python3
"""Writes the par times of the levels, content/settings/par_times.json, from the level checker.

A level's par time is the time the checker's autopilot takes to win it (the Jeep at upgrade 0 on
each world's first three levels, the Buggy at upgrade 4 on the rest); the level select shows a
player's best against it as a medal. Levels the checker did not win get no par. Run from the
repository's folder after a change to the levels:

    build/release/levelcheck --times /tmp/times.json
    tools/levelgen/partimes.py /tmp/times.json

(tools/levelgen/times.json, which the levels' times allowed come from, is the same kind of file.)
"""
import json
import os
import sys

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "content", "settings", "par_times.json")


def main(argv):
    if len(argv) != 2:
        sys.exit("usage: partimes.py TIMES_FILE   (written by levelcheck --times)")
    with open(argv[1]) as f:
        times = json.load(f)
    par = {level: round(run["seconds"], 2) for level, run in sorted(times.items()) if run.get("won")}
    doc = {"comment": "Par time of each level in seconds: the level checker's autopilot time "
                      "(tools/levelgen/partimes.py writes it from levelcheck --times).",
           "seconds": par}
    with open(OUT, "w") as f:
        f.write(json.dumps(doc, indent=1) + "\n")
    print(f"{len(par)} par times written to {os.path.normpath(OUT)}")


if __name__ == "__main__":
    main(sys.argv)
