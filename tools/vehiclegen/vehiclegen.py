#!/usr/bin/env python3
"""Writes the eight car templates besides the Jeep (content/templates/vehicles/<Key>.json), their art
(content/art/vehicles/<key>_*.json) and engine sounds (content/audio/engine_<key>.json).

World measures (the Jeep's, which the others keep): about 8.8 units long, wheels of radius about 1,
the bottom of every wheel 1.3 below the vehicle's root, so every vehicle stands on the ground when a
level places it 1.6 above it. Gravity is 20 units/s^2, a physics step 0.02 s.

Each vehicle's drive is given as what a player feels, and turned into editor values here:
- `pull`: the motor's pull at the tyre against the vehicle's weight (T = pull M g r; the Jeep's is
  1.1), which sets how hard it picks up speed and climbs. Above about 1 the back wheel spins and the
  motor's reaction lifts the nose, so the motor upgrades (+4 % torque a level) would climb worse:
  each pull is kept where full motor upgrades still climb a steeper ramp than level 0.
- `chassisMass`: 8, the Jeep's, for every car: a jump (a fixed force) lifts it as high as the Jeep
  and a pusher shoves it as far, so what a player learns on the Jeep holds.
- `top`: its top speed on the flat, set by the spin drag of the driven wheel, which balances the
  motor's torque at that speed (`dragFit` corrects the plain formula by what the table measured).
- `MotorcycleTopSpeed` is the same top speed, so the motor stops gaining a little above it.
- `ballastX`, `ballastY`, `ballastDensity`: a dense block inside the body that moves the centre of
  mass, which sets how far the vehicle leans before it tips over (the garage's stability bar).
- `rotation`: the air rotation under gas (`RotationFactor`); `airGap`: how much higher than at rest
  the rear probe must read before the gas turns the vehicle in the air.
- `freq`: the suspension's frequency, in the order of the garage's suspension constant C (the
  Jeep's 12 gives its 3 Hz), so a longer bar is a softer spring.
- the driver sits low enough that his head passes under the caves' stalactites as the Jeep's does.

It also writes the scenes FlatTrack (a long flat run for top speeds) and VehicleLineup (all ten
side by side). Numbers can be tried from the shell, then measured with the vehicle table
(tools/vehicletable): python3 tools/vehiclegen/vehiclegen.py Buggy.top=55 Trucktor.back.mass=2
"""
import json
import math
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
CONTENT = os.path.join(ROOT, 'content')
GRAVITY = 20.0
STEP = 0.02
WHEEL_BOTTOM = -1.3  # below the root, for every wheel
PPU = 40  # design pixels per world unit of the vehicle art


