#!/usr/bin/env python3
"""Writes the garage panel template (content/templates/ui/GaragePanel.json) and the garage's
pictures: ten cards in vehicle index order, each with its lock overlay, price label and buy
button, a display vehicle drawn from its vehicle template (body, wheels, driver, engine sound,
exhaust), the stat bars, the play control, the upgrade button and the shared upgrade panel. Run from the repository's folder; edit
the tables below and run again rather than editing the JSON."""
import json
import math
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CONTENT = os.path.join(ROOT, "content")

# key, selector action, shown name, price (gold)
VEHICLES = [
    ("Jeep", "JeepSelected", "JEEP", 0),
    ("Trucktor", "Trucktor", "TRUCKTOR", 1500),
    ("Army", "Army", "ARMY", 3000),
    ("Buggy", "Buggy", "BUGGY", 5000),
    ("RedCar", "RedCar", "RED CAR", 7500),
    ("SuperJeep", "SuperJeep", "SUPER JEEP", 10000),
    ("Electric", "Electric", "ELECTRIC", 13500),
    ("SuperCharger", "SuperCharger", "SUPERCHARGER", 17500),
    ("MonsterTruck", "MonterTruck", "MONSTER TRUCK", 22000),
    ("Train", "TrainSelected", "TRAIN", 28000),
]

CARD_W, CARD_H, CARD_GAP, PAD = 440, 500, 40, 280
CONTENT_W = PAD * 2 + len(VEHICLES) * CARD_W + (len(VEHICLES) - 1) * CARD_GAP
UNITS = 34.0 / 1080.0  # world units per canvas unit: the menu camera shows 34 units of height
FLOOR_Y = -3.3          # the display floor's top, world units below the card's centre


def rect(anchor_min, anchor_max, pivot, pos, size):
    return {"type": "UIRect", "anchorMin": anchor_min, "anchorMax": anchor_max, "pivot": pivot,
            "anchoredPosition": pos, "sizeDelta": size}


def at(anchor, pos, size, pivot=None):
    return rect(anchor, anchor, pivot or anchor, pos, size)


def fill():
    return rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0])


def text(s, size, color="#ffffff", font="bold", align="MiddleCenter", outline=4, wrap=False):
    t = {"type": "Text", "text": s, "fontSize": size, "font": font, "color": color,
         "alignment": align}
    if wrap:
        t["wrap"] = True
    if outline:
        t["outlineWidth"] = outline
        t["outlineColor"] = "#0a1622e0"
    return t


def image(picture, color=None, raycast=True, **more):
    i = {"type": "Image", "picture": picture}
    if color:
        i["color"] = color
    if not raycast:
        i["raycastTarget"] = False
    i.update(more)
    return i


def ui(name, *components, children=None):
    o = {"name": name, "layer": "UI", "components": list(components)}
    if children:
        o["children"] = children
    return o


def button(targets, operations):
    return {"type": "Button", "onClick": {"targets": [{"ref": t} for t in targets],
                                          "operations": operations}}


def pressable(targets, operations):
    # Shrinks while held, like the menu's buttons. Never on a card: its display vehicle is a
    # child in the world and would shrink with it.
    b = button(targets, operations)
    b["pressedScale"] = 0.94
    return b


def shaker():
    # A refused purchase shakes the button that was pressed (GarageNotice plays it).
    return {"type": "AnimationPlayer", "clip": "LockedShake", "playOnAwake": False, "loop": False}


def label(name, s, size, anchor_min=(0, 0), anchor_max=(1, 1), pos=(0, 0), delta=(0, 0), **kw):
    return ui(name, rect(list(anchor_min), list(anchor_max), [0.5, 0.5], list(pos), list(delta)),
              text(s, size, **kw))


# --- Pictures ---------------------------------------------------------------------------------

