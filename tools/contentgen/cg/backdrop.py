"""Level backgrounds: a sky, a sun, clouds, far mountains, rolling hills and tree lines, in
layers that follow the camera by different fractions of its travel. Each layer is one tile that
repeats without a seam (its ends meet), drawn three times side by side; the layer's Prallax
steps it a tile along as the camera travels, so a level of any length needs only these."""
import math
import random

from .common import alpha, batched, circle, comp, gradient, mix, obj, poly, rect, shade

O_SKY = -1000
O_SUN = -990
O_CLOUD_FAR = -960
O_MOUNTAIN = -900
O_CLOUD = -860
O_HILL = -800
O_TREES_FAR = -720
O_TREES = -600
O_BUSH = -120


def ridge(x0, x1, base, peaks, rng, step=2.0, jitter=0.0):
    """A skyline: points across [x0, x1] rising to random peaks, closed down to `base`."""
    pts = []
    x = x0
    while x <= x1:
        h = 0.0
        for (px, py, w) in peaks:
            h = max(h, py * max(0.0, 1 - abs(x - px) / w) ** 1.3)
        pts.append((x, h + rng.uniform(-jitter, jitter)))
        x += step
    return [(x0, base)] + pts + [(pts[-1][0], base)]


def mountains(theme, x0, x1, rng):
    peaks = []
    x = x0
    while x < x1:
        peaks.append((x, rng.uniform(3.0, 6.0), rng.uniform(6, 11)))
        x += rng.uniform(7, 13)
    far = ridge(x0, x1, -40, peaks, rng, step=1.5, jitter=0.15)
    shapes = [poly(far, theme["mountain"], O_MOUNTAIN)]
    # Lit faces and snow caps.
    for (px, py, w) in peaks:
        if py > 4.2 and theme.get("snow"):
            cap = py - 1.3
            half = w * (1 - (cap / py) ** (1 / 1.3))
            shapes.append(poly([(px - half, cap), (px, py), (px + half, cap), (px + half * 0.4, cap - 0.6),
                                (px, cap + 0.2), (px - half * 0.5, cap - 0.5)], theme["snow"], O_MOUNTAIN + 1))
        shapes.append(poly([(px, py), (px + w * 0.55, py * 0.28), (px + w * 0.2, py * 0.2)],
                           theme["mountain_shadow"], O_MOUNTAIN + 1))
    return shapes


def hills(theme, x0, x1, rng, key="hill", order=O_HILL, base=-40, height=(2.5, 5.0)):
    pts = [(x0, base)]
    x = x0
    phase = rng.uniform(0, 6)
    while x <= x1:
        y = (height[0] + (height[1] - height[0]) * (0.5 + 0.5 * math.sin(x * 0.11 + phase)) +
             0.8 * math.sin(x * 0.37 + phase * 2))
        pts.append((x, y))
        x += 1.5
    pts.append((pts[-1][0], base))
    return [poly(pts, theme[key], order)]


def pine(x, y, h, color, trunk, order):
    w = h * 0.42
    shapes = [rect((h * 0.09, h * 0.25), trunk, order, offset=(x, y + h * 0.1))]
    for k in range(3):
        b = y + h * (0.18 + k * 0.24)
        ww = w * (1 - k * 0.24)
        shapes.append(poly([(x - ww, b), (x + ww, b), (x, b + h * 0.42)], shade(color, 1 + k * 0.06), order))
    return shapes


def round_tree(x, y, h, color, trunk, order):
    r = h * 0.3
    return [rect((h * 0.1, h * 0.5), trunk, order, offset=(x, y + h * 0.25)),
            circle(r, color, order, offset=(x, y + h * 0.62)),
            circle(r * 0.75, shade(color, 1.12), order, offset=(x - r * 0.55, y + h * 0.55)),
            circle(r * 0.7, shade(color, 0.9), order, offset=(x + r * 0.6, y + h * 0.5)),
            circle(r * 0.45, shade(color, 1.25), order, offset=(x - r * 0.25, y + h * 0.8))]


def cactus(x, y, h, color, order):
    w = h * 0.16
    dark = shade(color, 0.85)
    return [rect((w, h), color, order, offset=(x, y + h / 2)), circle(w / 2, color, order, offset=(x, y + h)),
            rect((w * 0.8, h * 0.35), color, order, offset=(x - w * 1.1, y + h * 0.6)),
            rect((w * 1.2, w * 0.7), color, order, offset=(x - w * 0.6, y + h * 0.42)),
            rect((w * 0.8, h * 0.28), color, order, offset=(x + w * 1.1, y + h * 0.5)),
            rect((w * 1.2, w * 0.7), color, order, offset=(x + w * 0.6, y + h * 0.36)),
            rect((w * 0.2, h * 0.9), dark, order, offset=(x + w * 0.2, y + h * 0.5))]


