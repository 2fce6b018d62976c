"""The looks of the machine worlds: the Iron Works at dusk (world 3: a foundry town under a
smoky orange sky, chimneys and gas holders on the skyline, pines on slag-grey hills) and Frost
Night (world 4: snow under a moon and stars, an aurora over blue peaks, lamp-lit pines). Each
has its palette (the ground's colours, as the other worlds' themes), its background (the same
kind of repeating parallax layers as cg/backdrop.py, with the world's own skyline) and its
trackside furniture."""
import math
import random

from .. import backdrop as bd
from .. import themes
from ..common import alpha, circle, comp, gradient, inked, line, mix, obj, poly, rect, rrect, shade
from ..props import O_BEHIND

FOUNDRY = themes.FOUNDRY
FROST = themes.FROST


# ---------------------------------------------------------------- backgrounds

def backdrop(theme, seed, camera_y):
    """The background: the kit's sky, sun and layers, with the world's own skyline between the
    mountains and the hills (and, at night, stars and an aurora behind everything)."""
    layers = bd.backdrop(theme, seed, camera_y)
    rng = random.Random(seed * 7 + 3)
    extra = []
    if theme.get("star"):
        extra.append(stars(theme, rng, camera_y))
        extra.append(aurora(theme, rng, camera_y))
    if theme.get("works"):
        extra.append(works(theme, rng, camera_y))
    # The extra layers go after the mountains (index: sky, sun, far clouds, mountains, ...).
    at = next(i for i, o in enumerate(layers) if o["name"] == "Mountains") + 1
    night_first = [o for o in extra if o["name"] in ("Stars", "Aurora")]
    rest = [o for o in extra if o not in night_first]
    return layers[:3] + night_first + layers[3:at] + rest + layers[at:]


def stars(theme, rng, camera_y):
    shapes = []
    for _ in range(70):
        x = rng.uniform(-bd.HALF, bd.HALF)
        y = rng.uniform(1.0, 9.0)
        r = rng.choice([0.03, 0.04, 0.05, 0.07])
        shapes.append(circle(r, alpha(theme["star"], rng.uniform(0.5, 1.0)), bd.O_SKY + 2, offset=(x, y), segments=6))
    for _ in range(5):
        x, y = rng.uniform(-bd.HALF + 1, bd.HALF - 1), rng.uniform(4, 8.5)
        shapes += [circle(0.16, alpha(theme["star"], 0.18), bd.O_SKY + 2, offset=(x, y)),
                   circle(0.08, theme["star"], bd.O_SKY + 3, offset=(x, y), segments=8)]
    return bd.parallax_layer("Stars", shapes, (0.99, 0.98), camera_y * 0.98, camera_y)


def aurora(theme, rng, camera_y):
    """Curtains of light: bands that wave across the tile and meet at its ends."""
    shapes = []
    for k, (base, height, a) in enumerate(((3.4, 2.2, 0.26), (4.2, 1.6, 0.18), (2.8, 1.2, 0.14))):
        phase = rng.uniform(0, 6)
        n = 48
        top, bottom = [], []
        for i in range(n + 1):
            x = -bd.HALF + bd.TILE * i / n
            t = (x + bd.HALF) / bd.TILE * 2 * math.pi
            y = base + 0.9 * math.sin(2 * t + phase) + 0.4 * math.sin(5 * t + phase * 1.7)
            top.append((x, y + height * (0.6 + 0.4 * math.sin(3 * t + phase))))
            bottom.append((x, y))
        col = theme["aurora"] if k != 1 else mix(theme["aurora"], "#8a7cff", 0.5)
        shapes.append(poly(bottom + list(reversed(top)), alpha(col, a), bd.O_SKY + 4 + k))
    return bd.parallax_layer("Aurora", shapes, (0.98, 0.96), camera_y * 0.96, camera_y)