def vehicles():
    """The eight cars, in garage order. Shapes are in world units around the root."""
    return [
        dict(key='Trucktor', sound=dict(base=42, fire=14, rough=0.35, wave='square'), pitch=0.75,
             ballastX=1.0, ballastY=-0.15, ballastDensity=100, top=40, dragFit=1.05, pull=0.5, chassisMass=8, angularDrag=2.2, freq=3.25, damping=0.75,
             airGap=4, rotation=300, back=dict(x=-2.5, r=1.55, mass=1.8), front=dict(x=3.3, r=0.85, mass=1.0),
             driver=[-0.7, 1.2], shirt='#d9a21b', helmet='#2f8f2f', exhaust=[1.7, 2.7, 90],
             stack=True, body=trucktor_body, collider=[[-3.4, -0.35], [-3.4, 0.6], [-0.7, 0.6],
                                                      [-0.3, 1.25], [3.7, 1.25], [3.85, -0.35]],
             wheel=dict(tyre='#262626', rim='#f2c21b', lugs=True)),
        dict(key='Army', sound=dict(base=55, fire=24, rough=0.3, wave='saw'), pitch=0.8,
             ballastX=-3.5, ballastY=0.8, ballastDensity=10, top=51.3, dragFit=1.083, pull=0.8, chassisMass=8, angularDrag=0.45, freq=3.0, damping=0.7,
             rotation=200, airGap=4, back=dict(x=-2.8, r=1.1, mass=1.7), front=dict(x=2.8, r=1.1, mass=1.7),
             driver=[0.0, 1.05], shirt='#6b7a3a', helmet='#4f5a26', exhaust=[-4.45, -0.1, 185],
             body=army_body, collider=[[-4.5, -0.35], [-4.5, 1.15], [4.1, 1.15], [4.6, 0.6],
                                       [4.5, -0.35]],
             wheel=dict(tyre='#2a2a22', rim='#6b7a3a', lugs=True)),
        dict(key='Buggy', sound=dict(base=70, fire=36, rough=0.25, wave='saw'), pitch=0.9,
             top=54, dragFit=1.087, pull=0.5299, chassisMass=6.5, angularDrag=0.55, freq=3.0, damping=0.65,
             rotation=240, airGap=2.4, back=dict(x=-2.6, r=1.15, mass=1.5), front=dict(x=2.7, r=1.0, mass=1.2),
             driver=[-0.3, 0.75], shirt='#1d1d1d', helmet='#ff7a00', exhaust=[-3.7, 0.55, 160],
             body=buggy_body, collider=[[-3.6, -0.3], [-3.6, 0.6], [-1.5, 0.7], [2.2, 0.7],
                                        [3.9, 0.1], [3.4, -0.35]],
             wheel=dict(tyre='#1e1e1e', rim='#ff7a00', lugs=True)),
        dict(key='RedCar', sound=dict(base=85, fire=44, rough=0.15, wave='saw'), pitch=0.95,
             ballastX=-3.5, ballastY=0.2, ballastDensity=25, top=56.7, dragFit=1.1, pull=0.85, chassisMass=8, angularDrag=0.4, freq=2.85, damping=0.7,
             airGap=4, rotation=300, back=dict(x=-3.0, r=1.08, mass=1.3), front=dict(x=3.0, r=1.08, mass=1.3),
             driver=[-0.45, 0.55], shirt='#ffffff', helmet='#ffd21f', exhaust=[-4.75, -0.35, 180],
             body=redcar_body, collider=[[-4.8, -0.5], [-4.8, 0.45], [-3.4, 0.7], [3.6, 0.55],
                                         [4.9, 0.1], [4.8, -0.5]],
             wheel=dict(tyre='#151515', rim='#d8d8d8', lugs=False)),
        dict(key='SuperJeep', sound=dict(base=62, fire=30, rough=0.3, wave='square'), pitch=0.85,
             ballastX=-0.1, ballastY=0.2, ballastDensity=150, top=59.4, dragFit=1.095, pull=0.75, chassisMass=8, angularDrag=0.5, freq=2.7, damping=0.7,
             airGap=4, rotation=200, back=dict(x=-2.9, r=1.3, mass=1.6), front=dict(x=2.9, r=1.3, mass=1.6),
             driver=[0.2, 1.35], shirt='#2b2b2b', helmet='#19b4e6', exhaust=[-4.35, 0.2, 190],
             body=superjeep_body, collider=[[-4.4, 0.0], [-4.3, 1.45], [4.3, 1.45], [4.6, 0.4],
                                            [4.3, 0.0]],
             wheel=dict(tyre='#222222', rim='#19b4e6', lugs=True)),
        dict(key='Electric', sound=None, pitch=1.0,
             ballastX=2.5, ballastY=0.0, ballastDensity=30, top=62.1, dragFit=1.1154, pull=0.8, chassisMass=8, angularDrag=0.05, freq=2.4, damping=0.6,
             rotation=180, back=dict(x=-2.4, r=1.2, mass=1.4), front=dict(x=2.4, r=1.2, mass=1.4),
             driver=[-0.1, 1.1], shirt='#ffffff', helmet='#20d0b0', exhaust=None,
             body=electric_body, canopy=electric_canopy, collider=[[-3.7, -0.3], [-3.8, 0.9], [-1.4, 3.3], [1.6, 3.3],
                                           [4.1, 0.2], [3.8, -0.3]],
             wheel=dict(tyre='#202428', rim='#20d0b0', lugs=False)),
        dict(key='SuperCharger', sound=dict(base=48, fire=22, rough=0.45, wave='saw'), pitch=0.8,
             ballastX=-3.5, ballastY=0.5, ballastDensity=28, top=64.8, dragFit=1.106, pull=0.7, chassisMass=8, angularDrag=0.3, freq=2.55, damping=0.7,
             airGap=4, rotation=180, back=dict(x=-3.1, r=1.25, mass=1.9), front=dict(x=3.2, r=1.2, mass=1.1),
             driver=[-1.0, 0.75], shirt='#c01818', helmet='#111111', exhaust=[-4.9, -0.2, 175],
             body=supercharger_body, collider=[[-4.9, -0.4], [-4.9, 0.75], [-3.4, 0.95],
                                               [4.3, 0.7], [5.0, 0.2], [4.9, -0.4]],
             wheel=dict(tyre='#111111', rim='#c0c0c0', lugs=False)),
        dict(key='MonsterTruck', sound=dict(base=38, fire=18, rough=0.5, wave='saw'), pitch=0.7,
             top=69, dragFit=1.1, pull=0.5736, chassisMass=16, angularDrag=0.2, freq=1.75, damping=0.6,
             rotation=180, back=dict(x=-3.1, r=1.8, mass=3.4), front=dict(x=3.1, r=1.8, mass=3.4),
             driver=[0.0, 2.6], shirt='#ffe04a', helmet='#8a2be2', exhaust=[-1.5, 3.9, 95],
             body=monster_body, collider=[[-4.7, 1.0], [-4.7, 2.4], [4.5, 2.4], [4.9, 1.6],
                                          [4.6, 1.0]],
             wheel=dict(tyre='#1a1a1a', rim='#8a2be2', lugs=True)),
    ]


# ---- art helpers: shapes in world units, written in picture pixels --------------------------