def write_json(rel, doc):
    with open(os.path.join(CONTENT, rel), "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def card_picture():
    # The card's backdrop in the world: a showroom wall with a lit floor. 440 x 520 like the card.
    w, h = 440, 520
    floor = int(h / 2 - FLOOR_Y / UNITS)  # picture y grows downwards
    write_json("art/ui/garage_card.json", {
        "size": [w, h],
        "shapes": [
            {"type": "rect", "rect": [4, 8, w - 8, h - 8], "radius": 34, "fill": "#00000055"},
            {"type": "rect", "rect": [0, 0, w, h - 8], "radius": 34,
             "fill": {"linear": {"from": [0, 0], "to": [0, h],
                                 "stops": [[0, "#2f5d8a"], [0.55, "#1d3b5e"], [1, "#142a44"]]}},
             "outline": {"color": "#9fd8f6", "width": 4}},
            {"type": "ellipse", "center": [w / 2, h * 0.42], "radii": [w * 0.42, h * 0.3],
             "fill": "#ffffff14"},
            {"type": "rect", "rect": [18, floor, w - 36, 26], "radius": 10,
             "fill": {"linear": {"from": [0, floor], "to": [0, floor + 26],
                                 "stops": [[0, "#c8d6e2"], [1, "#6f8396"]]}}},
            {"type": "ellipse", "center": [w / 2, floor + 2], "radii": [w * 0.36, 9],
             "fill": "#00000040"},
        ]})


def lock_picture():
    write_json("art/ui/icon_lock.json", {
        "size": [120, 120],
        "shapes": [
            {"type": "rect", "rect": [32, 14, 56, 70], "radius": 28, "fill": "#00000000",
             "outline": {"color": "#ffffff", "width": 13}},
            {"type": "rect", "rect": [18, 52, 84, 62], "radius": 12,
             "fill": {"linear": {"from": [0, 52], "to": [0, 114],
                                 "stops": [[0, "#ffd23f"], [1, "#d99a00"]]}},
             "outline": {"color": "#7a5200", "width": 3}},
            {"type": "ellipse", "center": [60, 80], "radii": [8, 8], "fill": "#7a5200"},
            {"type": "rect", "rect": [56, 82, 8, 18], "radius": 3, "fill": "#7a5200"},
        ]})


# --- The display vehicle ----------------------------------------------------------------------
# Each card shows its vehicle as its template draws it: the chassis picture and colliders, every
# wheel with its own picture, size and place, the driver and any extra parts (canopy, smoke
# stack) as pictures riding the chassis. The display's physics stays its own: a light body and
# light wheels on soft springs, so the selection hop throws every vehicle about the same.

# World units a display vehicle may span, and stand above its floor; a bigger one is shrunk.
DISPLAY_W, DISPLAY_H = 11.8, 5.3
# Where the smoke comes from on a vehicle whose template has no exhaust of its own: the Jeep's
# tailpipe and the Train's chimney, in template units, with the smoke's direction in degrees.
OWN_EXHAUST = {"Jeep": ([-4.5, 0.2], 100), "Train": ([6.0, 5.3], 95)}


def load_template(name):
    with open(os.path.join(CONTENT, "templates", name + ".json")) as f:
        return json.load(f)


def component(obj, kind):
    return next((c for c in obj.get("components", []) if c["type"] == kind), None)


def overridden(obj, overrides):
    # A template's overrides name a child and, per component type, the fields to replace.
    changes = overrides.get(obj.get("name"), {})
    if not changes:
        return obj
    obj = dict(obj, components=[dict(c, **changes.get(c["type"], {})) for c in obj["components"]])
    return obj


def turned(p, degrees):
    a = math.radians(degrees)
    return [p[0] * math.cos(a) - p[1] * math.sin(a), p[0] * math.sin(a) + p[1] * math.cos(a)]


def flatten(children, at=(0.0, 0.0), angle=0.0, overrides=None):
    # Every object under a template, nested templates opened, placed in the vehicle's frame:
    # (object, position, rotation, depth).
    for child in children:
        pos = child.get("position", [0, 0])
        local = turned(pos[:2], angle)
        here = [at[0] + local[0], at[1] + local[1]]
        turn = angle + child.get("rotation", 0)
        if "template" in child:
            inner = load_template(child["template"])
            yield from flatten(inner.get("children", []), here, turn, child.get("overrides", {}))
            continue
        child = overridden(child, overrides or {})
        yield child, here, turn, overrides is None
        yield from flatten(child.get("children", []), here, turn, overrides)


def vehicle_parts(key):
    # The template's looks sorted into chassis, wheels, exhaust and the pictures riding along.
    parts = {"chassis": None, "wheels": [], "exhaust": None, "extras": []}
    for obj, pos, turn, top in flatten(load_template("vehicles/" + key)["children"]):
        sprite = component(obj, "SpriteRenderer")
        if top and obj.get("name") == "Body":
            parts["chassis"] = obj
        elif obj.get("layer") == "Wheels":
            parts["wheels"].append((obj["name"], pos, obj))
        elif component(obj, "ParticleEffect"):
            parts["exhaust"] = (pos, component(obj, "ParticleEffect")["shape"]["rotation"])
        elif sprite:
            parts["extras"].append((obj["name"], pos, turn, sprite))
    if key in OWN_EXHAUST:
        parts["exhaust"] = OWN_EXHAUST[key]
    return parts


def picture_box(sprite):
    # The sprite's extent around its object, from its size and its picture's pivot.
    with open(os.path.join(CONTENT, "art", sprite["picture"] + ".json")) as f:
        pivot = json.load(f).get("pivot", [0.5, 0.5])
    w, h = sprite["size"]
    return -pivot[0] * w, (1 - pivot[0]) * w, -pivot[1] * h, (1 - pivot[1]) * h


def fit(parts):
    # The scale that fits the vehicle on its card (no longer than DISPLAY_W, its top under the
    # lock and price of a locked card), and the shift that centres it over the floor.
    left, right, _, top = picture_box(component(parts["chassis"], "SpriteRenderer"))
    bottom = 0.0
    for _, pos, obj in parts["wheels"]:
        r = component(obj, "CircleCollider")["radius"]
        left, right = min(left, pos[0] - r), max(right, pos[0] + r)
        bottom = min(bottom, pos[1] - r)
    for _, pos, _, sprite in parts["extras"]:
        top = max(top, pos[1] + picture_box(sprite)[3])
    scale = math.floor(1000 * min(1.0, DISPLAY_W / (right - left), DISPLAY_H / (top - bottom))) / 1000
    return scale, -scale * (left + right) / 2


def scaled(points, s, dx=0.0, dy=0.0):
    return [[round(x * s + dx, 3), round(y * s + dy, 3)] for x, y in points]


def sized(sprite, s):
    return dict(sprite, size=[round(v * s, 3) for v in sprite["size"]])


def collider(c, s):
    c = {k: v for k, v in c.items() if k != "material"}
    if c["type"] == "PolygonCollider":
        c["points"] = scaled(c["points"], s)
    else:
        c["size"] = [round(v * s, 3) for v in c["size"]]
        c["offset"] = scaled([c.get("offset", [0, 0])], s)[0]
    return c


def chassis(parts, s, dx):
    body = parts["chassis"]
    # A ballast block (a dense collider) only sets where a driven vehicle tips; the display
    # body has a mass of its own.
    shapes = [collider(c, s) for c in body["components"]
              if c["type"].endswith("Collider") and "density" not in c]
    extras = [{"name": name, "layer": "Vehicle", "position": scaled([pos], s)[0] + [0],
               "rotation": turn, "components": [sized(sprite, s)]}
              for name, pos, turn, sprite in parts["extras"]]
    return {"name": "Chassis", "layer": "Vehicle", "position": [dx, 0, 0],
            "components": [sized(component(body, "SpriteRenderer"), s)] + shapes,
            "children": extras}


def wheel(name, pos, obj, s):
    r = component(obj, "CircleCollider")["radius"] * s
    return {"name": name, "layer": "Wheels", "position": pos + [0], "components": [
        {"type": "RigidBody", "mass": 0.3, "angularDrag": 2},
        {"type": "CircleCollider", "radius": round(r, 3), "material": "Tyre"},
        sized(component(obj, "SpriteRenderer"), s)]}


def exhaust(parts, s, dx):
    # The Electric has no exhaust to show, but the garage's list keeps a place for every card.
    pos, direction = parts["exhaust"] or ([0, 0], 90)
    return {
        "name": "Exhaust", "position": scaled([pos], s, dx)[0] + [0],
        "components": [{
            "type": "ParticleEffect", "sortingLayer": "Effects", "orderInLayer": 0,
            "playOnAwake": True, "looping": True, "rateOverTime": 9,
            "startLifetime": [0.6, 1.1], "startSpeed": [1.2, 2.4], "startSize": [0.5, 0.9],
            "startColor": "#d8dde2b0",
            "colorOverLife": {"times": [0, 0.5, 1], "colors": ["#ffffffc0", "#c0c6ccb0", "#ffffff00"]},
            "sizeOverLife": [0.6, 1.3, 2.0], "gravity": [0, 1.5], "drag": 1.2,
            "shape": {"type": "cone", "angle": 18, "radius": 0.15, "rotation": direction},
            "simulationSpace": "local", "maxParticles": 40, "picture": "world/smoke"}]}


def engine_sound(key):
    source = component(load_template("vehicles/" + key), "AudioSource")
    return {"type": "AudioSource", "clip": source["clip"], "loop": True, "playOnAwake": False,
            "pitch": source.get("pitch", 1), "volume": 0.45}


def display_vehicle(key):
    here = "Viewport/Content/" + key + "/Body/"
    parts = vehicle_parts(key)
    s, dx = fit(parts)
    wheels = [(name, scaled([pos], s, dx)[0], obj) for name, pos, obj in parts["wheels"]]
    bottom = min(pos[1] - component(obj, "CircleCollider")["radius"] * s for _, pos, obj in wheels)
    # Chassis height: the wheels rest on the floor with the springs a little loaded.
    y = FLOOR_Y - bottom + 0.15
    suspension = {"dampingRatio": 0.6, "frequency": 3.5, "angle": 90}
    joints = [{"type": "WheelJoint",
               "connectedBody": {"ref": here + name, "component": "RigidBody"},
               "anchor": pos, "useMotor": False, "suspension": suspension}
              for name, pos, _ in wheels]
    return {
        "name": "Body", "layer": "Vehicle", "position": [0, round(y, 3), -1],
        "components": [{"type": "RigidBody", "mass": 2.5, "linearDrag": 0.6, "angularDrag": 1.5}]
        + joints + [engine_sound(key)],
        "children": [chassis(parts, s, dx)] + [wheel(name, pos, obj, s) for name, pos, obj in wheels]
        + [exhaust(parts, s, dx)]}


def floor():
    # The floor and two walls keep a hopping vehicle on its card.
    half_w = CARD_W * UNITS / 2
    return {"name": "Floor", "layer": "Default", "components": [
        {"type": "RigidBody", "bodyType": "Static"},
        {"type": "BoxCollider", "size": [CARD_W * UNITS - 1, 1], "offset": [0, FLOOR_Y - 0.5]},
        {"type": "BoxCollider", "size": [0.6, 14], "offset": [-half_w + 0.3, FLOOR_Y + 7]},
        {"type": "BoxCollider", "size": [0.6, 14], "offset": [half_w - 0.3, FLOOR_Y + 7]}]}


# --- A card -----------------------------------------------------------------------------------

def lock_overlay(key, price):
    # The lock and the price above the dimmed vehicle, the buy button under its floor.
    trucktor = key == "Trucktor"
    children = [
        ui("Lock", at([0.5, 0.5], [-130, 100], [76, 76], [0.5, 0.5]),
           image("ui/icon_lock", raycast=False, preserveAspect=True)),
        ui("Price", at([0.5, 0.5], [76, 100], [200, 70], [0.5, 0.5]),
           text(str(price), 58, color="#ffd23f", align="MiddleLeft")),
        ui("Coin", at([0.5, 0.5], [-54, 100], [56, 56], [0.5, 0.5]),
           image("ui/coin", raycast=False, preserveAspect=True)),
        ui(key + "Buy", at([0.5, 0.5], [-98 if trucktor else 0, -182],
                           [194 if trucktor else 260, 92], [0.5, 0.5]),
           image("ui/button_green"), pressable(["Viewport/Content/" + key], ["Shop.Unlock"]),
           shaker(), children=[label("Label", "BUY", 50)]),
    ]
    if trucktor:
        children.append(ui("TrucktorShare", at([0.5, 0.5], [98, -182], [194, 92], [0.5, 0.5]),
                           image("ui/button_blue"),
                           pressable(["Viewport/Content/" + key], ["Shop.ShareGameAndUnlockTrucktor"]),
                           children=[
                               ui("Icon", at([0, 0.5], [38, 0], [44, 44], [0.5, 0.5]),
                                  image("ui/icon_share", raycast=False, preserveAspect=True)),
                               label("Label", "SHARE", 38, pos=(22, 0), delta=(-56, 0))]))
    return ui("LockOverlay", rect([0, 0], [1, 1], [0.5, 0.5], [0, 4], [0, -8]),
              image("ui/garage_lock", raycast=False),
              children=children)


def card(index, key, name, price):
    return {
        "name": key, "layer": "UI", "position": [index * 40.0, -300, 0],
        "components": [
            at([0, 0.5], [PAD + CARD_W / 2 + index * (CARD_W + CARD_GAP), 0], [CARD_W, CARD_H],
               [0.5, 0.5]),
            {"type": "SpriteRenderer", "picture": "ui/garage_card", "sortingLayer": "Default",
             "orderInLayer": -5},
            image("", color="#ffffff00"),
            button(["."], ["MotoSelect." + VEHICLES[index][1]]),
            {"type": "Shop",
             "MainMenu_Canvas": {"ref": "/Main Camera", "component": "MainMenuCanvas"},
             "Moto_Select": {"ref": ".", "component": "MotoSelect"},
             "AS": {"ref": "Sounds/Buy", "component": "AudioSource"},
             "UpgradeButton": {"ref": "UpgradeButton",
                               "component": "Button"},
             "Notice": {"ref": "Notice", "component": "GarageNotice"}},
            {"type": "Upgrades",
             "Upg_panel": {"ref": "Viewport/Content/UpgradePanel"},
             "SB": {"ref": "ScrollBar", "component": "ScrollBar"},
             "MotorUpg": {"ref": "Viewport/Content/UpgradePanel/MotorUpg"},
             "GripUpg": {"ref": "Viewport/Content/UpgradePanel/GripUpg"},
             "SuspensionUpg": {"ref": "Viewport/Content/UpgradePanel/SuspensionUpg"},
             "BoostUpg": {"ref": "Viewport/Content/UpgradePanel/BoostUpg"},
             "Button_AS": {"ref": "Sounds/Button", "component": "AudioSource"},
             "LevelUp_AS": {"ref": "Sounds/LevelUp", "component": "AudioSource"},
             "Moto_Select": {"ref": ".", "component": "MotoSelect"},
             "Notice": {"ref": "Notice", "component": "GarageNotice"}},
        ],
        "children": [
            # Under the lock overlay (child 1), which dims it while the vehicle is locked.
            ui("Face", fill(), children=[
                ui("Name", at([0.5, 1], [0, -16], [400, 84], [0.5, 1]),
                   image("ui/ribbon", raycast=False),
                   children=[label("Text", name, 44, pos=(0, 6), delta=(-70, -16))]),
                ui("Owned", at([0.5, 0.5], [0, -182], [300, 70], [0.5, 0.5]),
                   text("OWNED", 46, color="#7fe05a"))]),
            lock_overlay(key, price),
            display_vehicle(key),
            floor(),
        ]}


def highlight():
    # Over the selected card, under the upgrade panel; never in the way of a tap.
    return ui("SelectedFrame", at([0, 0.5], [0, 0], [CARD_W, CARD_H], [0.5, 0.5]),
              image("ui/garage_selected", raycast=False), {"type": "CardHighlight"})


def upgrade_button(field, title, icon_colour):
    # At 10/10 the button cannot be pressed; dimmed only a little, so its "MAX" still reads.
    return ui(field, at([0, 0.5], [0, 0], [200, 230], [0.5, 0.5]), image("ui/button_blue"),
              {"type": "Button", "pressedScale": 0.94, "disabledColor": "#b4bec8f0"}, shaker(),
              children=[
                  ui("Price", rect([0, 0], [1, 0], [0.5, 0], [0, 18], [-24, 56]),
                     text("0", 40, color="#ffd23f")),
                  ui("Level", rect([0, 0.5], [1, 0.5], [0.5, 0.5], [0, 8], [-24, 70]),
                     text("1/10", 56)),
                  ui("Title", rect([0, 1], [1, 1], [0.5, 1], [0, -16], [-20, 50]),
                     text(title, 34, color=icon_colour)),
              ])


DESCRIPTIONS = [("Boost", "BoostDescription", "Stronger boost"),
                ("Suspension", "SusPensionDescription", "Softer landings"),
                ("Motor", "MotorDescription", "More torque"),
                ("Jump", "JumpDescription", "Higher jumps")]
DESCRIPTION_Y = -124


def descriptions():
    # Cards 0..3 turn over to their text; 4..7 are their captions; the texts lie over the cards
    # but are not their children, so a turned card never shows them mirrored.
    here = "Viewport/Content/UpgradePanel/Descriptions/"
    cards, captions, texts = [], [], []
    for n, (name, action, words) in enumerate(DESCRIPTIONS):
        x = 128 + n * 208
        cards.append(ui(name + "Card", at([0, 0.5], [x, DESCRIPTION_Y], [196, 70], [0.5, 0.5]),
                        image("ui/button_grey"),
                        {"type": "AnimationPlayer", "clip": "CardFlip", "playOnAwake": False,
                         "loop": False},
                        button(["Viewport/Content/UpgradePanel/Descriptions"],
                               ["UpgradeDescription." + action]),
                        children=[ui("Face", at([0, 0.5], [34, 0], [40, 40], [0.5, 0.5]),
                                     text("?", 36, color="#ffd23f"))]))
        # Two lines, so the caption keeps a size that reads on a small screen.
        captions.append(ui(name + "Caption", at([0, 0.5], [x + 22, DESCRIPTION_Y], [136, 66],
                                                [0.5, 0.5]),
                           text("WHAT\nIS IT?", 25, wrap=True, outline=3)))
        # At least 12 pixels tall on a 720-line screen (26 of the 1080 reference lines: 17).
        texts.append(ui(name + "Text", at([0, 0.5], [x, DESCRIPTION_Y], [188, 66], [0.5, 0.5]),
                        text(words, 26, wrap=True, outline=3)))
    return ui("Descriptions", fill(),
              {"type": "UpgradeDescription",
               "BoostText": {"ref": here + "BoostText", "component": "Text"},
               "SuspensionText": {"ref": here + "SuspensionText", "component": "Text"},
               "MotorText": {"ref": here + "MotorText", "component": "Text"},
               "JumpText": {"ref": here + "JumpText", "component": "Text"},
               "TextFlip": "TextFlip", "CardFlip": "CardFlip"},
              children=cards + captions + texts)


def upgrade_panel():
    kinds = [("BoostUpg", "BOOST", "#ffb020"), ("SuspensionUpg", "SUSPENSION", "#7ed957"),
             ("MotorUpg", "MOTOR", "#ff6a4d"), ("GripUpg", "JUMP", "#9fd8f6")]
    buttons = []
    for n, (field, title, colour) in enumerate(kinds):
        b = upgrade_button(field, title, colour)
        b["components"][0]["anchoredPosition"] = [128 + n * 208, 34]
        b["components"][0]["sizeDelta"] = [200, 216]
        buttons.append(b)
    buttons.append(ui("Close", at([1, 1], [-46, -46], [72, 72], [0.5, 0.5]), image("ui/button_grey"),
                      pressable(["Viewport/Content/" + v[0] for v in VEHICLES],
                                ["Upgrades.Upgrade"] * len(VEHICLES)),
                      children=[label("X", "X", 44)]))
    buttons.append(descriptions())
    return ui("UpgradePanel", at([0, 0.5], [0, -400], [940, 350], [0.5, 0.5]),
              image("ui/garage_panel"), children=buttons)


def flip_clips():
    for name, turn in (("CardFlip", [0, 180]), ("TextFlip", [180, 0])):
        write_json("animations/" + name + ".json", {
            "length": 0.3,
            "tracks": [{"path": "", "property": "turnY",
                        "keys": [[0, turn[0]], [0.3, turn[1]]]}]})


# --- The panel --------------------------------------------------------------------------------

def stat_row(name, title, y, colour):
    return ui(name + "Row", at([0, 1], [30, y], [760, 56], [0, 1]), children=[
        ui("Title", rect([0, 0], [0, 1], [0, 0.5], [0, 0], [250, 0]),
           text(title, 36, align="MiddleLeft")),
        ui("Track", rect([0, 0.5], [1, 0.5], [0, 0.5], [260, 0], [-260, 40]),
           image("ui/bar_track", raycast=False), children=[
               ui(name + "Bar", rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [-8, -8]),
                  image("ui/bar_fill_h", raycast=False, color=colour, fillMethod="horizontal",
                        fillAmount=0.5))])])


