"""The game's few pictures: interface icons (white, tinted by the interface), stars, coins and
the checkpoint lamps. Written as PNG under assets/Sprites/."""
import math
import os

from . import png
from .common import ASSETS

W = (255, 255, 255, 255)
INK = (28, 29, 34, 255)


def _star_points(cx, cy, r_out, r_in, n=5, rot=90):
    pts = []
    for k in range(n * 2):
        a = math.radians(rot + 180 * k / n)
        r = r_out if k % 2 == 0 else r_in
        pts.append((cx + math.cos(a) * r, cy + math.sin(a) * r))
    return pts


def _arrow_head(tip, direction_deg, size):
    a = math.radians(direction_deg)
    back = (tip[0] - math.cos(a) * size, tip[1] - math.sin(a) * size)
    n = (-math.sin(a) * size * 0.75, math.cos(a) * size * 0.75)
    return [tip, (back[0] + n[0], back[1] + n[1]), (back[0] - n[0], back[1] - n[1])]


def _curved_arrow(clockwise):
    """A three-quarter ring with an arrow head: the lean controls and restart."""
    r, w = 0.55, 0.2
    if clockwise:
        ring = png.d_arc(0, 0, r, w, -30, 200)
        tip_a = math.radians(-30)
        tip = (math.cos(tip_a) * r, math.sin(tip_a) * r)
        head = _arrow_head((tip[0] - 0.12, tip[1] - 0.2), -120, 0.42)
    else:
        ring = png.d_arc(0, 0, r, w, -20, 210)
        tip_a = math.radians(210)
        tip = (math.cos(tip_a) * r, math.sin(tip_a) * r)
        head = _arrow_head((tip[0] + 0.12, tip[1] - 0.2), -60, 0.42)
    return png.union(ring, png.d_polygon(head))


def icons():
    """name -> (size, layers)."""
    star = png.d_polygon(_star_points(0, -0.05, 0.95, 0.42))
    return {
        "icon_gas": (96, [(png.union(png.d_polygon([(0.05, 0.7), (0.85, 0.0), (0.05, -0.7)]),
                                     png.d_segment(-0.7, 0, 0.1, 0, 0.36)), W)]),
        "icon_brake": (96, [(png.union(png.d_polygon([(-0.05, 0.7), (-0.85, 0.0), (-0.05, -0.7)]),
                                       png.d_segment(0.7, 0, -0.1, 0, 0.36)), W)]),
        "icon_lean_back": (96, [(_curved_arrow(False), W)]),
        "icon_lean_forward": (96, [(_curved_arrow(True), W)]),
        "icon_pause": (96, [(png.union(png.d_segment(-0.3, -0.55, -0.3, 0.55, 0.3), png.d_segment(0.3, -0.55, 0.3, 0.55, 0.3)), W)]),
        "icon_play": (96, [(png.d_polygon([(-0.45, 0.65), (0.7, 0.0), (-0.45, -0.65)]), W)]),
        "icon_restart": (96, [(_curved_arrow(True), W)]),
        "icon_skip": (96, [(png.union(png.d_polygon([(-0.75, 0.6), (-0.05, 0.0), (-0.75, -0.6)]),
                                      png.d_polygon([(0.0, 0.6), (0.7, 0.0), (0.0, -0.6)])), W)]),
        "icon_home": (96, [(png.union(png.d_polygon([(-0.8, 0.05), (0.0, 0.8), (0.8, 0.05)]),
                                      png.subtract(png.d_polygon([(-0.55, 0.1), (0.55, 0.1), (0.55, -0.75), (-0.55, -0.75)]),
                                                   png.d_polygon([(-0.16, -0.3), (0.16, -0.3), (0.16, -0.76), (-0.16, -0.76)]))), W)]),
        "icon_check": (96, [(png.union(png.d_segment(-0.6, 0.0, -0.15, -0.45, 0.26), png.d_segment(-0.15, -0.45, 0.65, 0.5, 0.26)), W)]),
        "icon_music": (96, [(png.union(png.d_circle(-0.35, -0.45, 0.25), png.d_circle(0.45, -0.3, 0.25),
                                       png.d_segment(-0.14, -0.45, -0.14, 0.6, 0.14), png.d_segment(0.66, -0.3, 0.66, 0.75, 0.14),
                                       png.d_polygon([(-0.21, 0.45), (0.73, 0.75), (0.73, 0.95), (-0.21, 0.68)])), W)]),
        "icon_sound": (96, [(png.union(png.d_polygon([(-0.8, 0.25), (-0.45, 0.25), (0.0, 0.65), (0.0, -0.65), (-0.45, -0.25), (-0.8, -0.25)]),
                                       png.d_arc(0.05, 0, 0.38, 0.13, -50, 50), png.d_arc(0.05, 0, 0.7, 0.13, -50, 50)), W)]),
        "icon_video": (96, [(png.union(png.subtract(png.d_polygon([(-0.85, 0.5), (0.35, 0.5), (0.35, -0.5), (-0.85, -0.5)]),
                                                    png.d_polygon([(-0.4, 0.25), (0.05, 0.0), (-0.4, -0.25)])),
                                       png.d_polygon([(0.4, 0.15), (0.85, 0.45), (0.85, -0.45), (0.4, -0.15)])), W)]),
        "icon_clock": (96, [(png.union(png.d_ring(0, 0, 0.72, 0.2), png.d_segment(0, 0, 0, 0.45, 0.16), png.d_segment(0, 0, 0.32, -0.12, 0.16)), W)]),
        "icon_shop": (96, [(png.union(png.d_polygon([(-0.7, 0.3), (0.7, 0.3), (0.6, -0.8), (-0.6, -0.8)]),
                                      png.d_arc(0, 0.3, 0.38, 0.14, 0, 180)), W)]),
        "icon_flag": (96, [(png.union(png.d_segment(-0.55, -0.85, -0.55, 0.8, 0.16),
                                      png.d_polygon([(-0.5, 0.8), (0.7, 0.45), (-0.5, 0.1)])), W)]),
        "icon_ghost": (96, [(png.subtract(png.union(png.d_circle(0, 0.15, 0.62),
                                                    png.d_polygon([(-0.62, 0.15), (0.62, 0.15), (0.62, -0.8), (0.31, -0.55),
                                                                   (0, -0.8), (-0.31, -0.55), (-0.62, -0.8)])),
                                          png.union(png.d_circle(-0.22, 0.22, 0.14), png.d_circle(0.22, 0.22, 0.14))), W)]),
        "icon_close": (96, [(png.union(png.d_segment(-0.55, -0.55, 0.55, 0.55, 0.26), png.d_segment(-0.55, 0.55, 0.55, -0.55, 0.26)), W)]),
        "star": (128, [(png.d_polygon(_star_points(0, -0.05, 0.98, 0.45)), INK),
                       (png.d_polygon(_star_points(0, -0.05, 0.84, 0.37)), (255, 200, 40, 255)),
                       (png.d_polygon(_star_points(-0.05, 0.05, 0.5, 0.22)), (255, 232, 120, 255))]),
        "star_empty": (128, [(png.d_polygon(_star_points(0, -0.05, 0.98, 0.45)), (40, 44, 56, 200)),
                             (png.d_polygon(_star_points(0, -0.05, 0.84, 0.37)), (120, 128, 145, 255))]),
        "coin": (96, [(png.d_circle(0, 0, 0.95), (150, 95, 10, 255)), (png.d_circle(0, 0.04, 0.86), (255, 196, 40, 255)),
                      (png.d_ring(0, 0.04, 0.62, 0.1), (214, 150, 20, 255)),
                      (png.d_polygon(_star_points(0, 0.02, 0.42, 0.18)), (214, 150, 20, 255)),
                      (png.d_arc(0, 0.04, 0.76, 0.08, 100, 170), (255, 240, 170, 255))]),
        "lampOn": (64, [(png.d_circle(0, 0, 0.98), (255, 230, 80, 90)), (png.d_circle(0, 0, 0.7), INK),
                        (png.d_circle(0, 0, 0.58), (120, 255, 90, 255)), (png.d_circle(-0.15, 0.18, 0.2), (230, 255, 220, 255))]),
        "lampOff": (64, [(png.d_circle(0, 0, 0.7), INK), (png.d_circle(0, 0, 0.58), (70, 78, 70, 255)),
                         (png.d_circle(-0.15, 0.18, 0.16), (120, 130, 120, 255))]),
        "flag_check": (64, [(lambda x, y: -1.0 if (math.floor((x + 1) * 2) + math.floor((y + 1) * 2)) % 2 == 0 else 1.0,
                             (20, 20, 24, 255)),
                            (lambda x, y: 1.0 if (math.floor((x + 1) * 2) + math.floor((y + 1) * 2)) % 2 == 0 else -1.0,
                             (250, 250, 250, 255))]),
        "icon_star": (96, [(star, W)]),
    }


