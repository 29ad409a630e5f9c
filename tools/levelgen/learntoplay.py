"""The tutorial scene "LearnToPlay": a short forest track that teaches turning in the air, the
flip, boost and jump, with its lesson panels, hint arrows and their triggers, and its music.

The flip ramp comes first, right after the downhill start, so the flip lesson follows the first
one within seconds; then the boost climb and the jump over a pit, each behind a hint trigger.

    python3 tools/levelgen/learntoplay.py
"""
import copy
import json
import os
import sys

import levelgen as lg
import worlds

P = dict(landDrop=14.0, startLen=100.0, startDrop=40.0, kickRise=20.0, timeAllowed=3.0)


def build(p):
    t = lg.Track()
    t.flat(62)                                   # the spawn point at x 0 stands on the level
    t.ease(p['startLen'], -p['startDrop'])       # speed for the ramp
    t.flat(15)
    t.mark('kicker')
    t.kicker(46, p['kickRise'])
    t.mark('lip')
    t.drop(90, -p['landDrop'])
    t.ease(160, -24, step=3.0)                   # long landing slope
    t.flat(80)
    t.mark('boost')
    t.flat(40)
    t.ease(120, 24)                              # the climb to boost up
    t.flat(60)
    t.mark('jump')
    t.flat(50)
    x0, y0 = t.x, t.y                            # the pit to jump
    t.pts += [(x0 + 1.2, y0 - 14), (x0 + 12.8, y0 - 14), (x0 + 14, y0 - 1)]
    t.x, t.y = x0 + 14, y0 - 1
    t.flat(40)
    t.hills(300, 6, 150)
    t.flat(80)
    t.mark('finish')
    t.flat(400)
    t.end_wall()
    return t


# --- Lesson UI ---------------------------------------------------------------------------------

def rect(anchor, pos, size, pivot=(0.5, 0.5)):
    return {"type": "UIRect", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch(inset=(0, 0)):
    return {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "anchoredPosition": [0, 0], "sizeDelta": list(inset)}


def label(name, text, pos, size, font_size, color="#ffffff"):
    return {"name": name, "layer": "UI", "components": [
        rect((0.5, 0.5), pos, size),
        {"type": "Text", "text": text, "fontSize": font_size, "font": "bold", "color": color,
         "outlineWidth": 3, "outlineColor": "#0a1622e0", "alignment": "MiddleCenter", "wrap": True}]}


def got_it(name):
    return {"name": name, "layer": "UI", "components": [
        rect((0.5, 0.5), (0, -190), (340, 130)), {"type": "Image", "picture": "ui/button_green"},
        {"type": "Button", "interactable": True,
         "onClick": {"targets": [{"ref": "Lesson"}], "operations": ["LearnRoation_GotIt"]}}],
        "children": [label("Label", "GOT IT!", (0, 0), (300, 110), 50)]}


def panel(name, title, message, active=True):
    return {"name": name, "layer": "UI", "active": active, "components": [stretch()], "children": [
        {"name": "Card", "layer": "UI", "components": [rect((0.5, 0.5), (0, 20), (900, 600)),
                                                     {"type": "Image", "picture": "ui/panel"}],
         "children": [
             {"name": "Ribbon", "layer": "UI", "components": [rect((0.5, 1), (0, 0), (640, 150)),
                                                             {"type": "Image", "picture": "ui/ribbon"}],
              "children": [label("Title", title, (0, 8), (520, 110), 54)]},
             label("Message", message, (0, 40), (780, 260), 42),
             got_it("GotIt")]}]}


def arrow(name, text, pos):
    """A hint over a pedal: a word and an arrow pointing down at it; hidden until its trigger."""
    return {"name": name, "layer": "UI", "active": False,
            "components": [rect((1, 0), pos, (220, 230)), {"type": "AnimationPlayer", "clip": "ButtonBounce",
                                                           "playOnAwake": True, "loop": True}],
            "children": [
                {"name": "Arrow", "layer": "UI", "components": [
                    {"type": "UIRect", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0.5],
                     "anchoredPosition": [0, 70], "sizeDelta": [100, 117]},
                    {"type": "Image", "picture": "ui/hint_arrow", "raycastTarget": False}]},
                {"name": "Word", "layer": "UI", "components": [
                    {"type": "UIRect", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
                     "anchoredPosition": [0, 0], "sizeDelta": [260, 80]},
                    {"type": "Text", "text": text, "fontSize": 52, "font": "bold", "color": "#ffd84a",
                     "outlineWidth": 4, "outlineColor": "#0a1622e0", "alignment": "MiddleCenter"}]}]}


