"""Writes the pictures of the moving and loose track pieces (pieces.py) into content/art/world/:
a bridge plank, a seesaw board and its post, a crate, a log's end, a boulder, loose stones and a
stalactite. Pixel y runs down; each is drawn about its middle (pivot 0.5, 0.5) unless it hangs.

    python3 tools/levelgen/piecesart.py
"""
import math
import random

from worldart import pts, vgrad, write

OUTLINE = {"color": "#2a1d12", "width": 3}


def plank():
    """A wooden plank, 256 x 40: two boards' grain and the nail heads at its ends."""
    shapes = [{"type": "rect", "rect": [0, 0, 256, 40], "radius": 6, "fill": vgrad(0, 40, "#b98a55", "#7a5230"),
               "outline": OUTLINE},
              {"type": "polyline", "points": [[12, 14], [120, 13], [244, 15]], "width": 2, "color": "#8a6038"},
              {"type": "polyline", "points": [[16, 27], [140, 28], [240, 26]], "width": 2, "color": "#6d4827"}]
    for x in (14, 242):
        shapes.append({"type": "circle", "center": [x, 20], "radius": 4, "fill": "#3b3b40"})
    return {"size": [256, 40], "pixelsPerUnit": 100, "pivot": [0.5, 0.5], "shapes": shapes}


def board():
    """The seesaw's board, 1024 x 48, with a painted band in its middle."""
    shapes = [{"type": "rect", "rect": [0, 0, 1024, 48], "radius": 8, "fill": vgrad(0, 48, "#c9955a", "#7d5330"),
               "outline": OUTLINE},
              {"type": "rect", "rect": [472, 4, 80, 40], "fill": "#d84b3a"}]
    for x in range(40, 1000, 120):
        shapes.append({"type": "polyline", "points": [[x, 10], [x + 60, 12]], "width": 2, "color": "#8a6038"})
    return {"size": [1024, 48], "pixelsPerUnit": 100, "pivot": [0.5, 0.5], "shapes": shapes}


def post():
    """A post under a pivot or a bridge's end, 64 x 256, its top the pivot (pivot 0.5, 1)."""
    shapes = [{"type": "polygon", "points": [[20, 10], [44, 10], [60, 256], [4, 256]],
               "fill": vgrad(0, 256, "#5d6670", "#2f353b"), "outline": {"color": "#15191d", "width": 3}},
              {"type": "circle", "center": [32, 14], "radius": 12, "fill": "#c0c6cc",
               "outline": {"color": "#15191d", "width": 3}}]
    return {"size": [64, 256], "pixelsPerUnit": 100, "pivot": [0.5, 1.0], "shapes": shapes}


def crate():
    """A wooden crate, 128 x 128: frame, boards and a cross brace."""
    shapes = [{"type": "rect", "rect": [0, 0, 128, 128], "radius": 4, "fill": "#a8743f", "outline": OUTLINE}]
    for y in (32, 64, 96):
        shapes.append({"type": "polyline", "points": [[8, y], [120, y]], "width": 2, "color": "#7a5028"})
    shapes.append({"type": "polygon", "points": [[10, 22], [22, 10], [118, 106], [106, 118]], "fill": "#c48b4e",
                   "outline": {"color": "#5a3a1c", "width": 2}})
    shapes.append({"type": "rect", "rect": [0, 0, 128, 128], "radius": 4,
                   "outline": {"color": "#5a3a1c", "width": 10}})
    return {"size": [128, 128], "pixelsPerUnit": 100, "pivot": [0.5, 0.5], "shapes": shapes}


def log_end():
    """A log seen end on, 128 x 128: bark ring and year rings (it turns as it rolls)."""
    shapes = [{"type": "circle", "center": [64, 64], "radius": 62, "fill": "#5b3a22", "outline": OUTLINE},
              {"type": "circle", "center": [64, 64], "radius": 52, "fill": "#d9b07a"}]
    for r in (40, 28, 16):
        shapes.append({"type": "circle", "center": [66, 62], "radius": r,
                       "outline": {"color": "#a97e4c", "width": 3}})
    shapes.append({"type": "polyline", "points": [[66, 62], [104, 40]], "width": 3, "color": "#7a5530"})
    return {"size": [128, 128], "pixelsPerUnit": 100, "pivot": [0.5, 0.5], "shapes": shapes}


def boulder():
    """A round boulder, 256 x 256, with cracks and a lit side that show it turning."""
    shapes = [{"type": "circle", "center": [128, 128], "radius": 126, "fill": vgrad(0, 256, "#8c8497", "#4a4455"),
               "outline": {"color": "#1f1b26", "width": 4}},
              {"type": "ellipse", "center": [96, 84], "radii": [52, 38], "fill": "#a39bb0"},
              {"type": "polyline", "points": [[60, 170], [110, 140], [130, 190], [180, 160]], "width": 4,
               "color": "#2e2937"},
              {"type": "polyline", "points": [[160, 60], [190, 100], [220, 96]], "width": 4, "color": "#2e2937"}]
    return {"size": [256, 256], "pixelsPerUnit": 100, "pivot": [0.5, 0.5], "shapes": shapes}


STONE_OUTLINES = 4


def stone_outline(k):
    """The k-th loose stone's outline: 7 points around the middle of a 1 x 1 box, y up."""
    rnd = random.Random(50 + k)
    out = []
    for i in range(7):
        a = 2 * math.pi * (i + rnd.uniform(-0.25, 0.25)) / 7
        r = rnd.uniform(0.38, 0.5)
        out.append((r * math.cos(a), r * 0.8 * math.sin(a)))
    return out


def stone(k):
    """A loose stone, 128 x 128, of outline k: pieces.py gives its collider the same points."""
    poly = [(64 + 128 * x, 64 - 128 * y) for x, y in stone_outline(k)]
    shapes = [{"type": "polygon", "points": pts(poly), "fill": vgrad(10, 118, "#b0a8ba", "#5a5464"),
               "outline": {"color": "#2a2530", "width": 3}},
              {"type": "polygon", "points": pts([(44, 40), (74, 34), (66, 56), (44, 58)]), "fill": "#c9c2d2"}]
    return {"size": [128, 128], "pixelsPerUnit": 100, "pivot": [0.5, 0.5], "shapes": shapes}


def stalactite():
    """One stalactite, 128 x 384, hanging from its top (pivot 0.5, 1): wide root, sharp tip."""
    body = [(0, 0), (128, 0), (96, 90), (80, 220), (66, 384), (52, 230), (30, 110)]
    shapes = [{"type": "polygon", "points": pts(body), "fill": vgrad(0, 384, "#6f6482", "#3a3346"),
               "outline": {"color": "#1c1824", "width": 3}},
              {"type": "polygon", "points": pts([(40, 0), (64, 0), (62, 150), (50, 120)]), "fill": "#8a7f9c"}]
    return {"size": [128, 384], "pixelsPerUnit": 100, "pivot": [0.5, 1.0], "shapes": shapes}


def main():
    for name, doc in (("plank", plank()), ("seesaw_board", board()), ("post", post()), ("crate", crate()),
                      ("log_end", log_end()), ("boulder", boulder()), ("stalactite", stalactite())):
        print(write(name, doc))
    for k in range(STONE_OUTLINES):
        print(write("stone%d" % k, stone(k)))


if __name__ == '__main__':
    main()