def _rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def landscape(path, theme, seed, width=320, height=96):
    """A small picture of a level's scenery (the pause panel shows it)."""
    top, bottom = _rgb(theme["sky_top"]), _rgb(theme["sky_bottom"])
    layers = [(_rgb(theme["mountain"]), lambda x: 0.52 + 0.22 * abs(math.sin(x * 5.1 + seed)) ** 0.8
               + 0.08 * math.sin(x * 13 + seed * 2)),
              (_rgb(theme["hill"]), lambda x: 0.34 + 0.07 * math.sin(x * 7 + seed * 3) + 0.03 * math.sin(x * 19)),
              (_rgb(theme["hill_near"]), lambda x: 0.22 + 0.05 * math.sin(x * 9 + seed)),
              (_rgb(theme["grass"]), lambda x: 0.12 + 0.02 * math.sin(x * 11 + seed * 5))]
    rows = []
    for j in range(height):
        row = bytearray(width * 4)
        for i in range(width):
            acc = [0, 0, 0]
            for sj in (0.25, 0.75):
                for si in (0.25, 0.75):
                    x = (i + si) / width
                    y = 1 - (j + sj) / height
                    t = y
                    col = tuple(bottom[k] + (top[k] - bottom[k]) * t for k in range(3))
                    for c, f in layers:
                        if y < f(x):
                            col = c
                    for k in range(3):
                        acc[k] += col[k]
            for k in range(3):
                row[i * 4 + k] = int(acc[k] / 4 + 0.5)
            row[i * 4 + 3] = 255
        rows.append(row)
    png.write_png(path, width, height, rows)


def write_all(force=False):
    from . import themes
    folder = os.path.join(ASSETS, "Sprites")
    os.makedirs(folder, exist_ok=True)
    # Picture n is world n's (the levels' setBG); 0 is the practice level's.
    for i, theme in enumerate([themes.PRACTICE] + themes.WORLDS + [themes.AUTUMN]):
        path = os.path.join(folder, "bg_%d.png" % i)
        if force or not os.path.exists(path):
            landscape(path, theme, i + 1)
    for name, (size, layers) in icons().items():
        path = os.path.join(folder, name + ".png")
        if force or not os.path.exists(path):
            png.render(path, size, layers)


def exists(name):
    return os.path.exists(os.path.join(ASSETS, "Sprites", name + ".png"))