def panel():
    cards = [card(i, v[0], v[2], v[3]) for i, v in enumerate(VEHICLES)]
    card_paths = ["Viewport/Content/" + v[0] for v in VEHICLES]
    motoselect = {
        "type": "MotoSelect",
        "SelectMotoBar": {"ref": "ScrollBar", "component": "ScrollBar"},
        "MotoSelected_SE_AS": {"ref": "Sounds/Select", "component": "AudioSource"},
        "EngineStart": {"ref": "Sounds/EngineStart", "component": "AudioSource"},
        "TopSpeedBar": {"ref": "Stats/TopSpeedRow/Track/TopSpeedBar", "component": "Image"},
        "StabilityBar": {"ref": "Stats/StabilityRow/Track/StabilityBar", "component": "Image"},
        "SuspensionBar": {"ref": "Stats/SuspensionRow/Track/SuspensionBar", "component": "Image"},
        "RB": [{"ref": "Viewport/Content/" + v[0] + "/Body", "component": "RigidBody"}
               for v in VEHICLES],
        "UpgradeButton": {"ref": "UpgradeButton", "component": "Button"},
        "PlayButton_Status": [{"ref": "PlayButton/TestDrive"}, {"ref": "PlayButton/Ready"}],
        "A_sources": [{"ref": "Viewport/Content/" + v[0] + "/Body", "component": "AudioSource"}
                      for v in VEHICLES],
        "i": 0,
        "Cd": [0] * len(VEHICLES),
        "Upg_panel": {"ref": "Viewport/Content/UpgradePanel"},
        "Ps": [{"ref": "Viewport/Content/" + v[0] + "/Body/Exhaust", "component": "ParticleEffect"}
               for v in VEHICLES],
    }
    sounds = ui("Sounds", children=[
        {"name": "Select", "components": [{"type": "AudioSource", "clip": "click", "playOnAwake": False}]},
        {"name": "EngineStart", "components": [{"type": "AudioSource", "clip": "turbo", "playOnAwake": False, "volume": 0.6}]},
        {"name": "Buy", "components": [{"type": "AudioSource", "clip": "coin", "playOnAwake": False}]},
        {"name": "Button", "components": [{"type": "AudioSource", "clip": "click", "playOnAwake": False}]},
        {"name": "LevelUp", "components": [{"type": "AudioSource", "clip": "coin", "playOnAwake": False}]},
    ])
    stats = ui("Stats", at([0, 0], [36, 36], [820, 250], [0, 0]), image("ui/panel", raycast=False),
               children=[stat_row("TopSpeed", "TOP SPEED", -22, "#ff8a3d"),
                         stat_row("Stability", "STABILITY", -96, "#7ed957"),
                         stat_row("Suspension", "SUSPENSION", -170, "#5ab8ff")])
    play = ui("PlayButton", at([1, 0], [-310, 145], [500, 170], [0.5, 0.5]), image("ui/button_green"),
              pressable(["/Main Camera"], ["MainMenuCanvas.Play"]), children=[
                  ui("Icon", at([0.5, 0.5], [-170, 0], [100, 100]),
                     image("ui/icon_play", raycast=False, preserveAspect=True)),
                  # Clear of the button's rim: the label's box ends well inside it.
                  dict(label("TestDrive", "TEST DRIVE", 56, pos=(46, 0), delta=(-172, 0)),
                       active=False),
                  label("Ready", "PLAY", 80, pos=(50, 0), delta=(-130, 0))])
    upgrade = ui("UpgradeButton", at([1, 0], [-800, 145], [420, 170], [0.5, 0.5]), image("ui/button_orange"),
                 pressable(card_paths, ["Upgrades.Upgrade"] * len(VEHICLES)),
                 children=[label("Label", "UPGRADE", 64)])
    back = ui("BackButton", at([0, 1], [113, -105], [130, 130], [0.5, 0.5]), image("ui/button_orange"),
              pressable(["/Main Camera"], ["MainMenuCanvas.BackToLunchMenu"]), children=[
                  ui("Icon", at([0.5, 0.5], [0, 0], [80, 80]),
                     image("ui/icon_back", raycast=False, preserveAspect=True))])
    title = ui("Title", at([0, 1], [570, -105], [720, 130], [0.5, 0.5]),
               text("GARAGE", 84, color="#ffd23f", outline=7, align="MiddleLeft"))
    scrollbar = ui("ScrollBar", rect([0, 0.5], [1, 0.5], [0.5, 0.5], [0, -236], [-480, 30]),
                   image("ui/bar_track"),
                   {"type": "ScrollBar", "direction": "horizontal", "handle": {"ref": "ScrollBar/Handle"},
                    "content": {"ref": "Viewport/Content"}},
                   children=[ui("Handle", fill(), image("ui/bar_fill_h", color="#ffc62e", raycast=False))])
    content = ui("Content", rect([0, 0], [0, 1], [0, 0.5], [0, 0], [CONTENT_W, 0]),
                 {"type": "GarageStage"}, children=cards + [highlight(), upgrade_panel()])
    # A finger or the mouse dragged across the cards scrolls them and settles on a card; the
    # viewport's clear picture takes presses between the cards too.
    viewport = ui("Viewport", rect([0, 0.5], [1, 0.5], [0.5, 0.5], [0, 56], [0, CARD_H + 20]),
                  image("", color="#ffffff00"),
                  {"type": "ScrollDrag", "scrollBar": {"ref": "ScrollBar", "component": "ScrollBar"},
                   "snapTargets": [{"ref": path} for path in card_paths]},
                  children=[content])
    return {"name": "MotoSelectPanel", "layer": "UI",
            # Eases in by rising only: a scale would scale the display vehicles in the world too.
            "components": [fill(), {"type": "UIPanel", "offset": [0, -70], "startScale": 1},
                           motoselect],
            "children": [sounds, title, back, stats, upgrade, play, scrollbar, viewport, notice()]}


