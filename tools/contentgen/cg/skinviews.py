"""The skins' looks for the menus: each bike's drawing without physics (BikeLook/BikeLook<i>),
and an interface view of it that fills its parent (BikeView/BikeView<i>), used by the shop, the
new-skin popups and the skin offers of a finish. The lucky wheel shows the looks directly."""
import math

from . import bike
from .common import circle, comp, obj
from .palettes import PALETTES

LOOK = "BikeLook/BikeLook%d"
VIEW = "BikeView/BikeView%d"
O_SHADOW = 0


def _apply(t, p):
    (tx, ty), rot, (sx, sy) = t
    x, y = p[0] * sx, p[1] * sy
    c, s = math.cos(math.radians(rot)), math.sin(math.radians(rot))
    return (tx + x * c - y * s, ty + x * s + y * c)


def _shape_points(c):
    kind = c.get("kind")
    off = c.get("offset", [0, 0])
    ang = c.get("angle", 0)
    if kind == "circle":
        r = c.get("radius", 0.5)
        return [(off[0] + r * math.cos(a), off[1] + r * math.sin(a)) for a in [k * math.pi / 4 for k in range(8)]]
    if kind in ("rect", "roundedRect", "gradient"):
        w, h = c.get("size", [1, 1])
        px, py = c.get("pivot", [0.5, 0.5])
        pts = [(-px * w, -py * h), ((1 - px) * w, -py * h), ((1 - px) * w, (1 - py) * h), (-px * w, (1 - py) * h)]
    else:
        pts = [tuple(p) for p in c.get("points", [])]
    ca, sa = math.cos(math.radians(ang)), math.sin(math.radians(ang))
    return [(off[0] + x * ca - y * sa, off[1] + x * sa + y * ca) for x, y in pts]


def bounds(tree):
    """The box around every shape of an object tree, in its root's space."""
    box = [math.inf, math.inf, -math.inf, -math.inf]

    def visit(o, chain):
        pos = o.get("position", [0, 0])
        t = ((pos[0], pos[1]), o.get("rotation", 0), tuple(o.get("scale", [1, 1])))
        chain = [t] + chain
        for c in o.get("components", []):
            if c.get("type") != "ShapeRenderer":
                continue
            for p in _shape_points(c):
                for link in chain:
                    p = _apply(link, p)
                box[0], box[1] = min(box[0], p[0]), min(box[1], p[1])
                box[2], box[3] = max(box[2], p[0]), max(box[3], p[1])
        for child in o.get("children", []):
            visit(child, chain)

    root = dict(tree, position=[0, 0], rotation=0, scale=[1, 1])
    visit(root, [])
    return box


def look(index):
    return bike.look_only(index)


def view(index, margin=1.12):
    """A view of the look filling its parent, with a soft shadow on the ground under the wheels."""
    x0, y0, x1, y1 = bounds(look(index))
    g, _ = bike.geometry()
    ground = min(g.front_axle[1], g.back_axle[1]) - g.R
    shadow = obj("Shadow", [circle(1.0, "#00000040", O_SHADOW)], position=[(x0 + x1) / 2, ground],
                 scale=[(x1 - x0) * 0.5, 0.12])
    centre = [(x0 + x1) / 2, (y0 + y1) / 2]
    size = [(x1 - x0) * margin, (y1 - y0) * margin]
    return obj("BikeView%d" % index, [comp("UiRect", anchorMin=[0, 0], anchorMax=[1, 1], pivot=[0.5, 0.5],
                                           anchoredPosition=[0, 0], sizeDelta=[0, 0]),
                                      comp("UiView", centre=centre, size=size)],
               [shadow, {"prefab": LOOK % index, "name": "Look"}])


def write_all(write_json):
    for i in range(len(PALETTES)):
        write_json("assets/%s.json" % (LOOK % i), look(i))
        write_json("assets/%s.json" % (VIEW % i), view(i))