def poly(points, fill, outline=None, width=3):
    s = {'type': 'polygon', 'points': points, 'fill': fill}
    if outline:
        s['outline'] = {'color': outline, 'width': width}
    return s


def line(points, color, width):
    return {'type': 'polyline', 'points': points, 'width': width, 'color': color}


def circle(c, r, fill, outline=None, width=3):
    s = {'type': 'circle', 'center': c, 'radius': r, 'fill': fill}
    if outline:
        s['outline'] = {'color': outline, 'width': width}
    return s


def rect(x, y, w, h, fill, radius=0, outline=None, opacity=None):
    s = {'type': 'rect', 'rect': [x, y, w, h], 'fill': fill}
    if radius:
        s['radius'] = radius
    if outline:
        s['outline'] = {'color': outline, 'width': 3}
    if opacity is not None:
        s['opacity'] = opacity
    return s


def shade(top, bottom, y0, y1):
    return {'linear': {'from': [0, y0], 'to': [0, y1], 'stops': [[0, top], [1, bottom]]}}


def glass(y0, y1):
    return shade('#e9f8ff', '#8fd2f7', y0, y1)


def picture(shapes):
    """World-unit shapes -> a picture document, with its pivot at the root (0, 0)."""
    xs, ys = [], []

    def bounds(s):
        if 'points' in s:
            for x, y in s['points']:
                xs.append(x)
                ys.append(y)
        elif s['type'] == 'circle':
            (x, y), r = s['center'], s['radius']
            xs.extend([x - r, x + r])
            ys.extend([y - r, y + r])
        elif s['type'] == 'rect':
            x, y, w, h = s['rect']
            xs.extend([x, x + w])
            ys.extend([y, y + h])

    for s in shapes:
        bounds(s)
    pad = 0.15
    x0, x1, y0, y1 = min(xs) - pad, max(xs) + pad, min(ys) - pad, max(ys) + pad

    def px(p):
        return [round((p[0] - x0) * PPU, 1), round((y1 - p[1]) * PPU, 1)]

    def grad(fill):
        if isinstance(fill, dict) and 'linear' in fill:
            g = dict(fill['linear'])
            g['from'] = px(g['from'])
            g['to'] = px(g['to'])
            return {'linear': g}
        return fill

    out = []
    for s in shapes:
        s = dict(s)
        if 'points' in s:
            s['points'] = [px(p) for p in s['points']]
        if s['type'] == 'circle':
            s['center'] = px(s['center'])
            s['radius'] = round(s['radius'] * PPU, 1)
        if s['type'] == 'rect':
            x, y, w, h = s['rect']
            tl = px([x, y + h])
            s['rect'] = [tl[0], tl[1], round(w * PPU, 1), round(h * PPU, 1)]
            if 'radius' in s:
                s['radius'] = round(s['radius'] * PPU, 1)
        if 'fill' in s:
            s['fill'] = grad(s['fill'])
        if 'width' in s:
            s['width'] = round(s['width'] * PPU, 1)
        if 'outline' in s:
            s['outline'] = dict(s['outline'])
        out.append(s)
    w, h = x1 - x0, y1 - y0
    doc = {'size': [round(w * PPU), round(h * PPU)], 'pixelsPerUnit': PPU,
           'pivot': [round(-x0 / w, 4), round(-y0 / h, 4)], 'shapes': out}
    return doc, [round(w, 3), round(h, 3)]


INK = '#1c1c1c'


def lamp(x, y):
    return circle([x, y], 0.2, '#fff4b0', INK, 2)


def tail(x, y):
    return rect(x - 0.12, y - 0.15, 0.24, 0.3, '#ff3020', 0.06)


def shadow(x0, x1, y):
    return {'type': 'ellipse', 'center': [(x0 + x1) / 2, y], 'radii': [(x1 - x0) / 2, 0.22],
            'fill': '#00000030'}


def trucktor_body(v):
    green, dark = '#3a9a3a', '#1f5a1f'
    return [
        shadow(-3.6, 3.9, -1.25),
        poly([[-3.4, -0.35], [-3.4, 0.6], [-0.7, 0.6], [-0.3, 1.25], [3.7, 1.25], [3.85, 0.9],
              [3.85, -0.35]], shade('#5cc25c', green, 1.25, -0.35), dark),
        rect(0.4, 0.15, 3.1, 0.12, '#2c7a2c'), rect(0.4, 0.55, 3.1, 0.12, '#2c7a2c'),
        rect(3.55, -0.25, 0.3, 1.35, '#c8c8c8', 0.08, INK),  # grille
        line([[-3.1, 0.6], [-3.1, 3.85], [-0.3, 3.85], [-0.3, 1.25]], '#2b2b2b', 0.16),  # cab posts
        rect(-3.35, 3.75, 3.3, 0.3, green, 0.1, dark),  # roof
        rect(-0.2, 1.25, 0.5, 0.25, '#f2c21b', 0.05),
        lamp(3.6, 1.1), tail(-3.3, 0.3),
    ]


