#!/usr/bin/env python3
"""Writes the endless drives' scenes content/scenes/Endless<World>.json and
Endless<World>Daily.json, and lists them in the scene catalogue.

The track itself is made by the game while it is driven (game/endless/EndlessCourse); a scene
holds only the world's looks (the camera rig with its backdrop, the ground's looks and the props,
taken from the world's first level), the tank and the HUD's fuel gauge. Run from the repository's
folder:  python3 tools/levelgen/endless.py
"""
import copy
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")
SCENES = os.path.join(ROOT, "content", "scenes")

# World, its first level (looks), dust, props and their scales, shaping of the pieces and the
# world's own: mud or water pools, ice, trampolines.
WORLDS = [
    ("Forest", "F0", "effects/ForestDust", ["world/tree", "world/tree", "world/rock"], [2.2, 6.2],
     {"Roughness": 1.0, "Steepness": 1.0, "Gaps": 1.0, "Pool": {"template": "world/MudPool"}}),
    ("Cave", "C0", "effects/RockyDust", ["world/crystal", "world/rock"], [1.4, 2.8],
     {"Roughness": 1.15, "Steepness": 0.9, "Gaps": 0.9,
      "Pool": {"template": "world/WaterPool"}}),
    ("Ice", "I0", "effects/SnowDust", ["world/snow_pine", "world/snow_pine", "world/rock"],
     [2.0, 6.0], {"Roughness": 0.85, "Steepness": 0.9, "Gaps": 1.0, "IceShare": 0.3}),
    ("Desert", "D0", "effects/SandDust", ["world/cactus", "world/rock"], [1.8, 3.4],
     {"Roughness": 1.2, "Steepness": 1.1, "Gaps": 1.1,
      "Trampoline": {"template": "level/Trampoline"}}),
]

# Texts the player reads; translations replace them where the game's texts are translated.
TEXTS = {"OutOfFuelText": "Out of fuel", "DistanceLabel": "Distance", "BestLabel": "Best",
         "NewBestText": "New best!", "GoldLabel": "Gold", "Unit": "m"}

OUTLINE = "#0a1622e0"


def ui(name, rect, components, children=None):
    o = {"name": name, "layer": "UI", "components": [rect] + components}
    if children:
        o["children"] = children
    return o


def rect(anchor, pos, size, pivot=(0.5, 0.5)):
    return {"type": "UIRect", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def fuel_panel():
    """The fuel gauge beside the distance and the gold at the top left."""
    icon = ui("Icon", rect((0, 0.5), (50, 0), (56, 66)),
              [{"type": "Image", "picture": "world/fuel_can", "raycastTarget": False,
                "preserveAspect": True}])
    track = ui("Track", rect((0, 0.5), (200, 0), (236, 48)),
               [{"type": "Image", "picture": "ui/bar_track", "raycastTarget": False}])
    bar = ui("Bar", rect((0, 0.5), (200, 0), (220, 34)),
             [{"type": "Image", "picture": "ui/bar_fill_h", "fillMethod": "horizontal",
               "fillOrigin": 0, "fillAmount": 1, "color": "#8ef06a", "raycastTarget": False}])
    return ui("FuelPanel", rect((0, 1), (644, -36), (340, 100), (0, 1)),
              [{"type": "Image", "picture": "ui/panel"}], [icon, track, bar])


def world_scene(world, daily):
    name, first, dust, props, prop_size, shaping = world
    level = json.load(open(os.path.join(SCENES, first + ".json")))
    rig = next(o for o in level["objects"] if o.get("template") == "world/CameraRig")
    ground = next(o for o in level["objects"] if o.get("name") == "Track")
    look = {k: v for k, v in ground["components"][0].items() if k not in ("points", "bottom")}
    look["points"] = [[0, 0], [1, 0]]
    material = next(c for c in ground["components"] if c["type"] == "EdgeCollider")["material"]
    track = {"type": "EndlessTrack", "World": name, "Daily": daily,
             "Look": {"ref": "GroundLook", "component": "TerrainRenderer"}, "Material": material,
             "Coin": {"template": "level/GoldCoin"}, "FuelCan": {"template": "endless/FuelCan"},
             "BestMarker": {"template": "endless/BestMarker"}, "Dust": {"template": dust},
             "Props": props, "PropSize": prop_size, "PropsPerChunk": 7}
    track.update(shaping)
    run = {"type": "EndlessRun",
           "FuelBar": {"ref": "/GameCanvas/FuelPanel/Bar", "component": "Image"},
           "DistanceText": {"ref": "/GameCanvas/TimerPanel/TimeText", "component": "Text"}}
    run.update(TEXTS)
    canvas = {"template": "ui/GameCanvas", "overrides": {
        "TimerPanel/Icon": {"Image": {"picture": "ui/flag_icon"}},
        # No ghost of an endless drive: its recording would grow with the distance.
        "": {"children+": [fuel_panel()], "GhostRun": {"enabled": False}},
        "PausePanel/GhostButton": {"active": False},
        # No next level: home and restart share the card's width.
        "WinORLosePanel/Card/MainMenuButton": {"UIRect": {"anchoredPosition": [-125, -210]}},
        "WinORLosePanel/Card/RestartButton": {"UIRect": {"anchoredPosition": [125, -210]}},
    }}
    objects = [
        {"template": "level/LevelManager", "position": [0, 1.6, 0]},
        copy.deepcopy(rig),
        {"name": "GroundLook", "active": False, "components": [look]},
        {"name": "Endless", "components": [track, run]},
        # The finish flag shows the end-of-run panel; its trigger lies where no drive reaches
        # and its clock never runs out.
        {"template": "level/FinishFlag", "position": [0, -5000, 0],
         "overrides": {"": {"WinFlag": {"TimeAlowed": 1000000}}}},
        canvas,
    ]
    return {"objects": objects}


def main():
    catalogue_path = os.path.join(SCENES, "catalogue.json")
    catalogue = json.load(open(catalogue_path))
    for world in WORLDS:
        for daily in (False, True):
            scene = "Endless" + world[0] + ("Daily" if daily else "")
            with open(os.path.join(SCENES, scene + ".json"), "w") as f:
                json.dump(world_scene(world, daily), f, indent=1)
                f.write("\n")
            catalogue["scenes"][scene] = scene + ".json"
    with open(catalogue_path, "w") as f:
        json.dump(catalogue, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
