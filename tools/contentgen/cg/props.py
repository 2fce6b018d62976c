"""Track furniture: start banner, finish gate, checkpoints, signs, hazards, decorations."""
import math
import random

from .bike import SETUP as BIKE_SETUP
from .common import (LAYER_DEFAULT, LAYER_GROUND, circle, comp, gradient, inked, line, obj, poly, rect, rrect, shade)

O_BEHIND = -60    # behind the bike, in front of the ground's back
O_PROP = -40
O_FRONT = 40      # in front of the bike

WHITE = "#f6f6f2"
RED = "#e23b2e"
POLE = "#d9dde3"


def checker_band(x0, x1, y, h, cols, order, c1="#1c1d22", c2=WHITE):
    shapes = [rect((x1 - x0, h), c2, order, offset=((x0 + x1) / 2, y))]
    w = (x1 - x0) / cols
    for i in range(cols):
        for j in range(2):
            if (i + j) % 2 == 0:
                shapes.append(rect((w, h / 2), c1, order, offset=(x0 + w * (i + 0.5), y - h / 4 + j * h / 2)))
    return shapes


def flag(x, y, color, order, wave=0.0):
    return [rect((0.07, 1.6), POLE, order, offset=(x, y + 0.8)),
            circle(0.06, "#ffd23a", order, offset=(x, y + 1.62)),
            inked(poly([(x + 0.03, y + 1.55), (x + 0.75, y + 1.38 + wave), (x + 0.03, y + 1.15)], color, order), 0.015)]


def finish_gate(x, y):
    """An arch over the finish line with a checkered banner, and the trigger tagged "finished"."""
    o = O_BEHIND
    half = 3.0
    posts = []
    for px in (x - half, x + half):
        posts += [inked(rrect((0.32, 4.2), 0.08, RED, o, pivot=(0.5, 0), offset=(px, y - 0.3)), 0.025),
                  rect((0.32, 0.25), WHITE, o, offset=(px, y + 1.2)), rect((0.32, 0.25), WHITE, o, offset=(px, y + 2.4))]
    banner = [inked(rrect((2 * half + 0.6, 1.05), 0.15, "#1c1d22", o + 1, offset=(x, y + 4.25)), 0.03)]
    banner += checker_band(x - half - 0.15, x + half + 0.15, y + 4.25, 0.85, 16, o + 1)
    banner.append(rrect((3.2, 0.72), 0.12, RED, o + 2, offset=(x, y + 4.25)))
    text = comp("TextRenderer", text="FINISH", fontSize=0.55, color=WHITE, bold=True, sortingOrder=o + 3,
                offset=[x, y + 4.25])
    line_shapes = checker_band(x - 0.3, x + 0.3, y - 0.05, 0.12, 4, O_FRONT)
    flags = flag(x - half - 0.9, y, "#ffd23a", o) + flag(x + half + 0.7, y, "#36c25a", o, 0.1)
    trigger = obj("FinishLine", [comp("BoxCollider", isTrigger=True, size=[1.0, 12.0], offset=[0, 5.0])],
                  position=[x, y], tag="finished", layer=LAYER_DEFAULT)
    return obj("Finish", children=[
        obj("Gate", posts + banner + [text] + flags),
        obj("Line", [rect((0.6, 0.5), WHITE, O_BEHIND - 1, offset=(x, y - 0.2))] + line_shapes),
        trigger,
    ])


def start_banner(x, y):
    o = O_BEHIND
    shapes = [inked(rrect((0.22, 3.4), 0.06, POLE, o, pivot=(0.5, 0), offset=(x - 2.6, y - 0.3)), 0.02),
              inked(rrect((0.22, 3.4), 0.06, POLE, o, pivot=(0.5, 0), offset=(x + 2.6, y - 0.3)), 0.02),
              inked(rrect((5.6, 0.8), 0.2, "#1f4fa8", o + 1, offset=(x, y + 3.2)), 0.03)]
    text = comp("TextRenderer", text="START", fontSize=0.5, color=WHITE, bold=True, sortingOrder=o + 2,
                offset=[x, y + 3.2])
    return obj("StartBanner", shapes + [text])