def army_body(v):
    olive, dark = '#5b6b2f', '#2f3818'
    return [
        shadow(-4.6, 4.6, -1.25),
        poly([[-4.5, -0.35], [-4.5, 1.15], [4.1, 1.15], [4.6, 0.6], [4.5, -0.35]],
             shade('#78893e', olive, 1.15, -0.35), dark),
        poly([[-4.4, 1.15], [-4.2, 2.6], [-0.8, 2.6], [-0.6, 1.15]], '#a89a66', '#5e5436'),
        line([[-3.3, 1.2], [-3.2, 2.55]], '#5e5436', 0.08),
        line([[-2.0, 1.2], [-2.0, 2.55]], '#5e5436', 0.08),
        poly([[0.9, 1.15], [1.6, 2.2], [1.8, 2.2], [1.3, 1.15]], glass(2.2, 1.15), INK, 2),
        circle([-4.75, 0.55], 0.75, '#2a2a22', INK, 2), circle([-4.75, 0.55], 0.35, olive),
        {'type': 'polygon', 'fill': '#f0f0e0', 'points': star(-2.6, 0.45, 0.42)},
        rect(4.35, -0.2, 0.28, 0.7, '#3a3a3a', 0.05),
        lamp(4.35, 0.75), tail(-4.4, 0.3),
    ]


def star(cx, cy, r):
    pts = []
    for i in range(10):
        a = math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.4
        pts.append([round(cx + rr * math.cos(a), 3), round(cy + rr * math.sin(a), 3)])
    return pts


def buggy_body(v):
    orange, dark = '#ff7a00', '#803a00'
    return [
        shadow(-3.7, 3.9, -1.25),
        poly([[-3.6, -0.3], [-3.6, 0.6], [-1.5, 0.7], [2.2, 0.7], [3.9, 0.1], [3.4, -0.35]],
             shade('#ffa040', orange, 0.7, -0.3), dark),
        line([[-2.9, 0.65], [-1.9, 2.9], [0.9, 2.9], [2.0, 0.7]], '#d0d0d0', 0.14),  # cage
        line([[-1.9, 2.9], [-0.5, 0.7]], '#d0d0d0', 0.1),
        line([[-3.6, 0.4], [-4.0, 0.9]], '#d0d0d0', 0.12),
        rect(-3.3, 0.05, 2.0, 0.35, '#1d1d1d', 0.1),  # engine
        circle([-2.7, 0.55], 0.18, '#9a9a9a'), circle([-2.1, 0.55], 0.18, '#9a9a9a'),
        {'type': 'polygon', 'fill': '#ffffff', 'points': [[0.6, 0.1], [1.6, 0.1], [1.1, 0.45]]},
        lamp(3.5, 0.3), tail(-3.5, 0.2),
    ]


def redcar_body(v):
    red, dark = '#e0202a', '#6a0a0e'
    return [
        shadow(-4.9, 4.9, -1.25),
        poly([[-4.8, -0.5], [-4.8, 0.45], [-3.4, 0.7], [-1.8, 1.75], [0.9, 1.75], [2.4, 0.85],
              [4.6, 0.55], [4.95, 0.05], [4.8, -0.5]], shade('#ff5a5a', red, 1.75, -0.5), dark),
        poly([[-1.55, 0.85], [-1.5, 1.55], [0.75, 1.55], [1.9, 0.85]], glass(1.55, 0.85), INK, 2),
        rect(-4.0, 0.15, 8.2, 0.1, '#ffffff', opacity=0.8),
        rect(-4.95, 0.55, 0.9, 0.2, '#222222', 0.05),  # spoiler
        line([[-4.6, 0.55], [-4.6, 0.7]], '#222222', 0.1),
        lamp(4.6, 0.3), tail(-4.7, 0.15),
    ]


def superjeep_body(v):
    blue, dark = '#1f6fe0', '#0c2f66'
    return [
        shadow(-4.5, 4.7, -1.25),
        rect(-4.0, -0.15, 8.0, 0.3, '#3a3a3a', 0.1),  # lifted frame
        poly([[-4.4, 0.0], [-4.3, 1.45], [4.3, 1.45], [4.6, 0.4], [4.3, 0.0]],
             shade('#4f9bff', blue, 1.45, 0.0), dark),
        line([[-3.2, 1.45], [-2.6, 3.7], [1.1, 3.7], [1.7, 1.45]], '#dedede', 0.16),  # roll bar
        rect(-2.3, 3.75, 2.9, 0.3, '#2b2b2b', 0.08),
        lamp(-1.7, 4.05), lamp(-0.8, 4.05), lamp(0.1, 4.05),
        rect(-4.1, 0.75, 8.1, 0.12, '#19b4e6'),
        poly([[2.2, 1.45], [2.8, 2.5], [3.0, 2.5], [2.6, 1.45]], glass(2.5, 1.45), INK, 2),
        lamp(4.35, 1.0), tail(-4.25, 0.7),
    ]


