"""Building blocks of content files: objects, components, shapes, colours, geometry, writing."""
import json
import math
import os

# Repository root (tools/contentgen/cg -> three levels up).
ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

# Layers with a meaning to the game (see assets/physics.json).
LAYER_DEFAULT = 0
LAYER_BIKE = 9
LAYER_GROUND = 8
LAYER_DEBRIS = 13
LAYER_ZONE = 2  # triggers that only the bike's colliders should meet


def rnd(v, digits=4):
    """Rounds floats (also inside lists) so the files stay small and diff well."""
    if isinstance(v, float):
        r = round(v, digits)
        return 0.0 if r == 0 else r
    if isinstance(v, (list, tuple)):
        return [rnd(x, digits) for x in v]
    if isinstance(v, dict):
        return {k: rnd(x, digits) for k, x in v.items()}
    return v


def obj(name, components=None, children=None, position=None, rotation=None, scale=None,
        tag=None, layer=None, active=None, oid=None):
    o = {}
    if oid:
        o["id"] = oid
    o["name"] = name
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if position is not None:
        o["position"] = list(position)
    if rotation:
        o["rotation"] = rotation
    if scale is not None:
        o["scale"] = list(scale)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def comp(type_name, **fields):
    c = {"type": type_name}
    c.update(fields)
    return c


def batched(o):
    """Scenery whose shapes keep their look: the engine draws all the shapes of the object and of
    its children from triangles prepared once (ShapeBatch), culled by the camera."""
    if o is not None:
        o.setdefault("components", []).append(comp("ShapeBatch"))
    return o


# ---------------------------------------------------------------- shapes (ShapeRenderer)

def _shape(kind, order, color, **kw):
    c = {"type": "ShapeRenderer", "kind": kind, "color": color, "sortingOrder": order}
    for k, v in kw.items():
        if v is not None:
            c[k] = v
    return c


def poly(points, color, order, outline=None, outline_width=None):
    return _shape("polygon", order, color, points=[list(p) for p in points],
                  outlineColor=outline, outlineWidth=outline_width if outline else None)


def circle(radius, color, order, offset=None, outline=None, outline_width=None, segments=None):
    return _shape("circle", order, color, radius=radius, offset=list(offset) if offset else None,
                  outlineColor=outline, outlineWidth=outline_width if outline else None, segments=segments)


def rrect(size, radius, color, order, offset=None, pivot=None, angle=None, outline=None, outline_width=None):
    return _shape("roundedRect", order, color, size=list(size), radius=radius,
                  offset=list(offset) if offset else None, pivot=list(pivot) if pivot else None,
                  angle=angle, outlineColor=outline, outlineWidth=outline_width if outline else None)


def rect(size, color, order, offset=None, pivot=None, angle=None):
    return _shape("rect", order, color, size=list(size), offset=list(offset) if offset else None,
                  pivot=list(pivot) if pivot else None, angle=angle)


def gradient(size, bottom, top, order, offset=None, pivot=None, fill_view=None):
    return _shape("gradient", order, bottom, colorTop=top, size=list(size),
                  offset=list(offset) if offset else None, pivot=list(pivot) if pivot else None,
                  fillView=fill_view)


def line(points, width, color, order, closed=False):
    return _shape("outline" if closed else "lineStrip", order, color, points=[list(p) for p in points], width=width)


INK = "#1c1d22"


def inked(shape, width=0.018, color=INK):
    """The cartoon outline on a filled shape."""
    shape["outlineWidth"] = width
    shape["outlineColor"] = color
    return shape


# ---------------------------------------------------------------- colours

def hex_to_rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def rgb_to_hex(rgb, alpha=None):
    r, g, b = (max(0, min(255, int(round(c * 255)))) for c in rgb)
    s = "#%02x%02x%02x" % (r, g, b)
    if alpha is not None:
        s += "%02x" % max(0, min(255, int(round(alpha * 255))))
    return s


def shade(h, factor):
    """factor < 1 darkens, > 1 lightens (towards white)."""
    r, g, b = hex_to_rgb(h)
    if factor <= 1:
        return rgb_to_hex((r * factor, g * factor, b * factor))
    t = factor - 1
    return rgb_to_hex((r + (1 - r) * t, g + (1 - g) * t, b + (1 - b) * t))


def mix(a, b, t):
    ra, rb = hex_to_rgb(a), hex_to_rgb(b)
    return rgb_to_hex(tuple(x + (y - x) * t for x, y in zip(ra, rb)))


def alpha(h, a):
    return rgb_to_hex(hex_to_rgb(h), a)


# ---------------------------------------------------------------- geometry

def v_add(a, b):
    return (a[0] + b[0], a[1] + b[1])


def v_sub(a, b):
    return (a[0] - b[0], a[1] - b[1])


