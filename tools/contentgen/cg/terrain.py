"""Ground: a track profile built from segments, turned into EdgeCollider chains on the ground
layer and filled, chunk by chunk, with a grass strip over a dirt body."""
import math
import random

from .common import (LAYER_GROUND, circle, comp, inked, line, obj, poly, polyline_offset, rrect, shade, v_sub)

O_GROUND = -20
STEP = 0.5  # metres between surface points on curves


class Track:
    """Builds the ground surface left to right. Each section between gaps is one chain."""

    def __init__(self, x=0.0, y=0.0):
        self.sections = [[(x, y)]]
        self.marks = {}

    @property
    def end(self):
        return self.sections[-1][-1]

    def mark(self, name):
        self.marks[name] = self.end
        return self

    def _curve(self, length, rise, shape, step=STEP):
        x0, y0 = self.end
        n = max(1, int(math.ceil(length / step)))
        for i in range(1, n + 1):
            t = i / n
            self.sections[-1].append((x0 + length * t, y0 + rise * shape(t)))
        return self

    def flat(self, length):
        x0, y0 = self.end
        self.sections[-1].append((x0 + length, y0))
        return self

    def line_to(self, length, rise):
        x0, y0 = self.end
        self.sections[-1].append((x0 + length, y0 + rise))
        return self

    def slope(self, length, rise):
        """A smooth slope (eased at both ends) that rises (or falls) by `rise`."""
        return self._curve(length, rise, lambda t: (1 - math.cos(math.pi * t)) / 2)

    def hill(self, length, height):
        """Up and down again over `length`."""
        return self._curve(length, height, lambda t: math.sin(math.pi * t) ** 2)

    def bumps(self, length, count, height):
        return self._curve(length, 0, lambda t: 0, step=STEP)._rebump(length, count, height)

    def _rebump(self, length, count, height):
        pts = self.sections[-1]
        x1 = pts[-1][0]
        x0 = x1 - length
        base = pts[-1][1]
        for i, (x, y) in enumerate(pts):
            if x0 < x <= x1:
                t = (x - x0) / length
                pts[i] = (x, base + height * math.sin(math.pi * t * count) ** 2)
        return self

    def kicker(self, length, height):
        """A jump ramp: a concave curve up to a lip that throws the bike up and forward."""
        self._curve(length, height, lambda t: t * t * (0.35 + 0.65 * t), step=STEP * 0.6)
        return self

    def table(self, up, top, down, height):
        """A table-top: ramp up, flat top, smooth landing down."""
        self.kicker(up, height)
        self.flat(top)
        return self.slope(down, -height)

    def gap(self, width, drop=0.0):
        """Ends this section; the next one starts `width` further on, `drop` lower."""
        x, y = self.end
        self.sections.append([(x + width, y - drop)])
        return self

    def surface_y(self, x):
        for pts in self.sections:
            if pts[0][0] <= x <= pts[-1][0]:
                for a, b in zip(pts, pts[1:]):
                    if a[0] <= x <= b[0]:
                        t = (x - a[0]) / (b[0] - a[0]) if b[0] > a[0] else 0
                        return a[1] + (b[1] - a[1]) * t
        return None

    def min_y(self):
        return min(p[1] for pts in self.sections for p in pts)


def _jagged(points, depth, seed):
    """A hanging grass edge: small teeth under the strip."""
    rng = random.Random(seed)
    out = []
    for a, b in zip(points, points[1:]):
        out.append(a)
        mid = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2 - depth * (0.4 + 0.6 * rng.random()))
        out.append(mid)
    out.append(points[-1])
    return out


def _resample(pts, step):
    """Points no further apart than `step` (for smooth strips along straight pieces)."""
    out = [pts[0]]
    for a, b in zip(pts, pts[1:]):
        d = math.hypot(b[0] - a[0], b[1] - a[1])
        n = max(1, int(math.ceil(d / step)))
        for i in range(1, n + 1):
            t = i / n
            out.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
    return out