def barn(x, y, h, theme, order):
    """A red barn with a white-trimmed gable, dimmed with distance like the trees around it."""
    dim = theme.get("tint", 1.0)
    red, trim, roof = shade("#b8412f", dim), shade("#efe6d6", dim), shade("#6b2f26", dim)
    h *= 0.75
    w = h * 0.9
    wall = h * 0.45
    return [rect((w, wall), red, order, offset=(x, y + wall / 2)),
            poly([(x - w * 0.58, y + wall), (x + w * 0.58, y + wall), (x, y + h * 0.85)], roof, order),
            poly([(x - w * 0.42, y + wall), (x + w * 0.42, y + wall), (x, y + h * 0.74)], red, order),
            rect((w * 0.3, wall * 0.62), trim, order, offset=(x, y + wall * 0.31)),
            rect((w * 0.22, wall * 0.5), shade(red, 0.8), order, offset=(x, y + wall * 0.28))]


def chimney(x, y, h, color, order):
    """A factory chimney with a band near its top and a plume drifting off it."""
    w = h * 0.14
    hh = h * 1.5
    return [poly([(x - w, y), (x + w, y), (x + w * 0.7, y + hh), (x - w * 0.7, y + hh)], color, order),
            rect((w * 1.7, h * 0.06), shade(color, 1.25), order, offset=(x, y + hh * 0.86)),
            circle(w * 1.3, alpha("#d9d2cc", 0.35), order - 1, offset=(x + w * 1.4, y + hh + w * 1.4)),
            circle(w * 1.8, alpha("#d9d2cc", 0.22), order - 1, offset=(x + w * 3.6, y + hh + w * 3.0))]


def crane(x, y, h, color, order):
    """A dock crane: a lattice tower, a long jib and a hook on its cable."""
    hh = h * 1.4
    t = h * 0.07
    shapes = [rect((t * 2, hh), color, order, offset=(x, y + hh / 2)),
              rect((h * 1.5, t * 1.4), color, order, offset=(x + h * 0.45, y + hh)),
              rect((h * 0.4, t * 3), color, order, offset=(x - h * 0.25, y + hh - t)),
              poly([(x - t, y + hh), (x + t, y + hh), (x, y + hh + h * 0.3)], color, order),
              line([(x, y + hh + h * 0.3), (x + h * 1.1, y + hh)], t * 0.5, color, order),
              line([(x + h * 1.0, y + hh), (x + h * 1.0, y + hh * 0.55)], t * 0.35, color, order),
              rect((t * 2.2, t * 1.6), color, order, offset=(x + h * 1.0, y + hh * 0.55))]
    for k in range(4):
        yy = y + hh * (k + 0.5) / 4.5
        shapes.append(line([(x - t, yy), (x + t, yy + hh / 9)], t * 0.4, shade(color, 1.3), order))
    return shapes


def tank(x, y, h, color, order):
    """A round storage tank with a ladder up its side."""
    w = h * 0.5
    hh = h * 0.75
    return [rect((w * 2, hh), color, order, offset=(x, y + hh / 2)),
            poly([(x - w, y + hh), (x + w, y + hh), (x + w * 0.6, y + hh + h * 0.16), (x - w * 0.6, y + hh + h * 0.16)],
                 shade(color, 1.12), order),
            rect((w * 2, h * 0.05), shade(color, 1.2), order, offset=(x, y + hh * 0.5)),
            rect((h * 0.05, hh), shade(color, 0.8), order, offset=(x + w * 0.6, y + hh / 2))]


def tree(kind, x, y, h, theme, order):
    if kind == "barn":
        return barn(x, y, h, theme, order)
    if kind == "chimney":
        return chimney(x, y, h, theme["tree"], order)
    if kind == "crane":
        return crane(x, y, h, theme["tree"], order)
    if kind == "tank":
        return tank(x, y, h, theme["tree"], order)
    if kind == "pine":
        return pine(x, y, h, theme["tree"], theme["trunk"], order)
    if kind == "cactus":
        return cactus(x, y, h, theme["tree"], order)
    return round_tree(x, y, h, theme["tree"], theme["trunk"], order)