def works(theme, rng, camera_y, s=0.55):
    """The foundry town on the skyline: sheds with saw-tooth roofs, chimneys with smoke, gas
    holders and a water tower, with lit windows; one tile whose ends meet. `s` scales it."""
    col = theme["works"]
    lit = theme["works_light"]
    o = bd.O_MOUNTAIN + 20
    shapes = []
    x = -bd.HALF + 0.5
    while x < bd.HALF - 3.5 * s:
        kind = rng.choice(["shed", "shed", "chimney", "holder", "tower", "shed"])
        if kind == "shed":
            w, h = rng.uniform(3.0, 5.0) * s, rng.uniform(1.4, 2.4) * s
            shapes.append(rect((w, h + 40), col, o, offset=(x + w / 2, h - (h + 40) / 2)))
            teeth = max(2, int(w / (1.1 * s)))
            tw = w / teeth
            for i in range(teeth):
                tx = x + i * tw
                shapes.append(poly([(tx, h), (tx + tw, h), (tx + tw, h + 0.7 * s)], col, o))
                shapes.append(poly([(tx + tw * 0.55, h + 0.05 * s), (tx + tw * 0.95, h + 0.05 * s),
                                    (tx + tw * 0.95, h + 0.55 * s)], alpha(lit, 0.55), o + 1))
            for i in range(int(w / (0.7 * s))):
                if rng.random() < 0.55:
                    shapes.append(rect((0.22 * s, 0.3 * s), alpha(lit, rng.uniform(0.5, 0.9)), o + 1,
                                       offset=(x + (0.4 + i * 0.7) * s, h * 0.55)))
            x += w + rng.uniform(0.3, 1.2) * s
        elif kind == "chimney":
            h = rng.uniform(4.5, 6.5) * s
            shapes += [rect((0.55 * s, h + 40), col, o, offset=(x + 0.3 * s, h - (h + 40) / 2)),
                       rect((0.7 * s, 0.25 * s), shade(col, 1.25), o + 1, offset=(x + 0.3 * s, h - 0.4 * s)),
                       rect((0.7 * s, 0.2 * s), alpha(lit, 0.5), o + 1, offset=(x + 0.3 * s, h - 1.2 * s))]
            for k in range(5):
                r = (0.35 + k * 0.2) * s
                shapes.append(circle(r, alpha(theme["smoke"], 0.55 - k * 0.08), o - 1,
                                     offset=(x + (0.3 + k * 0.55) * s, h + (0.4 + k * 0.55) * s)))
            x += rng.uniform(1.2, 2.2) * s
        elif kind == "holder":
            r = rng.uniform(1.2, 1.7) * s
            shapes.append(rect((r * 2, 40), col, o, offset=(x + r, -20 + r * 0.9)))
            shapes.append(circle(r, col, o, offset=(x + r, r * 0.9)))
            for k in range(3):
                shapes.append(line([(x + 0.1 * s, r * 0.3 * k), (x + 2 * r - 0.1 * s, r * 0.3 * k)], 0.05 * s,
                                   shade(col, 1.25), o + 1))
            x += 2 * r + rng.uniform(0.5, 1.4) * s
        else:
            h = rng.uniform(3.0, 3.8) * s
            shapes += [rect((0.12 * s, h), col, o, offset=(x + 0.3 * s, h / 2), angle=4),
                       rect((0.12 * s, h), col, o, offset=(x + 1.5 * s, h / 2), angle=-4),
                       rrect((1.8 * s, 1.1 * s), 0.2 * s, col, o, offset=(x + 0.9 * s, h + 0.4 * s)),
                       poly([(x - 0.1 * s, h + 0.95 * s), (x + 1.9 * s, h + 0.95 * s), (x + 0.9 * s, h + 1.6 * s)], col, o),
                       rect((0.3 * s, 0.3 * s), alpha(lit, 0.8), o + 1, offset=(x + 0.9 * s, h + 0.4 * s))]
            x += rng.uniform(2.4, 3.2) * s
    return bd.parallax_layer("Works", shapes, (0.86, 0.88), camera_y * 0.88 - 0.6, camera_y)


def restyle(doc, theme, seed, camera_y):
    """Puts the world's background into an assembled level."""
    for child in doc["children"]:
        if child["name"] == "Background":
            child["children"] = backdrop(theme, seed, camera_y)
    return doc


# ---------------------------------------------------------------- trackside furniture

def foundry_decor(track, x0, x1, seed, avoid=()):
    """Behind the road of the Iron Works: lamp posts, stacked barrels, pipe runs and girder
    fences, spaced at random but never where a set piece stands (`avoid`: (x0, x1) spans)."""
    return _scatter(track, x0, x1, seed, avoid, ["lamp", "barrels", "pipe", "lamp", "fence", "barrels"],
                    lambda kind: _FOUNDRY[kind], footing=2.5, spacing=(9, 18))


def _scatter(track, x0, x1, seed, avoid, kinds, maker, footing, spacing):
    """Furniture of random `kinds` from x0 to x1, `spacing` metres apart, each on ground level
    enough over its `footing`, and none where a set piece stands."""
    rng = random.Random(seed)
    out = []
    x = x0 + rng.uniform(4, 10)
    while x < x1:
        if any(a - 2 <= x <= b + 2 for a, b in avoid):
            x += 3
            continue
        y = track.surface_y(x)
        if y is not None and track.surface_y(x + footing) is not None and abs(track.surface_y(x + footing) - y) < 0.6:
            kind = rng.choice(kinds)
            out.append(maker(kind)(x, y, rng))
        x += rng.uniform(*spacing)
    return out


