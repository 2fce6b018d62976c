"""Pictures of the menus: icons (white, tinted by the interface), the shop's tab pictures and the
level list's tiles, one per map type. Written as PNG under assets/Sprites/."""
import math
import os

from . import png, themes
from .common import ASSETS

W = (255, 255, 255, 255)

# Map type t (from 1) of a level's button is the picture of its scenery: the level's background
# index + 1, in this theme order.
# A level button shows its world: the level list's map type n (config_map typeMap) is world n.
TILE_THEMES = themes.WORLDS + [themes.PRACTICE, themes.AUTUMN]


def _gear():
    teeth = []
    for k in range(8):
        a = math.radians(k * 45)
        c, s = math.cos(a), math.sin(a)
        pts = [(-0.16, 0.55), (0.16, 0.55), (0.13, 0.88), (-0.13, 0.88)]
        teeth.append(png.d_polygon([(x * c - y * s, x * s + y * c) for x, y in pts]))
    return png.subtract(png.union(png.d_circle(0, 0, 0.64), *teeth), png.d_circle(0, 0, 0.26))


def _wheel():
    spokes = [png.d_segment(0, 0, math.cos(math.radians(a)) * 0.7, math.sin(math.radians(a)) * 0.7, 0.12)
              for a in range(0, 360, 60)]
    return png.union(png.d_ring(0, 0, 0.76, 0.18), png.d_circle(0, 0, 0.17), *spokes,
                     png.d_polygon([(-0.2, 0.98), (0.2, 0.98), (0.0, 0.66)]))


def icons():
    """name -> (size, layers)."""
    return {
        "icon_lock": (96, [(png.union(png.d_arc(0, 0.22, 0.36, 0.16, 0, 180),
                                      png.subtract(png.d_round_box(0, -0.3, 0.56, 0.42, 0.12),
                                                   png.union(png.d_circle(0, -0.22, 0.12),
                                                             png.d_segment(0, -0.22, 0, -0.5, 0.1)))), W)]),
        "icon_spin": (96, [(_wheel(), W)]),
        "icon_gear": (96, [(_gear(), W)]),
        "icon_plus": (96, [(png.union(png.d_segment(-0.6, 0, 0.6, 0, 0.3), png.d_segment(0, -0.6, 0, 0.6, 0.3)), W)]),
        "icon_left": (96, [(png.union(png.d_segment(0.3, 0.62, -0.3, 0.0, 0.26), png.d_segment(-0.3, 0.0, 0.3, -0.62, 0.26)), W)]),
        "icon_right": (96, [(png.union(png.d_segment(-0.3, 0.62, 0.3, 0.0, 0.26), png.d_segment(0.3, 0.0, -0.3, -0.62, 0.26)), W)]),
        "icon_policy": (96, [(png.subtract(png.d_polygon([(-0.62, 0.62), (0.0, 0.86), (0.62, 0.62), (0.55, -0.1),
                                                          (0.0, -0.88), (-0.55, -0.1)]),
                                           png.union(png.d_segment(-0.28, 0.0, -0.06, -0.24, 0.14),
                                                     png.d_segment(-0.06, -0.24, 0.32, 0.3, 0.14))), W)]),
        "icon_bike": (96, [(png.union(png.d_ring(-0.55, -0.32, 0.3, 0.12), png.d_ring(0.58, -0.32, 0.3, 0.12),
                                      png.d_polygon([(-0.55, -0.3), (-0.2, 0.2), (0.3, 0.2), (0.58, -0.3), (0.35, -0.3),
                                                     (0.15, 0.02), (-0.15, 0.02), (-0.4, -0.3)]),
                                      png.d_segment(0.28, 0.2, 0.46, 0.52, 0.12), png.d_segment(0.36, 0.52, 0.62, 0.52, 0.12),
                                      png.d_polygon([(-0.45, 0.22), (0.05, 0.22), (0.0, 0.36), (-0.4, 0.36)])), W)]),
    }


def tab(path, colour, light):
    """A tab of the shop: a rounded box with a lit top band and a dark rim."""
    h = 0.375
    rim = (28, 29, 34, 255)
    png.render(path, 256, [(png.d_round_box(0, 0, 0.99, h - 0.01, 0.2), rim),
                           (png.d_round_box(0, 0, 0.95, h - 0.05, 0.17), colour),
                           (png.d_round_box(0, h * 0.42, 0.9, h * 0.38, 0.12), light)], height=96)


def _rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def level_tile(path, theme, seed, size=200):
    """A level button's picture: a rounded square of the level's scenery (sky, mountains, hills,
    grass) under a soft shine."""
    top, bottom = _rgb(theme["sky_top"]), _rgb(theme["sky_bottom"])
    layers = [(_rgb(theme["mountain"]), lambda x: 0.5 + 0.2 * abs(math.sin(x * 4.1 + seed)) ** 0.8
               + 0.06 * math.sin(x * 11 + seed * 2)),
              (_rgb(theme["hill"]), lambda x: 0.36 + 0.07 * math.sin(x * 6 + seed * 3)),
              (_rgb(theme["hill_near"]), lambda x: 0.26 + 0.05 * math.sin(x * 8 + seed)),
              (_rgb(theme["grass"]), lambda x: 0.16 + 0.02 * math.sin(x * 10 + seed * 5)),
              (_rgb(theme["dirt"]), lambda x: 0.08)]
    radius = 0.16
    rows = []
    for j in range(size):
        row = bytearray(size * 4)
        for i in range(size):
            acc = [0.0, 0.0, 0.0]
            cover = 0
            for sj in (0.25, 0.75):
                for si in (0.25, 0.75):
                    x = (i + si) / size
                    y = 1 - (j + sj) / size
                    qx = max(abs(x - 0.5) - 0.5 + radius, 0.0)
                    qy = max(abs(y - 0.5) - 0.5 + radius, 0.0)
                    if math.hypot(qx, qy) > radius:
                        continue
                    cover += 1
                    col = tuple(bottom[k] + (top[k] - bottom[k]) * y for k in range(3))
                    for c, f in layers:
                        if y < f(x):
                            col = c
                    if y > 0.55:  # the shine on the upper half
                        col = tuple(min(255, c + 18) for c in col)
                    for k in range(3):
                        acc[k] += col[k]
            if cover:
                for k in range(3):
                    row[i * 4 + k] = int(acc[k] / cover + 0.5)
            row[i * 4 + 3] = int(255 * cover / 4 + 0.5)
        rows.append(row)
    png.write_png(path, size, size, rows)


def write_all(force=False):
    folder = os.path.join(ASSETS, "Sprites")
    os.makedirs(folder, exist_ok=True)

    def missing(name):
        return force or not os.path.exists(os.path.join(folder, name + ".png"))
    for name, (size, layers) in icons().items():
        if missing(name):
            png.render(os.path.join(folder, name + ".png"), size, layers)
    if missing("tab_blue"):
        tab(os.path.join(folder, "tab_blue.png"), (36, 103, 200, 255), (74, 144, 240, 255))
    if missing("tab_yellow"):
        tab(os.path.join(folder, "tab_yellow.png"), (232, 160, 20, 255), (255, 204, 64, 255))
    for t, theme in enumerate(TILE_THEMES):
        name = "lvbt_%d" % (t + 1)
        if missing(name):
            level_tile(os.path.join(folder, name + ".png"), theme, t + 1)