def tree_line(theme, x0, x1, rng, y, spacing, size, order, tint=1.0, ground=None):
    shapes = []
    t = dict(theme)
    t["tree"] = shade(theme["tree"], tint)
    t["trunk"] = shade(theme["trunk"], tint)
    t["tint"] = tint
    x = x0
    while x < x1:
        base = ground(x) if ground else y
        if base is not None:
            kind = rng.choice(theme["trees"])
            shapes += tree(kind, x, base - 0.15, rng.uniform(*size), t, order)
        x += rng.uniform(*spacing)
    return shapes


def cloud(x, y, s, color, order):
    return [circle(0.9 * s, color, order, offset=(x, y)), circle(0.7 * s, color, order, offset=(x - 0.95 * s, y - 0.2 * s)),
            circle(0.75 * s, color, order, offset=(x + 0.95 * s, y - 0.15 * s)),
            circle(0.6 * s, color, order, offset=(x + 0.35 * s, y + 0.55 * s)),
            rect((2.8 * s, 0.7 * s), color, order, offset=(x, y - 0.45 * s))]


# One tile of a parallax layer: wider than the widest view (size 7 at 19.5:9 is about 30 units)
# so that the tile and its two copies always cover the screen.
TILE = 48.0
HALF = TILE / 2


def periodic_ridge(peaks, base, step, rng, jitter=0.0):
    """A skyline across one tile whose ends meet: peaks (x, height, half-width) count across the
    seam, so the left end continues the right one."""
    pts = []
    n = int(round(TILE / step))
    heights = []
    for i in range(n):
        x = -HALF + i * TILE / n
        h = 0.0
        for (px, py, w) in peaks:
            d = abs(x - px) % TILE
            d = min(d, TILE - d)
            h = max(h, py * max(0.0, 1 - d / w) ** 1.3)
        heights.append(h + rng.uniform(-jitter, jitter))
    heights.append(heights[0])
    for i, h in enumerate(heights):
        pts.append((-HALF + i * TILE / n, h))
    return [(-HALF, base)] + pts + [(HALF, base)]


def periodic_hills(rng, base, low, high, step=1.5):
    """Rolling hills across one tile: whole periods of two waves, so the ends meet."""
    phase = rng.uniform(0, 6)
    k1, k2 = 2, 5
    n = int(round(TILE / step))
    pts = [(-HALF, base)]
    for i in range(n + 1):
        x = -HALF + i * TILE / n
        t = (x + HALF) / TILE * 2 * math.pi
        y = low + (high - low) * (0.5 + 0.5 * math.sin(k1 * t + phase)) + 0.8 * math.sin(k2 * t + phase * 2)
        pts.append((x, y))
    pts.append((HALF, base))
    return pts


def clip_x(points, x0, x1):
    """The part of a polygon between two vertical lines (Sutherland-Hodgman)."""
    def clip(pts, inside, cross):
        out = []
        for i, cur in enumerate(pts):
            prev = pts[i - 1]
            if inside(cur):
                if not inside(prev):
                    out.append(cross(prev, cur))
                out.append(cur)
            elif inside(prev):
                out.append(cross(prev, cur))
        return out

    def at(xc):
        return lambda a, b: (xc, a[1] + (b[1] - a[1]) * (xc - a[0]) / (b[0] - a[0]))
    pts = clip(list(points), lambda p: p[0] >= x0, at(x0))
    return clip(pts, lambda p: p[0] <= x1, at(x1)) if pts else []


def wrapped(points, color, order):
    """A shape that may cross a tile edge, drawn whole inside the tile: the parts that stick out
    come back in at the other side."""
    shapes = []
    for shift in (-TILE, 0.0, TILE):
        part = clip_x([(x + shift, y) for x, y in points], -HALF, HALF)
        area = sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(part, part[1:] + part[:1])) / 2
        if len(part) >= 3 and abs(area) > 1e-3:
            shapes.append(poly(part, color, order))
    return shapes


def parallax_layer(name, shapes, follow, y, camera_y, speed=4.0):
    """A layer that repeats: the tile is drawn on the layer itself and again on two children a tile
    to each side, which move with it. `follow` is the share of the camera's travel the layer
    keeps (x, y), `y` where it stands when the camera is at `camera_y` (the spawn view), so it
    starts at rest there."""
    fx, fy = follow
    layer_fields = dict(parallaxEffect=fx, parallaxEffect1=fy, Speed1=speed, Speed2=speed,
                        yOffSize=-camera_y * fy)
    copies = [obj("%s%s" % (name, side), shapes, position=[dx, 0]) for side, dx in (("L", -TILE), ("R", TILE))]
    return batched(obj(name, [comp("Prallax", **layer_fields)] + shapes, copies, position=[0, y]))


