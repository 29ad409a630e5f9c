#!/usr/bin/env python3
"""Builds the settings panel into content/templates/ui/SettingsPanel.json: a card of rows, each a
caption on the left and its control on the right (a slider for the two volumes, a button that
steps through the values for the rest). The main menu (tools/menugen/menugen.py) and the in-level
canvas place the template. Run from the repository's folder:  tools/menugen/settingsgen.py
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from menugen import button, fill, icon, image, label, obj, panel, rect  # noqa: E402

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "content", "templates", "ui",
                   "SettingsPanel.json")
ROW_H = 84
CARD_W, CARD_H = 1240, 940

# Caption, the row's value label or slider, the operation a press steps it with.
ROWS = [
    ("SOUND EFFECTS", "EffectsSlider", None),
    ("MUSIC", "MusicSlider", None),
    ("LANGUAGE", "LanguageValue", "NextLanguage"),
    ("LEFT-HANDED PEDALS", "LeftHandedValue", "ToggleLeftHanded"),
    ("CAMERA LOOK-AHEAD", "LookAheadValue", "ToggleLookAhead"),
    ("VIBRATION ON CRASH", "VibrationValue", "ToggleVibration"),
    ("GRAPHICS", "QualityValue", "ToggleQuality"),
    ("SHOW GHOST", "GhostValue", "ToggleGhost"),
]


def press(operation):
    return "SettingsPanel." + operation


def slider(name):
    return obj(name, [rect((1, 0.5), (-40 - 250, 0), (500, 34)), image("ui/bar_track"),
                      {"type": "ScrollBar", "direction": "horizontal", "size": 0.08,
                       "handle": {"ref": "SettingsPanel/Card/%sRow/%s/Handle" % (name, name)}}],
               [obj("Handle", [fill(), image("ui/bar_fill_h", color="#ffc62e",
                                             raycastTarget=False)])])


def stepper(name, operation):
    return button(name + "Button", rect((1, 0.5), (-40 - 250, 0), (500, ROW_H - 8)),
                  "ui/button_blue", press(operation),
                  [label(name, "", 38, fill((-30, 0)))], target=".")


def row(i, caption, name, operation):
    y = -190 - i * (ROW_H + 12)
    control = slider(name) if operation is None else stepper(name, operation)
    return obj(name + "Row", [rect((0.5, 1), (0, y), (CARD_W - 80, ROW_H))], [
        label("Caption", caption, 38, rect((0, 0.5), (30 + 310, 0), (620, ROW_H)),
              align="MiddleLeft", color="#dfe7ee", outline=0),
        control,
    ])


def template():
    ribbon = obj("Ribbon", [rect((0.5, 1), (0, 0), (640, 150)), image("ui/ribbon")], [
        label("Title", "SETTINGS", 62, fill((-160, -30), (0, 8))),
    ])
    close = button("CloseButton", rect((1, 1), (-20, -20), (120, 120)), "ui/ad/close",
                   press("Close"), [], target=".")
    rows = [row(i, *r) for i, r in enumerate(ROWS)]
    card = obj("Card", [rect(pos=(0, -10), size=(CARD_W, CARD_H)), image("ui/panel")],
               [ribbon] + rows + [close])
    shown = panel("SettingsPanel", [card], dim=True, offset=(0, -50))
    script = {"type": "SettingsPanel", "Panel": {"ref": "SettingsPanel"}}
    for _, name, operation in ROWS:
        path = "SettingsPanel/Card/%sRow/" % name
        if operation is None:
            script[name] = {"ref": path + name, "component": "ScrollBar"}
        else:
            script[name] = {"ref": path + name + "Button/" + name, "component": "Text"}
    root = obj("Settings", [fill(), script], [shown])
    return root


def main():
    with open(OUT, "w") as f:
        json.dump(template(), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