def electric_body(v):
    teal = '#20d0b0'
    return [
        shadow(-3.8, 4.1, -1.25),
        poly([[-3.7, -0.3], [-3.8, 0.9], [-2.4, 1.3], [3.2, 1.0], [4.1, 0.2], [3.8, -0.3]],
             shade('#ffffff', '#c9d4d8', 1.3, -0.3), '#4a5a60'),
        rect(-3.6, 0.35, 7.5, 0.18, teal),
        {'type': 'polygon', 'fill': '#ffd21f', 'outline': {'color': INK, 'width': 2},
         'points': [[-2.6, 1.05], [-2.0, 1.05], [-2.35, 0.7], [-1.85, 0.7], [-2.75, -0.1],
                    [-2.45, 0.5], [-2.9, 0.5]]},
        circle([3.75, 0.45], 0.22, '#bff8ff', INK, 2), tail(-3.65, 0.6),
    ]


def electric_canopy(v):
    """The glass bubble, drawn over its driver so he shows through it."""
    return [
        dict(poly([[-2.4, 1.2], [-1.4, 3.3], [1.6, 3.3], [3.2, 1.0]], glass(3.3, 1.0), '#4a5a60',
                  3), opacity=0.45),
        line([[-1.4, 3.3], [1.6, 3.3]], '#f4f7f8', 0.12),
    ]


def supercharger_body(v):
    black, dark = '#222226', '#000000'
    return [
        shadow(-5.0, 5.0, -1.25),
        poly([[-4.9, -0.4], [-4.9, 0.75], [-3.4, 0.95], [-2.4, 1.75], [-0.3, 1.75], [0.6, 0.9],
              [4.3, 0.7], [5.0, 0.2], [4.9, -0.4]], shade('#4a4a52', black, 1.75, -0.4), dark),
        poly([[-2.2, 0.95], [-2.1, 1.55], [-0.45, 1.55], [0.3, 0.95]], glass(1.55, 0.95), INK, 2),
        rect(1.2, 0.8, 1.3, 0.75, '#c0c0c0', 0.1, INK),  # blower
        rect(1.35, 1.55, 1.0, 0.3, '#7a7a7a', 0.05, INK),
        poly([[2.6, 0.1], [3.6, 0.35], [2.9, 0.25], [4.3, 0.55], [2.9, 0.45], [3.4, 0.65],
              [2.4, 0.5]], '#ff7a1a'),
        poly([[2.4, -0.05], [3.2, 0.1], [2.6, 0.12]], '#ffd21f'),
        rect(-4.8, 0.2, 9.4, 0.08, '#c01818'),
        lamp(4.75, 0.35), tail(-4.8, 0.4),
    ]


def monster_body(v):
    purple, dark = '#8a2be2', '#3a0f66'
    return [
        shadow(-4.9, 4.9, -1.25),
        rect(-2.6, 0.2, 5.2, 0.45, '#3a3a3a', 0.1),  # axle frame
        line([[-3.1, 0.5], [-2.0, 1.1]], '#9a9a9a', 0.14), line([[3.1, 0.5], [2.0, 1.1]],
                                                                '#9a9a9a', 0.14),
        poly([[-4.7, 1.0], [-4.7, 2.4], [-1.3, 2.4], [-0.9, 3.9], [1.5, 3.9], [2.1, 2.4],
              [4.5, 2.4], [4.9, 1.6], [4.6, 1.0]], shade('#b060ff', purple, 3.9, 1.0), dark),
        poly([[-0.6, 2.45], [-0.45, 3.6], [1.3, 3.6], [1.75, 2.45]], glass(3.6, 2.45), INK, 2),
        poly([[-4.4, 1.3], [-3.4, 2.1], [-2.6, 1.4], [-1.8, 2.1], [-1.0, 1.3]], '#39ff7a'),
        rect(-4.6, 2.4, 3.2, 0.14, '#39ff7a'),
        lamp(4.6, 1.9), tail(-4.6, 1.7),
    ]


def wheel_art(radius, w):
    """A wheel picture of `radius` world units: tyre (with lugs on off-road tyres), rim, hub."""
    shapes = [circle([0, 0], radius, w['tyre'], '#0d0d0d', 3)]
    if w['lugs']:
        n = 12 if radius < 1.4 else 16
        for i in range(n):
            a = 2 * math.pi * i / n
            c = [round(radius * 0.93 * math.cos(a), 3), round(radius * 0.93 * math.sin(a), 3)]
            shapes.append(circle(c, radius * 0.1, '#0d0d0d'))
    rim = radius * 0.55
    shapes.append(circle([0, 0], rim, shade('#f0f0f0', w['rim'], rim, -rim), '#3a3a3a', 3))
    for i in range(5):
        a = 2 * math.pi * i / 5
        shapes.append(circle([round(rim * 0.6 * math.cos(a), 3), round(rim * 0.6 * math.sin(a), 3)],
                             rim * 0.14, '#4a4a4a'))
    shapes.append(circle([0, 0], rim * 0.28, w['rim'], '#3a3a3a', 2))
    doc, size = picture(shapes)
    doc['pivot'] = [0.5, 0.5]
    return doc, size


