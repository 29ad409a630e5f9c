"""Test-drive level CDemo: a short rocky track with a kicker, its own camera (the demo follow
variant) and the demo canvas, no finish flag.

    python3 tools/levelgen/cdemo.py
"""
import sys

import levelgen as lg


def build():
    t = lg.Track()
    t.flat(120)
    t.hills(500, 7.0, 250)
    t.ease(100, 14)
    t.flat(70)
    t.kicker(42, 5.5)
    t.drop(60, -4.5)
    t.ease(150, -16, step=3.0)
    t.hills(600, 8.0, 200)
    t.flat(150)
    t.end_wall()
    return t


def camera():
    return {"name": "Main Camera", "tag": "MainCamera", "position": [18, 8, -10], "components": [
        {"type": "Camera", "orthographicSize": 15, "backgroundColor": "#3b3f4a",
         "backgroundGradient": {"times": [0, 0.6, 1], "colors": ["#1d2230", "#4a4f5e", "#7d7a78"]}},
        {"type": "CameraFollowDemo", "xMargin": 2, "yMargin": 2},
        {"type": "AdvertScript", "RateUsPanel": {"template": "ui/RateUsPanel"}}],
        "children": [
            lg.sprite("FarRocks", "world/mountains_far", (0, -3), (110, 27.5), "Backdrop", 0, "#6d6f7a"),
            lg.sprite("NearRocks", "world/hills_near", (0, -7), (110, 22.5), "Backdrop", 1, "#8a7f72")]}


def main(argv):
    t = build()
    doc = {"objects": [
        {"template": "level/LevelManager", "position": [0, lg.SPAWN_HEIGHT, 0],
         "overrides": {"": {"AudioSource": {"clip": "music_cave"}}}},
        camera(),
        lg.ground(t, lg.ROCK_GROUND),
        {"template": "ui/DemoGameCanvas"}]}
    path = lg.write_scene('CDemo', doc)
    print("%s: %.0f units, %d track points" % (path, t.x, len(t.pts)))


if __name__ == '__main__':
    main(sys.argv[1:])