def sign(x, y, text, color="#ffd23a", order=O_BEHIND):
    shapes = [rect((0.12, 1.3), "#7a5a3a", order, offset=(x, y + 0.65)),
              inked(rrect((1.5, 0.8), 0.12, color, order + 1, offset=(x, y + 1.5)), 0.03)]
    label = comp("TextRenderer", text=text, fontSize=0.42, color="#1c1d22", bold=True, sortingOrder=order + 2,
                 offset=[x, y + 1.5])
    return obj("Sign", shapes + [label])


# The bike root's height above the ground where a bike is created (spawn marker, checkpoints):
# its wheels 15 cm clear of the ground.
RESPAWN_HEIGHT = round(BIKE_SETUP["wheel_radius"] - BIKE_SETUP["back_axle"][1] + 0.15, 3)


def checkpoint(name, x, y):
    """A checkpoint: a post with a flag and three lamps that light in turn, on a trigger tagged
    "checkPoint" (the bike moves its respawn point here). `y` is the ground; the root stands
    RESPAWN_HEIGHT above it, since a revived bike is created at the root and must not start with
    its wheels in the ground."""
    o = O_BEHIND
    lift = RESPAWN_HEIGHT
    lamps = []
    for i in range(3):
        lamps.append(obj("lamp%d" % (i + 1),
                         [comp("SpriteRenderer", image="Sprites/lampOff", size=[0.36, 0.36], sortingOrder=o + 3)],
                         position=[0.0, 2.1 + i * 0.42 - lift], oid="%s_lamp%d" % (name, i + 1)))
    post = [inked(rrect((0.22, 3.4), 0.06, "#3a3d44", o, pivot=(0.5, 0), offset=(0, -0.3)), 0.02),
            inked(rrect((0.5, 1.5), 0.12, "#2a2c31", o + 1, offset=(0, 2.52)), 0.025),
            inked(poly([(0.1, 3.05), (1.1, 2.8), (0.1, 2.5)], "#36c25a", o), 0.015)]
    label = comp("TextRenderer", text="CHECKPOINT", fontSize=0.26, color=WHITE, bold=True, sortingOrder=o + 2,
                 offset=[0, 3.35])
    return obj(name, [comp("BoxCollider", isTrigger=True, size=[0.8, 10.0], offset=[0, 4.5 - lift]),
                      comp("CheckPoint", AF="Sprites/lampOn", DF="Sprites/lampOff",
                           listI=["%s_lamp%d" % (name, i + 1) for i in range(3)])],
               [obj("Post", post + [label], position=[0.0, -lift])] + lamps, position=[x, y + lift], tag="checkPoint",
               layer=LAYER_DEFAULT)


def spikes_pit(x0, x1, y, depth=4.0, shadow=0.0):
    """The floor of a gap: spikes on a "die" trigger, so that a fall ends the ride. `shadow` is
    how far up the gap darkens towards its floor (0: no shadow)."""
    w = x1 - x0
    shapes = [rect((w + 1.2, depth), "#3a2c22", O_PROP, offset=((x0 + x1) / 2 - x0, -depth / 2 - 0.4))]
    if shadow > 0:
        shapes.append(gradient((w - 0.3, shadow), "#2a1c14f0", "#2a1c1400", O_PROP - 1, pivot=(0.5, 0),
                               offset=((x0 + x1) / 2 - x0, -0.4)))
    n = max(2, int(w / 0.45))
    for i in range(n):
        cx = (i + 0.5) * w / n
        shapes.append(inked(poly([(cx - 0.2, -0.4), (cx, 0.35), (cx + 0.2, -0.4)], "#c9ccd2", O_PROP + 1), 0.02))
    return obj("Spikes", [comp("BoxCollider", isTrigger=True, size=[w + 0.6, 1.4], offset=[w / 2, -0.2])] + shapes,
               position=[x0, y], tag="die", layer=LAYER_DEFAULT)