def ground_objects(track, theme, bottom_depth=14.0, chunk=24.0, seed=1):
    """One object per section (its chain collider) with chunks of drawing below it. The strips are
    offset along the whole section first, so that chunks meet without a seam."""
    out = []
    rng = random.Random(seed)
    bottom = track.min_y() - bottom_depth
    gd = theme["grass_depth"]
    for si, pts in enumerate(track.sections):
        if len(pts) < 2:
            continue
        ox = pts[0][0]
        local = [(x - ox, y) for x, y in pts]
        dense = _resample(local, 0.8)
        layers = {
            "top": polyline_offset(dense, theme["grass_over"]),
            "bottom": polyline_offset(dense, -gd),
            "light": polyline_offset(dense, theme["grass_over"] - 0.03),
            "band1": polyline_offset(dense, -gd - 1.4),
            "band2": polyline_offset(dense, -gd - 1.8),
        }
        # Offsets along a steep end (a kicker's lip) would reach past the edge of a gap: keep
        # every strip inside the section.
        x_lo, x_hi = dense[0][0], dense[-1][0]
        layers = {k: [(min(max(x, x_lo), x_hi), y) for x, y in v] for k, v in layers.items()}
        chunks = []
        start = 0
        while start < len(dense) - 1:
            end = start
            while end < len(dense) - 1 and dense[end][0] - dense[start][0] < chunk:
                end += 1
            sl = {k: v[start:end + 1] for k, v in layers.items()}
            chunks.append(_chunk("Chunk%d" % len(chunks), dense[start:end + 1], sl, bottom, theme, rng))
            start = end
        out.append(obj("Ground%d" % si, [comp("EdgeCollider", points=[list(p) for p in local], friction=1.0)],
                       chunks, position=[ox, 0], layer=LAYER_GROUND))
    return out


def _chunk(name, piece, layers, bottom, theme, rng):
    """The drawing of one stretch of ground, placed at its first point."""
    cx = piece[0][0]
    mv = lambda pts: [(x - cx, y) for x, y in pts]
    loc = mv(piece)
    top, bot = mv(layers["top"]), mv(layers["bottom"])
    edge = _jagged(bot, theme["grass_teeth"], rng.random())
    dirt = [(loc[0][0], bottom)] + loc + [(loc[-1][0], bottom)]
    shapes = [
        poly(dirt, theme["dirt"], O_GROUND),
        poly(mv(layers["band1"]) + list(reversed(mv(layers["band2"]))), theme["dirt_band"], O_GROUND + 1),
        poly(top + list(reversed(edge)), theme["grass_dark"], O_GROUND + 2),
        poly(top + list(reversed(bot)), theme["grass"], O_GROUND + 3),
        line(mv(layers["light"]), 0.07, theme["grass_light"], O_GROUND + 4),
    ]
    stones = []
    length = loc[-1][0] - loc[0][0]
    gd = theme["grass_depth"]
    for _ in range(int(length / 3.0)):
        x = rng.uniform(loc[0][0] + 0.4, loc[-1][0] - 0.4)
        surface = _y_at(loc, x)
        y = rng.uniform(surface - 6, surface - gd - 0.5)
        w = rng.uniform(0.22, 0.55)
        col = theme["stone"] if rng.random() < 0.6 else shade(theme["dirt"], 0.84)
        stones.append(rrect((w, w * rng.uniform(0.5, 0.8)), w * 0.25, col, O_GROUND + 1, offset=(x, y),
                            angle=rng.uniform(-20, 20)))
    return obj(name, shapes + stones, position=[cx, 0])


def _y_at(loc, x):
    for a, b in zip(loc, loc[1:]):
        if a[0] <= x <= b[0]:
            t = (x - a[0]) / (b[0] - a[0]) if b[0] > a[0] else 0
            return a[1] + (b[1] - a[1]) * t
    return loc[-1][1]


def ground_edges(track):
    """Where each section ends (for gap walls and decorations)."""
    return [(pts[0], pts[-1]) for pts in track.sections]


def gap_wall(at, bottom, theme, facing_right):
    """The dirt face of a gap's edge: covers the drop below the surface end."""
    x, y = at
    w = 0.6
    pts = [(x, y), (x, bottom), (x - w if facing_right else x + w, bottom)]
    return pts


__all__ = ["Track", "ground_objects", "inked", "v_sub"]


def gap_faces(track, depth=6.0):
    """Solid faces down the ends of every gap, so a wheel that comes in short meets the edge instead
    of slipping under the ground's chain."""
    out = []
    for i, (a, b) in enumerate(zip(track.sections, track.sections[1:])):
        (x0, y0), (x1, y1) = a[-1], b[0]
        for k, (x, y) in enumerate(((x0, y0), (x1, y1))):
            out.append(obj("GapFace%d_%d" % (i, k), [comp("EdgeCollider", points=[[0, 0], [0, -depth]], twoSided=True,
                                                        friction=0.6)], position=[x, y], layer=LAYER_GROUND))
    return out