def v_scale(a, s):
    return (a[0] * s, a[1] * s)


def v_len(a):
    return math.hypot(a[0], a[1])


def v_norm(a):
    length = v_len(a)
    return (a[0] / length, a[1] / length) if length > 1e-9 else (0.0, 0.0)


def v_perp(a):
    return (-a[1], a[0])


def v_rot(a, deg):
    r = math.radians(deg)
    c, s = math.cos(r), math.sin(r)
    return (a[0] * c - a[1] * s, a[0] * s + a[1] * c)


def lerp2(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def bar(a, b, width_a, width_b=None):
    """A tapered bar from a to b as a 4-point polygon."""
    if width_b is None:
        width_b = width_a
    n = v_perp(v_norm(v_sub(b, a)))
    return [v_add(a, v_scale(n, width_a / 2)), v_add(b, v_scale(n, width_b / 2)),
            v_sub(b, v_scale(n, width_b / 2)), v_sub(a, v_scale(n, width_a / 2))]


def capsule_points(a, b, width, segments=6):
    """A bar with round ends from a to b."""
    d = v_norm(v_sub(b, a))
    n = v_perp(d)
    r = width / 2
    pts = []
    base = math.atan2(n[1], n[0])
    for i in range(segments + 1):  # round end at b, from +n through +d to -n
        t = base - math.pi * i / segments
        pts.append(v_add(b, (math.cos(t) * r, math.sin(t) * r)))
    for i in range(segments + 1):  # round end at a, from -n through -d to +n
        t = base + math.pi - math.pi * i / segments
        pts.append(v_add(a, (math.cos(t) * r, math.sin(t) * r)))
    return pts


def arc(centre, radius, start_deg, end_deg, segments):
    return [v_add(centre, (math.cos(math.radians(start_deg + (end_deg - start_deg) * i / segments)) * radius,
                           math.sin(math.radians(start_deg + (end_deg - start_deg) * i / segments)) * radius))
            for i in range(segments + 1)]


def translate(points, d):
    return [v_add(p, d) for p in points]


def rotate_points(points, deg, about=(0.0, 0.0)):
    return [v_add(about, v_rot(v_sub(p, about), deg)) for p in points]


def scale_points(points, s, about=(0.0, 0.0)):
    return [v_add(about, v_scale(v_sub(p, about), s)) for p in points]


def polyline_offset(points, dist):
    """Offsets an open polyline along its left normals (positive dist: to the left of travel)."""
    out = []
    n = len(points)
    for i in range(n):
        if i == 0:
            d = v_norm(v_sub(points[1], points[0]))
        elif i == n - 1:
            d = v_norm(v_sub(points[-1], points[-2]))
        else:
            d1 = v_norm(v_sub(points[i], points[i - 1]))
            d2 = v_norm(v_sub(points[i + 1], points[i]))
            d = v_norm(v_add(d1, d2))
            if d == (0.0, 0.0):
                d = d1
        nrm = v_perp(d)
        # Keep the offset's thickness at corners (miter), bounded.
        if 0 < i < n - 1:
            d1 = v_norm(v_sub(points[i], points[i - 1]))
            cos_half = max(0.5, abs(nrm[0] * v_perp(d1)[0] + nrm[1] * v_perp(d1)[1]))
            out.append(v_add(points[i], v_scale(nrm, dist / cos_half)))
        else:
            out.append(v_add(points[i], v_scale(nrm, dist)))
    return out


# ---------------------------------------------------------------- writing

def _inline(v):
    """Numbers, points and point lists go on one line; objects get a line per member."""
    if isinstance(v, dict):
        return False
    if isinstance(v, list):
        return all(not isinstance(x, (dict, list)) or (isinstance(x, list) and _inline(x)) for x in v)
    return True


def dumps(v, indent=0):
    pad = " " * indent
    if _inline(v):
        return json.dumps(v, ensure_ascii=False, separators=(",", ":"))
    if isinstance(v, dict) and all(_inline(x) for x in v.values()):
        one = json.dumps(v, ensure_ascii=False, separators=(",", ":"))
        if len(one) <= 160:
            return one
    if isinstance(v, list):
        items = [pad + " " + dumps(x, indent + 1) for x in v]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    items = [pad + " " + json.dumps(k) + ":" + dumps(x, indent + 1) for k, x in v.items()]
    return "{\n" + ",\n".join(items) + "\n" + pad + "}"


def write_json(rel_path, doc):
    """Writes repo-relative JSON: a line per object member, points and numbers inline."""
    path = os.path.join(ROOT, rel_path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = dumps(rnd(doc))
    with open(path, "w", encoding="utf-8") as f:
        f.write(text + "\n")
    return path


def write_text(rel_path, text):
    """Writes a repo-relative text file (input scripts)."""
    path = os.path.join(ROOT, rel_path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return path