def grass_tufts(track, theme, x0, x1, seed, spacing=(1.2, 3.5)):
    rng = random.Random(seed)
    shapes = []
    x = x0
    while x < x1:
        y = track.surface_y(x)
        if y is not None:
            h = rng.uniform(0.18, 0.35)
            c = theme["grass_light"] if rng.random() < 0.5 else theme["grass"]
            shapes.append(poly([(x - 0.18, y - 0.05), (x - 0.12, y + h * 0.8), (x - 0.04, y + 0.05), (x, y + h),
                                (x + 0.05, y + 0.05), (x + 0.14, y + h * 0.7), (x + 0.2, y - 0.05)], c, O_FRONT - 1))
            if theme.get("flowers") and rng.random() < 0.3:
                shapes.append(circle(0.06, rng.choice(theme["flowers"]), O_FRONT - 1, offset=(x + 0.05, y + h)))
        x += rng.uniform(*spacing)
    return obj("Tufts", shapes)


def rocks(track, theme, x0, x1, seed, spacing=(6, 14)):
    rng = random.Random(seed)
    shapes = []
    x = x0 + rng.uniform(*spacing)
    while x < x1:
        y = track.surface_y(x)
        if y is not None:
            s = rng.uniform(0.35, 0.7)
            shapes.append(inked(rrect((s * 1.5, s), s * 0.35, theme["stone"], O_BEHIND - 2, offset=(x, y + s * 0.25)), 0.02))
            shapes.append(rrect((s * 0.5, s * 0.18), s * 0.08, shade(theme["stone"], 1.2), O_BEHIND - 2,
                                offset=(x - s * 0.2, y + s * 0.55)))
        x += rng.uniform(*spacing)
    return obj("Rocks", shapes)


def fence(track, x0, x1, color="#a8794a"):
    shapes = []
    x = x0
    prev = None
    while x <= x1:
        y = track.surface_y(x)
        if y is None:
            break
        shapes.append(rect((0.12, 1.0), color, O_BEHIND - 3, offset=(x, y + 0.35)))
        if prev:
            shapes.append(line([(prev[0], prev[1] + 0.6), (x, y + 0.6)], 0.09, shade(color, 1.1), O_BEHIND - 3))
            shapes.append(line([(prev[0], prev[1] + 0.25), (x, y + 0.25)], 0.09, shade(color, 1.1), O_BEHIND - 3))
        prev = (x, y)
        x += 1.6
    return obj("Fence", shapes)


def end_wall(name, x, y, theme, facing_right):
    """A rock face at an end of the track that the bike cannot pass."""
    d = 1 if facing_right else -1
    face = [(0, -1), (0, 14)]
    rock = [(-d * 0.2, -1.5), (d * 0.5, -0.5), (d * 0.9, 2.0), (d * 0.6, 4.5), (d * 1.1, 7.0), (d * 0.7, 10.0),
            (d * 1.0, 14.5), (-d * 4.0, 14.5), (-d * 4.0, -1.5)]
    shade_pts = [(d * 0.5, -0.5), (d * 0.9, 2.0), (d * 0.6, 4.5), (d * 1.1, 7.0), (d * 0.7, 10.0), (d * 1.0, 14.5),
                 (d * 0.3, 14.5), (d * 0.1, 10.0), (d * 0.2, 6.5), (0, 3.0)]
    return obj(name, [comp("EdgeCollider", points=[list(p) for p in face], twoSided=True, friction=0.6),
                      inked(poly(rock, theme["stone"], O_PROP + 5), 0.04),
                      poly(shade_pts, shade(theme["stone"], 1.15), O_PROP + 6)],
               position=[x, y], layer=LAYER_GROUND)


def spawn_marker(x, y):
    return obj("Spawn", position=[x, y], oid="spawn")


def ramp_stripes(track, x0, x1, order=O_FRONT - 2):
    """Warning chevrons along a kicker's face."""
    shapes = []
    x = x0
    k = 0
    while x < x1:
        y = track.surface_y(x)
        if y is not None:
            shapes.append(rect((0.35, 0.12), "#ffd23a" if k % 2 == 0 else "#1c1d22", order, offset=(x, y - 0.02)))
        x += 0.35
        k += 1
    return obj("RampStripes", shapes)


__all__ = ["finish_gate", "start_banner", "sign", "checkpoint", "spikes_pit", "grass_tufts", "rocks", "fence",
           "spawn_marker", "ramp_stripes", "math"]