def _lamp(x, y, rng, light="#ffcf7a"):
    o = O_BEHIND - 4
    return obj("Lamp", [rect((0.12, 3.2), "#2c2830", o, offset=(0, 1.6)),
                        rect((0.7, 0.1), "#2c2830", o, offset=(0.3, 3.15)),
                        poly([(0.45, 3.1), (0.85, 3.1), (0.75, 2.9), (0.55, 2.9)], "#2c2830", o),
                        circle(0.55, alpha(light, 0.18), o - 1, offset=(0.65, 2.85)),
                        circle(0.12, light, o + 1, offset=(0.65, 2.88))], position=[x, y - 0.1])


def _barrels(x, y, rng):
    o = O_BEHIND - 4
    shapes = []
    for i, (bx, by) in enumerate([(0, 0), (0.62, 0), (0.31, 0.82)][: rng.choice([2, 3])]):
        c = rng.choice(["#a23a2a", "#3a6a8a", "#6a6a3a"])
        shapes += [inked(rrect((0.56, 0.8), 0.08, c, o, offset=(bx, by + 0.4)), 0.02),
                   rect((0.56, 0.06), shade(c, 0.7), o + 1, offset=(bx, by + 0.2)),
                   rect((0.56, 0.06), shade(c, 0.7), o + 1, offset=(bx, by + 0.6))]
    return obj("Barrels", shapes, position=[x, y - 0.05])


def _pipe(x, y, rng):
    o = O_BEHIND - 6
    w = rng.uniform(3.0, 5.0)
    h = rng.uniform(1.0, 1.6)
    c = "#6a5548"
    return obj("Pipe", [rect((w, 0.32), c, o, offset=(w / 2, h)), rect((w, 0.08), shade(c, 1.3), o + 1, offset=(w / 2, h + 0.1)),
                        rect((0.18, h), "#3a3238", o, offset=(0.3, h / 2)), rect((0.18, h), "#3a3238", o, offset=(w - 0.3, h / 2)),
                        rrect((0.42, 0.44), 0.06, shade(c, 0.8), o + 1, offset=(w * 0.5, h))],
               position=[x, y - 0.05])


def _fence(x, y, rng):
    o = O_BEHIND - 5
    w = rng.uniform(3.0, 4.5)
    shapes = [rect((w, 0.08), "#4a4550", o, offset=(w / 2, 1.1)), rect((w, 0.08), "#4a4550", o, offset=(w / 2, 0.15))]
    n = int(w / 0.55)
    for i in range(n + 1):
        shapes.append(rect((0.08, 1.15), "#4a4550", o, offset=(i * w / n, 0.62)))
        if i < n:
            shapes.append(line([(i * w / n, 0.15), ((i + 1) * w / n, 1.1)], 0.03, "#5e5966", o))
    return obj("GirderFence", shapes, position=[x, y - 0.05])


_FOUNDRY = {"lamp": _lamp, "barrels": _barrels, "pipe": _pipe, "fence": _fence}


def frost_decor(track, x0, x1, seed, avoid=()):
    """Beside the snowy road: lit lamp posts, snow-laden pines, snowmen and ice crystals."""
    return _scatter(track, x0, x1, seed, avoid, ["lamp", "pine", "snowman", "pine", "crystal", "lamp"],
                    lambda kind: _FROST[kind], footing=2, spacing=(8, 16))


def _snow_pine(x, y, rng):
    o = O_BEHIND - 6
    h = rng.uniform(2.4, 3.6)
    shapes = [rect((0.2, h * 0.25), "#3a2c2a", o, offset=(0, h * 0.1))]
    for k in range(3):
        b = h * (0.18 + k * 0.24)
        ww = h * 0.42 * (1 - k * 0.24)
        shapes.append(poly([(-ww, b), (ww, b), (0, b + h * 0.42)], shade("#1f3a4a", 1 + k * 0.08), o))
        shapes.append(poly([(-ww * 0.55, b + h * 0.17), (ww * 0.5, b + h * 0.19), (0, b + h * 0.42)], "#e6eef8", o + 1))
    return obj("SnowPine", shapes, position=[x, y - 0.1])