def driver_art(base, replace):
    """The driver's picture `base` with its colours replaced."""
    doc = json.load(open(os.path.join(CONTENT, 'art', 'world', base + '.json')))
    text = json.dumps(doc)
    for old, new in replace.items():
        text = text.replace(old, new)
    return json.loads(text)


def engine_sound(v):
    s = v['sound']
    if s is None:  # the Electric hums: a clean whine and its octave, no firing pulse, no smoke
        return {'about': 'Electric motor: a smooth rising whine with a faint octave; loops',
                'loop': True, 'length': 1.0, 'gain': 0.55,
                'layers': [{'wave': 'sine', 'freq': 180, 'gain': 0.5,
                            'vibrato': {'rate': 3, 'semitones': 0.15}},
                           {'wave': 'sine', 'freq': 360, 'gain': 0.25},
                           {'wave': 'triangle', 'freq': 540, 'gain': 0.08, 'lowpass': 1500}]}
    base, fire, rough = s['base'], s['fire'], s['rough']
    return {'about': v['key'] + ' engine: a ' + str(base) + ' Hz tone pulsed ' + str(fire) +
            ' times a second; loops, pitched 0.6 .. 1.4 with load',
            'loop': True, 'length': 1.0, 'gain': 0.7,
            'layers': [{'wave': 'sine', 'freq': base, 'gain': 0.6,
                        'tremolo': {'rate': fire, 'depth': 0.3}},
                       {'wave': s['wave'], 'freq': base * 2, 'gain': 0.35, 'lowpass': 700,
                        'tremolo': {'rate': fire, 'depth': 0.5}},
                       {'wave': 'square', 'freq': base, 'duty': 0.3, 'gain': 0.2, 'lowpass': 350},
                       {'wave': 'noise', 'gain': rough * 0.3, 'lowpass': 500,
                        'tremolo': {'rate': fire, 'depth': 0.6}}]}


# ---- the template ------------------------------------------------------------------------------


def wheel_y(r):
    return round(WHEEL_BOTTOM + r, 3)


def total_mass(v):
    return v['chassisMass'] + v['back']['mass'] + v['front']['mass'] + 0.5  # the driver's head


def torque(v):
    """The torque that pulls `pull` times the vehicle's weight at the tyre."""
    r = v['back']['r']
    return round(total_mass(v) * GRAVITY * r * v['pull'], 1)


def wheel_drag(v):
    """Spin drag of the driven wheel that balances the torque at `top` on the flat: Box2D damps
    the spin by 1 / (1 + h d) a step, so the motor's impulse T h equals I w h d / (1 + h d)."""
    b = v['back']
    inertia = 0.5 * b['mass'] * b['r'] ** 2
    w = v['top'] * v.get('dragFit', 1.0) / b['r']
    q = torque(v) / (inertia * w)
    return round(q / (1 - STEP * q), 3)


def wheel_child(name, tag, w, key, drag, component):
    comps = [{'type': 'RigidBody', 'mass': w['mass'], 'angularDrag': drag},
             {'type': 'CircleCollider', 'radius': w['r'], 'material': 'Tyre'}]
    if component:
        comps.append({'type': component})
    comps.append({'type': 'SpriteRenderer', 'picture': 'vehicles/' + key + '_' + name.lower(),
                  'size': [round(2 * w['r'] + 0.3, 3)] * 2, 'sortingLayer': 'Vehicle',
                  'orderInLayer': 1})
    return {'name': name, 'tag': tag, 'layer': 'Wheels', 'position': [w['x'], wheel_y(w['r'])],
            'components': comps}


def joint(w, t):
    return {'type': 'WheelJoint', 'connectedBody': {'ref': w['name'], 'component': 'RigidBody'},
            'anchor': [w['x'], wheel_y(w['r'])], 'useMotor': False,
            'motor': {'motorSpeed': 0, 'maxMotorTorque': t},
            'suspension': {'dampingRatio': w['damping'], 'frequency': w['freq'], 'angle': 90}}


def exhaust(v):
    x, y, direction = v['exhaust']
    shape = {'type': 'cone', 'angle': 18, 'radius': 0.05, 'rotation': direction}
    if os.path.exists(os.path.join(CONTENT, 'templates', 'effects', 'Exhaust.json')):
        # The world's exhaust, which follows the pedals, blowing this vehicle's way.
        return {'template': 'effects/Exhaust', 'position': [x, y, 0],
                'overrides': {'': {'ParticleEffect': {'shape': shape}}}}
    return {'name': 'Exhaust', 'position': [x, y, 0], 'components': [{
        'type': 'ParticleEffect', 'sortingLayer': 'Vehicle', 'orderInLayer': -1,
        'picture': 'world/smoke', 'rateOverTime': 14, 'startLifetime': [0.7, 1.2],
        'startSpeed': [0.8, 1.4], 'startSize': [0.3, 0.45], 'startColor': '#e8e8e8',
        'colorOverLife': {'times': [0, 0.15, 1], 'colors': ['#ffffff00', '#ffffffb0', '#ffffff00']},
        'sizeOverLife': [0.6, 2.4], 'gravity': [0, 0.6], 'drag': 0.8,
        'shape': shape, 'randomSeed': 5}]}