def notice():
    # Why a purchase was refused, for a moment, between the banner advert at the top of the screen
    # and the cards (so it hides neither a card nor the upgrade panel); while the hourly reward
    # offer is open, its button takes it from here.
    here = "Notice/"
    offer = ui("Offer", at([1, 0.5], [-144, 0], [260, 74], [0.5, 0.5]), image("ui/button_orange"),
               pressable(["/Main Camera", "Notice"], ["MainMenuCanvas.WatchReward", "GarageNotice.Hide"]),
               children=[ui("Icon", at([0, 0.5], [46, 0], [50, 50], [0.5, 0.5]),
                            image("ui/icon_video", raycast=False, preserveAspect=True)),
                         label("Label", "FREE GOLD", 36, pos=(30, 0), delta=(-84, 0))])
    return dict(ui("Notice", at([0.5, 1], [150, -142], [860, 92], [0.5, 0.5]),
                   image("ui/garage_panel", raycast=False),
                   {"type": "UIPanel", "offset": [0, 24], "startScale": 0.92, "duration": 0.16},
                   {"type": "AudioSource", "clip": "locked", "playOnAwake": False},
                   {"type": "GarageNotice",
                    "Label": {"ref": here + "Label", "component": "Text"},
                    "Offer": {"ref": here + "Offer"},
                    "Locked_AS": {"ref": "Notice", "component": "AudioSource"}},
                   children=[label("Label", "Need 0 more gold", 42, pos=(-140, 0), delta=(-310, 0),
                                   color="#ffd23f"),
                             offer]),
                active=False)


