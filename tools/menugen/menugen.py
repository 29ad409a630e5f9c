#!/usr/bin/env python3
"""Builds the main menu's canvas into content/scenes/MainMenu.json.

The scene's backdrop (camera rig, track, trees) is kept as it is in the file; the canvas and the
main menu script's references are rebuilt from the layout below, so the 37 level buttons and the
panels stay consistent. Run from the repository's folder:  tools/menugen/menugen.py
"""
import json
import os

SCENE = os.path.join(os.path.dirname(__file__), "..", "..", "content", "scenes", "MainMenu.json")
OUTLINE = "#0a1622e0"
CAMERA = "/Main Camera"

# World letter, panel field, title, level count, face picture, tint of the face, emblem picture.
WORLDS = [
    ("F", "ForestPanel", "FOREST", 10, "ui/button_green", "#ffffff", "world/tree"),
    ("C", "CavePanel", "CAVE", 9, "ui/button_blue", "#b9a4f0", "ui/world_cave"),
    ("I", "IcePanel", "ICE", 9, "ui/button_blue", "#ffffff", "ui/world_ice"),
    ("D", "DesertPanel", "DESERT", 9, "ui/button_orange", "#ffffff", "ui/world_desert"),
]
PERCENT_LABELS = {"F": "ForestCompletePercantage", "C": "CaveCompletePercantage",
                  "I": "IceCompletePercantage", "D": "DesertCompletePercantage"}