def stack_art():
    return picture([rect(-0.12, 0, 0.24, 1.45, '#3a3a3a', 0.05, INK),
                    rect(-0.18, 1.3, 0.36, 0.15, '#5a5a5a', 0.04)])


def smoke_stack(v):
    """The Trucktor's stack stands on its own small body, held by a fixed joint."""
    x, y, _ = v['exhaust']
    return {'name': 'Stack', 'layer': 'Body', 'position': [x, 1.25], 'components': [
        {'type': 'RigidBody', 'mass': 0.2, 'angularDrag': 0.5},
        {'type': 'FixedJoint', 'connectedBody': {'ref': '.', 'component': 'RigidBody'}},
        {'type': 'SpriteRenderer', 'picture': 'vehicles/trucktor_stack', 'size': stack_art()[1],
         'sortingLayer': 'Vehicle', 'orderInLayer': 0}],
        'children': [dict(exhaust(v), position=[0, y - 1.25, 0])]}


def ballast(v):
    """Where the chassis carries its weight: a small dense block inside the body's outline moves
    the centre of mass, and with it how far the vehicle leans before it tips over. It sits on a
    child of the body, whose parent has no rigid body, so a pusher does not count it as one more
    part of the vehicle entering it and shove the vehicle once more than the Jeep."""
    if 'ballastX' not in v:
        return []
    return [{'name': 'Ballast', 'layer': 'Body', 'components': [
        {'type': 'BoxCollider', 'material': 'Default', 'size': [0.6, 0.4],
         'offset': [v['ballastX'], v['ballastY']], 'density': v.get('ballastDensity', 20)}]}]


def rods(back, front):
    """The world's suspension rods, where their templates exist: each keeps to its wheel and turns
    towards a pivot on the body 2 units inwards from it."""
    if not os.path.exists(os.path.join(CONTENT, 'templates', 'vehicles', 'parts', 'BackRod.json')):
        return []
    by, fy = wheel_y(back['r']), wheel_y(front['r'])
    return [{'template': 'vehicles/parts/BackRodPivot', 'position': [round(back['x'] + 2, 3), round(by + 0.08, 3)]},
            {'template': 'vehicles/parts/FrontRodPivot', 'position': [round(front['x'] - 2, 3), round(fy + 0.08, 3)]},
            {'template': 'vehicles/parts/BackRod', 'position': [back['x'], by]},
            {'template': 'vehicles/parts/FrontRod', 'position': [front['x'], fy]}]


def template(v, body_size):
    key, low = v['key'], v['key'].lower()
    t = torque(v)
    back = dict(v['back'], name='BackWheel', freq=v['freq'], damping=v['damping'])
    front = dict(v['front'], name='FrontWheel', freq=v['freq'], damping=v['damping'])
    probe_y = round(max(wheel_y(back['r']), wheel_y(front['r'])) + 0.55, 3)
    height = probe_y - WHEEL_BOTTOM  # the probes' reading at rest
    children = [
        {'name': 'Body', 'tag': 'VehicleBody', 'layer': 'Body', 'components': [
            {'type': 'SpriteRenderer', 'picture': 'vehicles/' + low + '_body', 'size': body_size,
             'sortingLayer': 'Vehicle', 'orderInLayer': 0},
            {'type': 'AnimationPlayer', 'clip': 'VehicleBodyCharge', 'playOnAwake': False,
             'loop': True},
            {'type': 'PolygonCollider', 'material': 'Default', 'points': v['collider']}],
         **({'children': ballast(v)} if ballast(v) else {})},
        wheel_child('BackWheel', 'BackWheel', back, low, wheel_drag(v), 'BackWheel'),
        wheel_child('FrontWheel', 'FrontWheel', front, low, 0.05, 'FrontWheel'),
        {'name': 'RearProbe', 'position': [back['x'], probe_y],
         'components': [{'type': 'RayCaster', 'myLayerMask': 1}]},
        {'name': 'FrontProbe', 'position': [front['x'], probe_y],
         'components': [{'type': 'FrontWheelRaycaster'}]},
        {'template': 'vehicles/JeepDriver', 'position': v['driver'], 'overrides': {
            'Body': {'SpriteRenderer': {'picture': 'vehicles/' + low + '_driver_body'}},
            'Head': {'SpriteRenderer': {'picture': 'vehicles/' + low + '_driver_head'}}}},
    ]
    if v.get('canopy'):
        children.append({'name': 'Canopy', 'layer': 'Body', 'components': [
            {'type': 'SpriteRenderer', 'picture': 'vehicles/' + low + '_canopy',
             'size': picture(v['canopy'](v))[1], 'sortingLayer': 'Vehicle', 'orderInLayer': 2}]})
    if v.get('stack'):
        children.append(smoke_stack(v))
    elif v['exhaust']:
        children.append(exhaust(v))
    children += rods(back, front)
    return {
        'name': key, 'layer': 'Vehicle',
        'comment': 'Made by tools/vehiclegen/vehiclegen.py: change the numbers there. Root: chassis '
                   'body, wheel joints 0 = Backwheel (driven) and 1 = frontwheel, controller. Top '
                   'speed ' + str(v['top']) + ' on the flat from the back wheel\'s spin drag; the '
                   'motor pulls ' + str(v['pull']) + ' times its weight at the tyre.',
        'components': [
            {'type': 'RigidBody', 'mass': v['chassisMass'], 'linearDrag': 0.02,
             'angularDrag': v['angularDrag']},
            joint(back, t), joint(front, t),
            {'type': 'AudioSource', 'clip': 'engine_' + low, 'loop': True, 'playOnAwake': False,
             'pitch': v['pitch']},
            {'type': 'MotoPhysics',
             'Backwheel': {'ref': '.', 'component': 'WheelJoint', 'index': 0},
             'frontwheel': {'ref': '.', 'component': 'WheelJoint', 'index': 1},
             'MotorcycleTopSpeed': math.ceil(v['top']), 'RotationFactor': v['rotation'],
             'BackWheelRaycast': round(height + v.get('airGap', 2.4), 2),
             'FrontWheelRaycast': round(height + 5.4, 2)}],
        'children': children}