def panel_picture():
    # The upgrade panel: opaque, so the bars and buttons under it do not show through.
    write_json("art/ui/garage_panel.json", {
        "size": [96, 96], "border": [34, 34, 34, 34],
        "shapes": [
            {"type": "rect", "rect": [2, 6, 92, 88], "radius": 30, "fill": "#00000066"},
            {"type": "rect", "rect": [0, 0, 96, 90], "radius": 30,
             "fill": {"linear": {"from": [0, 0], "to": [0, 90],
                                 "stops": [[0, "#2f5d8a"], [1, "#142a44"]]}},
             "outline": {"color": "#ffc62e", "width": 4}}]})


def lock_overlay_picture():
    # Dims a locked card; rounded like the card's backdrop so no corner shows past it.
    write_json("art/ui/garage_lock.json", {
        "size": [96, 96], "border": [34, 34, 34, 34],
        "shapes": [{"type": "rect", "rect": [0, 0, 96, 96], "radius": 34, "fill": "#0a16229e"}]})


def selected_picture():
    write_json("art/ui/garage_selected.json", {
        "size": [120, 120], "border": [48, 48, 48, 48],
        "shapes": [
            {"type": "rect", "rect": [3, 3, 114, 114], "radius": 46, "fill": "#00000000",
             "outline": {"color": "#ffc62e55", "width": 10}},
            {"type": "rect", "rect": [9, 9, 102, 102], "radius": 40, "fill": "#00000000",
             "outline": {"color": "#ffd23f", "width": 6}}]})


def main():
    flip_clips()
    selected_picture()
    lock_overlay_picture()
    panel_picture()
    card_picture()
    write_json("templates/ui/GaragePanel.json", panel())


if __name__ == "__main__":
    main()