def _snowman(x, y, rng):
    o = O_BEHIND - 4
    return obj("Snowman", [inked(circle(0.42, "#f4f8fc", o, offset=(0, 0.38)), 0.02),
                           inked(circle(0.3, "#f4f8fc", o, offset=(0, 0.98)), 0.02),
                           poly([(0.02, 1.0), (0.35, 0.95), (0.02, 0.92)], "#ff8a2a", o + 1),
                           circle(0.035, "#1c1d22", o + 1, offset=(-0.08, 1.08)),
                           circle(0.035, "#1c1d22", o + 1, offset=(0.1, 1.08)),
                           rect((0.44, 0.06), "#1c1d22", o + 1, offset=(0, 1.24)),
                           rect((0.3, 0.3), "#1c1d22", o + 1, offset=(0, 1.42)),
                           rect((0.5, 0.1), "#c23a3a", o + 1, offset=(0, 0.74))], position=[x, y - 0.05])


def _crystal(x, y, rng):
    o = O_BEHIND - 4
    shapes = []
    for k, (dx, h, a) in enumerate([(0, 1.1, 0), (0.3, 0.7, -18), (-0.28, 0.6, 20)]):
        shapes.append(inked(poly([(-0.14, 0), (0.14, 0), (0.08, h), (0, h + 0.25), (-0.08, h)], alpha("#9fe6ff", 0.85), o + k),
                            0.015, "#3a6a8a"))
        shapes[-1]["points"] = [[p[0] * math.cos(math.radians(a)) - p[1] * math.sin(math.radians(a)) + dx,
                                 p[0] * math.sin(math.radians(a)) + p[1] * math.cos(math.radians(a))]
                                for p in shapes[-1]["points"]]
    return obj("Crystal", shapes, position=[x, y - 0.05])


_FROST = {"lamp": lambda x, y, rng: _lamp(x, y, rng, FROST["lamp"]), "pine": _snow_pine, "snowman": _snowman,
          "crystal": _crystal}


def sign(x, y, text, color, snow=False):
    """A warning board on a post, as wide as its text; in the snow it carries a cap of snow."""
    from ..common import inked, rrect
    o = O_BEHIND
    w = max(1.5, 0.45 + 0.27 * len(text))
    shapes = [rect((0.14, 1.35), "#3a3438", o, offset=(0, 0.65)),
              inked(rrect((w, 0.8), 0.12, color, o + 1, offset=(0, 1.5)), 0.03)]
    if snow:
        shapes.append(rrect((w + 0.06, 0.16), 0.08, "#f4f8fc", o + 2, offset=(0, 1.92)))
    label = comp("TextRenderer", text=text, fontSize=0.42, color="#1c1d22", bold=True, sortingOrder=o + 3,
                 offset=[0, 1.5])
    return obj("Sign", shapes + [label], position=[x, y])


# ---------------------------------------------------------------- set dressing behind set pieces

def hall(x0, x1, y, rng, roof=7.5, floor=0.0):
    """A stretch of foundry hall behind the road: a brick wall with tall lit windows, steel
    columns and a roof truss, drawn far behind the rider (and behind the ground, which hides its
    foot); `y` is the road's height, `floor` how far below it the wall goes down."""
    o = O_BEHIND - 30
    w = x1 - x0
    roof += floor
    brick = "#4a3a3e"
    shapes = [rect((w, roof), brick, o, offset=(w / 2, roof / 2 - 0.3 - floor)),
              rect((w, 0.25), shade(brick, 0.8), o + 1, offset=(w / 2, roof - 0.3))]
    n = max(1, int(w / 4.0))
    for i in range(n):
        cx = (i + 0.5) * w / n
        wy = roof * 0.6 - floor
        shapes += [rect((1.6, 3.2), "#241c26", o + 1, offset=(cx, wy)),
                   rect((1.4, 3.0), alpha("#ffb65a", rng.uniform(0.25, 0.55)), o + 2, offset=(cx, wy)),
                   rect((0.08, 3.0), "#241c26", o + 3, offset=(cx, wy)),
                   rect((1.4, 0.08), "#241c26", o + 3, offset=(cx, wy + 0.5))]
    top = roof - floor
    for i in range(n + 1):
        cx = i * w / n
        shapes.append(rect((0.35, roof + 0.4), "#2c2830", o + 4, offset=(cx, top - roof / 2 - 0.1)))
    for i in range(n):
        a, b = i * w / n, (i + 1) * w / n
        shapes += [line([(a, top - 0.2), ((a + b) / 2, top + 0.9), (b, top - 0.2)], 0.12, "#2c2830", o + 4),
                   line([(a, top - 0.2), (b, top - 0.2)], 0.12, "#2c2830", o + 4)]
    return obj("Hall", shapes, position=[x0, y])