def backdrop(theme, seed, camera_y):
    """The background of a level: a sky, a sun fixed on the screen, and five repeating layers from
    far clouds to near trees. `camera_y` is the height the camera starts at."""
    rng = random.Random(seed)
    out = [obj("Sky", [gradient([1, 1], theme["sky_bottom"], theme["sky_top"], O_SKY, fill_view=True)])]
    sun = theme.get("sun")
    if sun:
        sx, sy = theme.get("sun_at", (6.0, 3.2))
        out.append(batched(obj("Sun", [comp("BackdropLayer", follow=[1, 1])],
                               [obj("disc", [circle(2.0, alpha(sun, 0.14), O_SUN), circle(1.4, alpha(sun, 0.26), O_SUN),
                                             circle(0.85, sun, O_SUN)])], position=[sx, sy])))

    def at_spawn(y, fy):
        return y + camera_y * fy

    clouds = []
    x = -HALF + 3
    while x < HALF - 4:
        clouds += cloud(x, rng.uniform(4.0, 6.0), rng.uniform(0.5, 0.8), theme["cloud_far"], O_CLOUD_FAR)
        x += rng.uniform(9, 16)
    out.append(parallax_layer("CloudsFar", clouds, (0.97, 0.95), at_spawn(0, 0.95), camera_y))

    peaks = []
    x = -HALF
    while x < HALF - 4:
        peaks.append((x, rng.uniform(3.0, 6.0), rng.uniform(6, 11)))
        x += rng.uniform(7, 13)
    ridge = periodic_ridge(peaks, -40, 1.5, rng, jitter=0.15)
    mountains = [poly(ridge, theme["mountain"], O_MOUNTAIN)]
    for (px, py, w) in peaks:
        if py > 4.2 and theme.get("snow"):
            cap = py - 1.3
            half = w * (1 - (cap / py) ** (1 / 1.3))
            mountains += wrapped([(px - half, cap), (px, py), (px + half, cap), (px + half * 0.4, cap - 0.6),
                                  (px, cap + 0.2), (px - half * 0.5, cap - 0.5)], theme["snow"], O_MOUNTAIN + 1)
        mountains += wrapped([(px, py), (px + w * 0.55, py * 0.28), (px + w * 0.2, py * 0.2)],
                             theme["mountain_shadow"], O_MOUNTAIN + 1)
    out.append(parallax_layer("Mountains", mountains, (0.9, 0.9), at_spawn(-0.5, 0.9), camera_y))

    clouds = []
    x = -HALF + 4
    while x < HALF - 5:
        clouds += cloud(x, rng.uniform(4.5, 6.5), rng.uniform(0.7, 1.1), theme["cloud"], O_CLOUD)
        x += rng.uniform(12, 22)
    out.append(parallax_layer("Clouds", clouds, (0.8, 0.9), at_spawn(0, 0.9), camera_y))

    hill_pts = periodic_hills(rng, -40, 0.8, 2.4)
    far_theme = dict(theme, tree=theme.get("tree_far", mix(theme["tree"], theme["hill"], 0.45)))
    trees_far = tree_line(far_theme, -HALF + 1.5, HALF - 1.5, rng, 0, (0.9, 2.4), (0.9, 1.5), O_TREES_FAR,
                          ground=_hill_top(hill_pts))
    out.append(parallax_layer("Hills", [poly(hill_pts, theme["hill"], O_HILL)] + trees_far, (0.7, 0.8),
                              at_spawn(-1.8, 0.8), camera_y))

    near_pts = periodic_hills(rng, -40, 0.2, 1.4)
    near_theme = dict(theme, tree=mix(theme["tree"], theme["hill_near"], 0.2))
    trees_near = tree_line(near_theme, -HALF + 2.5, HALF - 2.5, rng, 0, (2.0, 5.5), (1.8, 3.0), O_TREES,
                           ground=_hill_top(near_pts))
    out.append(parallax_layer("Trees", [poly(near_pts, theme["hill_near"], O_TREES - 10)] + trees_near, (0.45, 0.55),
                              at_spawn(-3.4, 0.55), camera_y))
    return out


def _hill_top(points):
    top = points[1:-1]

    def at(x):
        for a, b in zip(top, top[1:]):
            if a[0] <= x <= b[0]:
                return a[1] + (b[1] - a[1]) * (x - a[0]) / (b[0] - a[0])
        return None
    return at