def lesson_canvas():
    return {"name": "LessonCanvas", "layer": "UI", "components": [
        {"type": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 1, "sortOrder": 5}],
        "children": [
            arrow("JumperArrow", "JUMP", (-470, 370)),
            arrow("BoostArrow", "BOOST", (-195, 690)),
            {"name": "Blocker", "layer": "UI", "components": [stretch(), {"type": "Image", "picture": "",
                                                                          "color": "#06121c8c"}]},
            panel("LearnRoationPanel", "HOW TO DRIVE",
                  "Hold the right pedal to drive.\nIn the air, gas turns you back\nand reverse turns you forward:\nland on your wheels!"),
            panel("UJustMadeAFlip", "NICE FLIP!",
                  "You just made a flip!\nEvery flip in the air\nadds 25 gold to the run.", active=False)]}


def trigger(name, x, y, target):
    return {"name": name, "position": [round(x, 2), round(y + 6, 2), 0], "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": [2, 20]},
        {"type": "enableArrows", "Arrow": {"ref": "LessonCanvas/" + target}}]}


def level_manager():
    """The level's manager with the tutorial's flip sensor; its music stays silent (the lesson
    plays the tutorial's)."""
    path = os.path.join(lg.ROOT, 'content', 'templates', 'level', 'LevelManager.json')
    with open(path) as f:
        m = json.load(f)
    m = copy.deepcopy(m)
    for c in m['components']:
        if c['type'] == 'AudioSource':
            c['playOnAwake'] = False
    sensor = m['children'][0]
    for c in sensor['components']:
        if c['type'] == 'FlipsEffect':
            c['type'] = 'LearnFlip'
            c['UJustMadeAFlip'] = {"ref": "LessonCanvas/UJustMadeAFlip"}
            c['Blocker'] = {"ref": "LessonCanvas/Blocker"}
    m['position'] = [0, lg.SPAWN_HEIGHT, 0]
    return m


def lesson():
    return {"name": "Lesson", "components": [
        {"type": "LearnToPlay_Lesson",
         "LearnRoationPanel": {"ref": "LessonCanvas/LearnRoationPanel"},
         "Blocker": {"ref": "LessonCanvas/Blocker"},
         "LearnFlip": {"ref": "LessonCanvas/UJustMadeAFlip"},
         "JumperArrow": {"ref": "LessonCanvas/JumperArrow"},
         "BoostArrow": {"ref": "LessonCanvas/BoostArrow"},
         "ForestDust": {"template": "effects/ForestDust"},
         "jumpPedal": {"ref": "GameCanvas/Pedals/JumpMeter/Jump", "component": "JumpPedal"}},
        {"type": "AudioSource", "clip": "music_forest", "loop": True, "playOnAwake": True, "volume": 0.6,
         "pitch": 1.12}]}


def main(argv):
    p = lg.parse_overrides(argv, dict(P))
    t = build(p)
    finish_x = t.marks['finish'][0]
    lipX, lipY = t.marks['lip']
    coins = lg.coin_row(t, 40, 4, 9) + [(lipX + 30, lipY + 10, 50)] + lg.coin_row(t, t.marks['jump'][0] + 120, 6, 10)
    doc = lg.level_scene(t, coins, finish_x, p['timeAllowed'], worlds.parallax(lg.forest_backdrop(), finish_x + 500), lg.FOREST_GROUND,
                         extra=[lg.trees(t, -30, finish_x + 200, seed=17)])
    objs = doc['objects']
    objs[0] = level_manager()
    bx, by = t.marks['boost']
    jx, jy = t.marks['jump']
    objs += [trigger("BoostHint", bx, by, "BoostArrow"), trigger("JumpHint", jx, jy, "JumperArrow"),
             lesson(), lesson_canvas()]
    path = lg.write_scene('LearnToPlay', doc)
    print("%s: finish at x %.0f, %d track points" % (path, finish_x, len(t.pts)))


if __name__ == '__main__':
    main(sys.argv[1:])