def silos(x, y, rng):
    o = O_BEHIND - 28
    shapes = []
    for k in range(rng.choice([2, 3])):
        h = rng.uniform(4.0, 6.0)
        cx = k * 2.3
        shapes += [rect((2.0, h), "#3e3040", o, offset=(cx, h / 2 - 0.3)),
                   circle(1.0, "#3e3040", o, offset=(cx, h - 0.3)),
                   rect((2.0, 0.12), shade("#3e3040", 1.2), o + 1, offset=(cx, h * 0.35)),
                   rect((2.0, 0.12), shade("#3e3040", 1.2), o + 1, offset=(cx, h * 0.7))]
    return obj("Silos", shapes, position=[x, y])


def cabin(x, y, rng):
    """A log cabin in the snow with a lit window and smoke from its chimney."""
    o = O_BEHIND - 28
    wood = "#3a2c32"
    shapes = [rect((4.2, 2.4), wood, o, offset=(0, 1.0)),
              poly([(-2.5, 2.2), (2.5, 2.2), (0, 3.8)], "#2a2230", o + 1),
              poly([(-2.5, 2.2), (2.5, 2.2), (2.2, 2.5), (0, 3.95), (-2.2, 2.5)], "#e6eef8", o + 2),
              rect((0.5, 1.0), "#2a2230", o + 1, offset=(1.3, 3.3)),
              rect((0.9, 0.8), alpha("#ffd98a", 0.85), o + 2, offset=(-0.9, 1.2)),
              rect((0.9, 0.06), wood, o + 3, offset=(-0.9, 1.2)),
              rect((0.06, 0.8), wood, o + 3, offset=(-0.9, 1.2)),
              rect((0.8, 1.5), "#2a2230", o + 2, offset=(0.8, 0.55))]
    for k in range(4):
        shapes.append(circle(0.25 + k * 0.12, alpha("#9aa8c0", 0.5 - k * 0.1), o, offset=(1.3 + k * 0.35, 4.0 + k * 0.5)))
    for i in range(5):
        shapes.append(rect((4.2, 0.04), shade(wood, 0.8), o + 1, offset=(0, 0.1 + i * 0.45)))
    return obj("Cabin", shapes, position=[x, y])


def icefall(x, y, rng):
    """A frozen waterfall down a rock face."""
    o = O_BEHIND - 28
    h = rng.uniform(4.5, 6.0)
    rock = [(-2.6, 0), (-2.3, h * 0.6), (-1.8, h), (-0.6, h + 0.5), (0.9, h + 0.3), (2.1, h * 0.8), (2.7, 0)]
    shapes = [poly(rock, "#2c3c60", o), poly([(-1.8, h), (-0.6, h + 0.5), (0.9, h + 0.3), (0.7, h), (-1.2, h - 0.1)],
                                             "#dfe8f6", o + 1),
              poly([(-0.8, h + 0.1), (0.6, h + 0.1), (0.9, 0), (-1.1, 0)], alpha("#9fd4f0", 0.6), o + 1)]
    for i in range(4):
        xx = -0.7 + i * 0.45
        shapes.append(line([(xx, h - 0.1), (xx + 0.12, 0.2)], 0.05, alpha("#ffffff", 0.8), o + 2))
    return obj("Icefall", shapes, position=[x, y])


def flat_spot(track, a, b, rng, half=3.0):
    """An x in [a, b] with ground under it for `half` to each side, nearly level; or None."""
    xs = [a + (b - a) * k / 12.0 for k in range(13)]
    rng.shuffle(xs)
    for x in xs:
        ys = [track.surface_y(x + d) for d in (-half, -half / 2, 0, half / 2, half)]
        if all(v is not None for v in ys) and max(ys) - min(ys) < 0.5:
            return x, min(ys)
    return None


def dress(track, spans, snow, seed):
    """Set dressing behind the set pieces: halls and silos in the works, cabins and frozen falls in
    the snow, one behind each piece long enough to hold it."""
    rng = random.Random(seed)
    out = []
    for a, b in spans:
        if b - a < 10:
            continue
        y = track.surface_y(a + 2)
        if y is None:
            continue
        if not snow and rng.random() < 0.6:
            ys = [track.surface_y(a + k) for k in range(int(b - a) + 1)]
            ys = [v for v in ys if v is not None]
            low = min(ys) if ys else y
            out.append(hall(a + 1, b - 1, y, rng, roof=6.5, floor=y - low + 2.0))
            continue
        make = rng.choice([cabin, icefall, None]) if snow else silos
        spot = flat_spot(track, a + 3, b - 3, rng) if make else None
        if spot:
            out.append(make(spot[0], spot[1] - 0.3, rng))
    return out
