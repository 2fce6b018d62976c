"""Level backgrounds: a sky, a sun, clouds, far mountains, rolling hills and tree lines, in
layers that follow the camera by different fractions of its travel."""
import math
import random

from .common import alpha, circle, comp, gradient, mix, obj, poly, rect, shade

O_SKY = -1000
O_SUN = -990
O_CLOUD_FAR = -960
O_MOUNTAIN = -900
O_CLOUD = -860
O_HILL = -800
O_TREES_FAR = -720
O_TREES = -600
O_BUSH = -120


def layer(name, follow, children, y=0.0):
    return obj(name, [comp("BackdropLayer", follow=list(follow))], children, position=[0, y])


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


def tree(kind, x, y, h, theme, order):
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


def backdrop(theme, level_length, seed):
    """All background objects of a level of this length (camera x from about 0 to level_length)."""
    rng = random.Random(seed)
    span = lambda f: (-30.0, level_length * (1 - f) + 30.0)
    out = [obj("Sky", [gradient([1, 1], theme["sky_bottom"], theme["sky_top"], O_SKY, fill_view=True)])]
    sun = theme.get("sun")
    if sun:
        sx, sy = theme.get("sun_at", (6.0, 3.2))
        out.append(obj("Sun", [comp("BackdropLayer", follow=[1, 1])],
                       [obj("disc", [circle(2.0, alpha(sun, 0.14), O_SUN), circle(1.4, alpha(sun, 0.26), O_SUN),
                                     circle(0.85, sun, O_SUN)])], position=[sx, sy]))
    fx0, fx1 = span(0.97)
    clouds = []
    x = fx0
    while x < fx1:
        clouds += cloud(x, rng.uniform(4.0, 6.0), rng.uniform(0.5, 0.8), theme["cloud_far"], O_CLOUD_FAR)
        x += rng.uniform(9, 16)
    out.append(layer("CloudsFar", (0.97, 0.95), [obj("clouds", clouds)]))
    mx0, mx1 = span(0.9)
    out.append(layer("Mountains", (0.9, 0.9), [obj("range", mountains(theme, mx0, mx1, rng))], y=-0.5))
    cx0, cx1 = span(0.8)
    clouds = []
    x = cx0
    while x < cx1:
        clouds += cloud(x, rng.uniform(4.5, 6.5), rng.uniform(0.7, 1.1), theme["cloud"], O_CLOUD)
        x += rng.uniform(12, 22)
    out.append(layer("Clouds", (0.8, 0.9), [obj("clouds", clouds)]))
    hx0, hx1 = span(0.7)
    hill_shapes = hills(theme, hx0, hx1, rng, height=(0.8, 2.4))
    far_theme = dict(theme, tree=theme.get("tree_far", mix(theme["tree"], theme["hill"], 0.45)))
    trees_far = tree_line(far_theme, hx0, hx1, rng, 0, (0.9, 2.4), (0.9, 1.5), O_TREES_FAR,
                          ground=_hill_top(hill_shapes[0]["points"]))
    out.append(layer("Hills", (0.7, 0.8), [obj("hills", hill_shapes), obj("trees", trees_far)], y=-1.8))
    nx0, nx1 = span(0.45)
    near = hills(theme, nx0, nx1, rng, key="hill_near", order=O_TREES - 10, height=(0.2, 1.4))
    near_theme = dict(theme, tree=mix(theme["tree"], theme["hill_near"], 0.2))
    trees_near = tree_line(near_theme, nx0, nx1, rng, 0, (2.0, 5.5), (1.8, 3.0), O_TREES,
                           ground=_hill_top(near[0]["points"]))
    out.append(layer("Trees", (0.45, 0.55), [obj("ground", near), obj("trees", trees_near)], y=-3.4))
    return out


def _hill_top(points):
    top = points[1:-1]

    def at(x):
        for a, b in zip(top, top[1:]):
            if a[0] <= x <= b[0]:
                return a[1] + (b[1] - a[1]) * (x - a[0]) / (b[0] - a[0])
        return None
    return at