OPEN_WORLD = {"F": "OpenForestPanel", "C": "OpenCavePanel", "I": "OpenIcePanel",
              "D": "OpenDesertPanel"}


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), stretch=None):
    """The element's centre sits at the anchor point plus `pos`; `stretch` spans anchors."""
    lo, hi = stretch if stretch else (anchor, anchor)
    return {"type": "UIRect", "anchorMin": list(lo), "anchorMax": list(hi), "pivot": [0.5, 0.5],
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def fill(inset=(0, 0), pos=(0, 0)):
    return rect(pos=pos, size=inset, stretch=((0, 0), (1, 1)))


def obj(name, components, children=None, active=True):
    o = {"name": name, "layer": "UI", "components": components}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def image(picture, **extra):
    c = {"type": "Image", "picture": picture}
    c.update(extra)
    return c


def text(value, size, color="#ffffff", outline=4, align="MiddleCenter", **extra):
    c = {"type": "Text", "text": value, "fontSize": size, "font": "bold", "color": color,
         "alignment": align}
    if outline:
        c["outlineWidth"] = outline
        c["outlineColor"] = OUTLINE
    c.update(extra)
    return c


def icon(name, picture, pos=(0, 0), size=(90, 90), **extra):
    return obj(name, [rect(pos=pos, size=size),
                      image(picture, raycastTarget=False, preserveAspect=True, **extra)])


def label(name, value, size, r, **extra):
    return obj(name, [r, text(value, size, **extra)])


def button(name, r, picture, operation, children, target=CAMERA, color=None, extra=None):
    img = image(picture)
    if color:
        img["color"] = color
    comps = [r, img, {"type": "Button", "interactable": True, "pressedScale": 0.94,
                      "onClick": {"targets": [{"ref": target}], "operations": [operation]}}]
    comps += extra or []
    return obj(name, comps, children)


def menu_button(name, r, picture, action, children, **kw):
    return button(name, r, picture, "MainMenuCanvas." + action, children, **kw)


def panel(name, children, active=False, dim=False, offset=(0, -70)):
    comps = [fill(), {"type": "UIPanel", "offset": list(offset)}]
    if dim:
        comps.append(image("", color="#06121cb8"))
    return obj(name, comps, children, active)


def header(title, back_action):
    """The back button at the top left and the page's title beside it; the middle of the top
    edge stays free for the advert banner."""
    back = menu_button("BackButton", rect((0, 1), (48 + 65, -40 - 65), (130, 130)),
                       "ui/button_orange", back_action,
                       [icon("Icon", "ui/icon_back", size=(80, 80))])
    name = label("Title", title, 84, rect((0, 1), (210 + 360, -40 - 65), (720, 130)),
                 color="#ffd23f", outline=7, align="MiddleLeft")
    return [back, name]


def round_button(name, x, action, picture, caption, more=None, extra=None):
    r = rect((0, 0), (x, 150), (136, 136))
    kids = [icon("Icon", picture, size=(84, 84))] + (more or [])
    # As wide as a button's step along the row, so long captions shrink rather than touch.
    kids.append(label("Caption", caption, 30, rect((0.5, 0), (0, -36), (160, 44))))
    return menu_button(name, r, "ui/button_round", action, kids, extra=extra)


def attention(play_on_awake=False):
    return {"type": "AnimationPlayer", "clip": "Attention", "playOnAwake": play_on_awake,
            "loop": True, "unscaledTime": True}


# --- The launch menu ------------------------------------------------------------------------

def main_menu():
    title = label("Title", "TORQUE TRAILS", 150, rect((0.5, 1), (0, -215), (1400, 200)),
                  color="#ffd23f", outline=8)
    subtitle = label("Subtitle", "Off-road hill driving", 54, rect((0.5, 1), (0, -360), (1200, 80)))
    play = menu_button("PlayButton", rect(pos=(0, -40), size=(600, 180)), "ui/button_green",
                       "OpenMotoSelectPanel",
                       [icon("Icon", "ui/icon_play", (-200, 0), (100, 100)),
                        label("Label", "PLAY", 80, fill((-130, 0), (55, 0)))])
    tutorial = menu_button(
        "LearnToPlayButton", rect(pos=(0, -250), size=(460, 130)), "ui/button_blue", "LearnToPlay",
        [icon("Icon", "ui/icon_cap", (-160, 0), (96, 96)),
         label("Label", "HOW TO PLAY", 48, fill((-130, 0), (50, 0)))],
        extra=[{"type": "LearnToPlay_Lesson"}, attention()])
    share_lock = obj("ShareLock", [rect((1, 1), (-8, -8), (64, 64)),
                                   image("ui/icon_lock", raycastTarget=False, preserveAspect=True)])
    row = [
        round_button("StatisticsButton", 120, "Statistics", "ui/icon_stats", "STATS"),
        round_button("RateUsButton", 280, "RateUs", "ui/icon_star", "RATE US",
                     extra=[attention()]),
        round_button("ShareButton", 440, "ShareGame", "ui/icon_share", "SHARE", [share_lock]),
        round_button("PrivacyButton", 600, "PrivacyPolicy", "ui/icon_shield", "PRIVACY"),
        round_button("SoundButton", 760, "SE", "ui/icon_speaker", "SOUND",
                     [icon("UnMutedSe", "ui/icon_waves", size=(84, 84))]),
        round_button("MusicButton", 920, "Music", "ui/icon_note", "MUSIC",
                     [dict(icon("UnMutedMusic", "ui/icon_slash", size=(90, 90)), active=False)]),
        button("SettingsButton", rect((0, 0), (1080, 150), (136, 136)), "ui/button_round",
               "SettingsPanel.Open",
               [icon("Icon", "ui/icon_gear", size=(90, 90)),
                label("Caption", "SETTINGS", 30, rect((0.5, 0), (0, -36), (160, 44)))],
               target="/MenuCanvas/Settings"),
    ]
    offer = obj("RewardOffer", [rect((1, 0), (-60 - 340, 150), (680, 150))], [
        obj("Track", [fill(), image("ui/button_grey", color="#9aa6b0")]),
        obj("WatchRewardButton", [
            fill(), image("ui/button_orange", fillMethod="horizontal", fillOrigin=0),
            # Locked, it stays readable: its label counts down to the next offer.
            {"type": "Button", "interactable": False, "pressedScale": 0.96,
             "disabledColor": "#d8dde2", "onClick": {"targets": [{"ref": CAMERA}],
                                                     "operations": ["MainMenuCanvas.WatchReward"]}},
            attention()], [
            label("Label", "Watch advertisement  & Earn 250 Gold", 38,
                  fill((-190, -24), (70, 0)), wrap=True),
            icon("Icon", "ui/icon_video", (-250, 0), (110, 110)),
        ]),
    ])
    return panel("MainMenu", [title, subtitle, play, tutorial] + row + [offer],
                 active=True, offset=(0, -40))


# --- The garage: the template of the garage's own generator (tools/garagegen), placed as the panel

def garage():
    return {"template": "ui/GaragePanel", "active": False}


# --- World selection ------------------------------------------------------------------------

def world_card(i, world):
    letter, _, title, levels, face, tint, emblem = world
    x = -660 + 440 * i
    emblem_size = (150, 278) if emblem == "world/tree" else (230, 230)
    progress = obj("Progress", [rect((0.5, 0), (0, 80), (320, 56)),
                                image("ui/bar_fill_h", fillMethod="horizontal", fillOrigin=0,
                                      fillAmount=0, raycastTarget=False)], [
        label(PERCENT_LABELS[letter], "0%", 40, fill()),
    ])
    track = obj("ProgressTrack", [rect((0.5, 0), (0, 80), (336, 72)),
                                  image("ui/bar_track", raycastTarget=False)])
    return menu_button(title.capitalize() + "World", rect(pos=(x, -50), size=(400, 600)), face,
                       OPEN_WORLD[letter], [
                           obj("Window", [rect((0.5, 1), (0, -190), (340, 280)),
                                          image("ui/panel", raycastTarget=False,
                                                color="#ffffffd0")], [
                               icon("Emblem", emblem, (0, 0), emblem_size)]),
                           label("Name", title, 64, rect((0.5, 0), (0, 240), (380, 90))),
                           label("Levels", f"{levels} LEVELS", 34, rect((0.5, 0), (0, 168), (380, 50)),
                                 color="#fff6d8"),
                           track, progress,
                       ], color=tint)


def endless_button(i, world, daily):
    """Under a world's card: its endless drive, or the day's endless track (EndlessButton)."""
    title = world[2].capitalize()
    name = "Endless" + title + ("Daily" if daily else "")
    x = -660 + 440 * i + (98 if daily else -98)
    lock = icon("Lock", "ui/icon_lock", (74, 0), (38, 38))
    caption = label("Caption", "DAILY" if daily else "ENDLESS", 27, fill((-44, 0), (-18, 0)))
    return button(name, rect(pos=(x, -412), size=(190, 84)),
                  "ui/button_orange" if daily else "ui/button_green",
                  "EndlessButton.Play", [caption, lock], target=f"/MenuCanvas/LvlsPanel/{name}",
                  extra=[{"type": "EndlessButton", "World": title, "Daily": daily,
                          "advertScript": {"ref": CAMERA, "component": "AdvertScript"}}])


def world_select():
    cards = [world_card(i, w) for i, w in enumerate(WORLDS)]
    endless = [endless_button(i, w, d) for i, w in enumerate(WORLDS) for d in (False, True)]
    return panel("LvlsPanel", header("SELECT WORLD", "BackToMainMEnu") + cards + endless)


# --- World panels and their level buttons ---------------------------------------------------

def level_button(field, letter, index, face, tint, x, y):
    name = f"{letter}{index}"
    number = str(index + 1)
    open_face = obj("Open", [fill(), image(face, color=tint, raycastTarget=False)], [
        label("Number", number, 110, fill((0, -40), (0, 8)), outline=6),
    ], active=False)
    lock = obj("Lock", [fill(), image("ui/button_grey", raycastTarget=False),
                        {"type": "AudioSource", "clip": "locked", "playOnAwake": False,
                         "loop": False, "volume": 0.9}], [
        label("Number", number, 56, rect((0.5, 1), (0, -48), (200, 70)), color="#dfe7ee",
              outline=3),
        icon("Icon", "ui/icon_lock", (0, -22), (110, 110)),
    ])
    # The player's best against the level's par time; LevelMedal colours it or hides it.
    medal = obj("Medal", [rect((1, 1), (-30, -30), (92, 92)),
                          image("ui/medal", raycastTarget=False, preserveAspect=True),
                          {"type": "LevelMedal"}])
    # Shown while the chosen vehicle has a best or a friend's run here; opens the replay list.
    replay = button("Replay", rect((0, 0), (40, 40), (88, 88)), "ui/button_round",
                    "LevelReplay.OpenReplays", [icon("Icon", "ui/icon_video", size=(54, 54))],
                    target=f"/MenuCanvas/{field}/Levels/{name}/Replay",
                    extra=[{"type": "LevelReplay",
                            "List": {"ref": "/MenuCanvas/ReplayList", "component": "ReplayList"}}])
    return obj(name, [
        rect(pos=(x, y), size=(220, 220)),
        image("ui/button_grey", color="#00000000"),
        {"type": "Button", "interactable": True, "pressedScale": 0.92,
         "onClick": {"targets": [{"ref": f"/MenuCanvas/{field}/Levels/{name}"}],
                     "operations": ["LevelsButtons.LockEffect"]}},
        {"type": "LevelsButtons", "advertScript": {"ref": CAMERA, "component": "AdvertScript"}},
        {"type": "AnimationPlayer", "clip": "LockedShake", "playOnAwake": False, "loop": False,
         "unscaledTime": True},
    ], [open_face, lock, medal, replay])


def world_panel(world):
    letter, field, title, levels, face, tint, emblem = world
    buttons = []
    for i in range(levels):
        row, col = divmod(i, 5)
        per_row = min(5, levels - row * 5)
        x = (col - (per_row - 1) / 2) * 270
        y = 95 - row * 290
        buttons.append(level_button(field, letter, i, face, tint, x, y))
    grid = obj("Levels", [rect(pos=(0, -40), size=(1400, 620))], buttons)
    return panel(field, header(title, "BackToLVLPanel") + [grid])


# --- A level's replays -----------------------------------------------------------------------

def replay_list():
    target = "/MenuCanvas/ReplayList"

    def choice(name, caption, picture, action, y):
        return button(name, rect(pos=(0, y), size=(560, 110)), picture, "ReplayList." + action,
                      [label("Label", caption, 46, fill())], target=target)
    card = obj("Card", [rect(size=(820, 640)), image("ui/panel")], [
        label("Title", "REPLAYS: LEVEL 1", 64, rect((0.5, 1), (0, -80), (760, 100)),
              color="#ffd23f", outline=6),
        choice("BestButton", "MY BEST", "ui/button_green", "ReplayBest", 120),
        choice("FriendButton", "FRIEND'S RUN", "ui/button_blue", "ReplayFriend", -10),
        choice("RemoveButton", "REMOVE FRIEND'S RUN", "ui/button_orange", "RemoveFriendRun", -140),
        choice("CloseButton", "CLOSE", "ui/button_grey", "CloseReplays", -260),
    ])
    script = {"type": "ReplayList", "TitleText": "REPLAYS: LEVEL"}
    for field in ("BestButton", "FriendButton", "RemoveButton"):
        script[field] = {"ref": f"{target}/Card/{field}"}
    script["Title"] = {"ref": f"{target}/Card/Title", "component": "Text"}
    click = {"type": "AudioSource", "clip": "click", "playOnAwake": False, "loop": False,
             "volume": 1.0}
    return obj("ReplayList", [fill(), image("", color="#06121cb8"), click, script], [card],
               active=False)


# --- Statistics -----------------------------------------------------------------------------

STATS = [("TimeSpent", "TIME PLAYED", "0 mins"), ("FrontFlipsCount", "FRONT FLIPS", "0"),
         ("BackFlipsCount", "BACK FLIPS", "0"), ("MaxSpeedReached", "TOP SPEED", "0 Km/H"),
         ("Attempts", "ATTEMPTS", "0")]


def statistics():
    rows = []
    for i, (field, caption, value) in enumerate(STATS):
        y = -170 - i * 96
        rows.append(obj(field + "Row", [rect((0.5, 1), (0, y), (760, 84)),
                                        image("ui/bar_track", raycastTarget=False)], [
            label("Caption", caption, 40, fill((-60, 0), (-10, 0)), align="MiddleLeft",
                  color="#dfe7ee", outline=0),
            label(field, value, 46, fill((-60, 0), (0, 0)), align="MiddleRight",
                  color="#ffd23f", outline=3),
        ]))
    close = menu_button("CloseButton", rect((1, 1), (-20, -20), (120, 120)), "ui/ad/close",
                        "Statistics", [])
    ribbon = obj("Ribbon", [rect((0.5, 1), (0, 0), (600, 150)), image("ui/ribbon")], [
        label("Title", "STATISTICS", 62, fill((-160, -30), (0, 8))),
    ])
    card = obj("Card", [rect(pos=(0, -10), size=(900, 660)), image("ui/panel")],
               [ribbon] + rows + [close])
    p = panel("StatisticsPanel", [card], dim=True, offset=(0, -50))
    refs = {f: {"ref": f"/MenuCanvas/StatisticsPanel/Card/{f}Row/{f}", "component": "Text"}
            for f, _, _ in STATS}
    p["components"].append(dict({"type": "Statistics"}, **refs))
    return p


def gold_panel():
    return obj("GoldPanel", [rect((1, 1), (-44 - 160, -40 - 55), (320, 110)), image("ui/panel")], [
        obj("Coin", [rect((0, 0.5), (18 + 38, 0), (76, 76)),
                     image("ui/coin", raycastTarget=False, preserveAspect=True)]),
        label("CurrentGold", "0", 58, fill((-110, 0), (45, 0)), color="#ffd23f"),
    ])


def canvas():
    sounds = [
        obj("ClickSound", [{"type": "AudioSource", "clip": "click", "playOnAwake": False,
                            "loop": False, "volume": 1.0}]),
        obj("MenuMusic", [{"type": "AudioSource", "clip": "music_forest", "playOnAwake": True,
                           "loop": True, "volume": 0.6}]),
    ]
    children = [main_menu(), garage(), world_select()] + [world_panel(w) for w in WORLDS]
    children += [replay_list(), statistics(), gold_panel(), {"template": "ui/SettingsPanel"}] + sounds
    return {"name": "MenuCanvas", "layer": "UI",
            "components": [{"type": "Canvas", "referenceResolution": [1920, 1080],
                            "matchWidthOrHeight": 1, "sortOrder": 0}],
            "children": children}


def menu_script():
    c = "/MenuCanvas/"
    refs = {
        "MainMenu": c + "MainMenu", "LvlsPanel": c + "LvlsPanel",
        "StatisticsPanel": c + "StatisticsPanel", "MotoSelectPanel": c + "MotoSelectPanel",
        "UnMutedSe": c + "MainMenu/SoundButton/UnMutedSe",
        "UnMutedMusic": c + "MainMenu/MusicButton/UnMutedMusic",
        "ShareLock": c + "MainMenu/ShareButton/ShareLock",
    }
    script = {"type": "MainMenuCanvas"}
    for field, path in refs.items():
        script[field] = {"ref": path}
    for w in WORLDS:
        script[w[1]] = {"ref": c + w[1]}
        letter, title = w[0], w[2]
        script[PERCENT_LABELS[letter]] = {
            "ref": f"{c}LvlsPanel/{title.capitalize()}World/Progress/{PERCENT_LABELS[letter]}",
            "component": "Text"}
    script["CurrentGold"] = {"ref": c + "GoldPanel/CurrentGold", "component": "Text"}
    script["Button_SE_AS"] = {"ref": c + "ClickSound", "component": "AudioSource"}
    script["MainMenuMusic"] = {"ref": c + "MenuMusic", "component": "AudioSource"}
    script["advertScript"] = {"ref": CAMERA, "component": "AdvertScript"}
    script["Moto_Select"] = {"ref": c + "MotoSelectPanel", "component": "MotoSelect"}
    script["WatchRewardButton"] = {"ref": c + "MainMenu/RewardOffer/WatchRewardButton",
                                   "component": "Button"}
    script["RateUsButtonAnim"] = {"ref": c + "MainMenu/RateUsButton",
                                  "component": "AnimationPlayer"}
    return script


def main():
    with open(SCENE) as f:
        scene = json.load(f)
    objects = [o for o in scene["objects"] if o.get("name") != "MenuCanvas"]
    rig = objects[0]["overrides"][""]
    rig["components+"] = [menu_script()]
    scene["objects"] = objects + [canvas()]
    with open(SCENE, "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