def write(rel, doc):
    path = os.path.join(CONTENT, rel)
    with open(path, 'w') as f:
        json.dump(doc, f, indent=1)
        f.write('\n')


KEYS = ['Jeep', 'Trucktor', 'Army', 'Buggy', 'RedCar', 'SuperJeep', 'Electric', 'SuperCharger',
        'MonsterTruck', 'Train']


def ground(name, x0, x1, y=0.0):
    pts = [[x0, y], [x1, y]]
    return {'name': name, 'tag': 'Ground', 'layer': 'Default', 'components': [
        {'type': 'EdgeCollider', 'material': 'Ground', 'points': pts},
        {'type': 'TerrainRenderer', 'points': pts, 'bottom': y - 6}]}


def camera(x, y, size):
    return {'name': 'Main Camera', 'tag': 'MainCamera', 'position': [x, y, -10],
            'components': [{'type': 'Camera', 'orthographicSize': size}]}


def flat_track():
    """Flat ground long enough for the fastest vehicle at full upgrades to hold its gas for a
    minute; the level manager spawns the stored vehicle."""
    return {'objects': [camera(0, 6, 17), ground('Ground', -200, 9000),
                        {'template': 'level/LevelManager', 'position': [0, 1.6, 0]}]}


def lineup():
    """All ten vehicles side by side in garage order, two rows of five, for a screenshot."""
    rows = [(KEYS[:5], 14.0), (KEYS[5:], -8.0)]
    objects = [camera(0, 3, 24)]
    for keys, y in rows:
        objects.append(ground('Ground' + str(int(y)), -50, 50, y))
        x = -36.0
        for key in keys:
            half = 9.6 if key == 'Train' else 5.0
            x += half
            objects.append({'template': 'vehicles/' + key, 'position': [x, y + 1.6, 0]})
            x += half + 2.8
    return {'objects': objects}


def apply_args(vs, argv):
    by_key = {v['key']: v for v in vs}
    for a in argv:
        name, value = a.split('=', 1)
        key, *path = name.split('.')
        target = by_key[key]
        for p in path[:-1]:
            target = target[p]
        target[path[-1]] = float(value)


def main(argv):
    vs = vehicles()
    apply_args(vs, argv)
    for v in vs:
        low = v['key'].lower()
        body, size = picture(v['body'](v))
        write('art/vehicles/' + low + '_body.json', body)
        if v.get('canopy'):
            write('art/vehicles/' + low + '_canopy.json', picture(v['canopy'](v))[0])
        for name, w in (('backwheel', v['back']), ('frontwheel', v['front'])):
            write('art/vehicles/' + low + '_' + name + '.json', wheel_art(w['r'], v['wheel'])[0])
        write('art/vehicles/' + low + '_driver_body.json',
              driver_art('driver_body', {'#2f6fd6': v['shirt']}))
        write('art/vehicles/' + low + '_driver_head.json',
              driver_art('driver_head', {'#e23b3b': v['helmet']}))
        write('audio/engine_' + low + '.json', engine_sound(v))
        write('templates/vehicles/' + v['key'] + '.json', template(v, size))
    write('art/vehicles/trucktor_stack.json', stack_art()[0])
    write('scenes/FlatTrack.json', flat_track())
    write('scenes/VehicleLineup.json', lineup())


if __name__ == '__main__':
    main(sys.argv[1:])
