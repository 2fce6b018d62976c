"""The drawn motocross bike: wheels, frame, engine, exhaust, plastics, fork and bars, all placed
from a few key points (the axles from the physical set-up, the rider's hands, seat and feet)."""
import math

from .common import (arc, bar, inked, capsule_points, circle, lerp2, line, mix, obj, poly, rect, rrect, shade,
                     v_add, v_len, v_norm, v_perp, v_scale, v_sub)

# Sorting orders of the bike's pieces (rider: 14 far leg, 21..30 the rest).
O_WHEEL = 10
O_SWINGARM = 13
O_FRAME = 15
O_ENGINE = 16
O_EXHAUST = 18
O_PLASTIC = 19
O_FORK = 20
O_BARS = 25

TYRE = "#1e1f23"
TYRE_SIDE = "#2c2e33"
METAL = "#b9bec7"
DARK_METAL = "#4a4e57"
ENGINE = "#5a5f69"
ENGINE_DARK = "#3a3e46"


class Geometry:
    """Key points of the bike body in the root's local space."""

    def __init__(self, setup, rider_points, rider_offset, rider_scale):
        def rp(name):
            x, y = rider_points[name]
            return (rider_offset[0] + x * rider_scale, rider_offset[1] + y * rider_scale)

        self.R = setup["wheel_radius"]
        self.front_axle = tuple(setup["front_axle"])
        self.back_axle = tuple(setup["back_axle"])
        self.hand = rp("hand")
        self.hip = rp("hip")
        self.foot = rp("foot")
        # Bars a little ahead of and above the grip; the fork runs from the clamp to the axle.
        self.grip = self.hand
        self.clamp = v_add(self.grip, (0.13, -0.03))
        self.fork_dir = v_norm(v_sub(self.front_axle, self.clamp))
        self.head_top = v_add(self.clamp, v_scale(self.fork_dir, 0.07))
        self.head_bottom = v_add(self.clamp, v_scale(self.fork_dir, 0.27))
        self.peg = v_add(self.foot, (0.0, -0.07))
        self.pivot = v_add(self.peg, (-0.2, 0.06))
        self.seat_y = self.hip[1] - 0.115
        self.seat_front = (self.hip[0] + 0.32, self.seat_y + 0.04)
        self.seat_back = (self.hip[0] - 0.5, self.seat_y + 0.075)


def knobby(radius, knobs, depth):
    pts = []
    for i in range(knobs * 2):
        for j in range(2):
            a = math.pi * 2 * (i * 2 + j) / (knobs * 4)
            r = radius if i % 2 == 0 else radius - depth
            pts.append((math.cos(a) * r, math.sin(a) * r))
    return pts


def wheel_parts(g, p, front):
    """A spoked wheel, drawn about its own centre (it turns with the wheel's body)."""
    R = g.R
    rim = p["rim"]
    spokes = []
    n = 18
    for i in range(n):
        a = 2 * math.pi * i / n
        b = a + (0.9 if i % 2 == 0 else -0.9)
        spokes.append((math.cos(a) * R * 0.15, math.sin(a) * R * 0.15))
        spokes.append((math.cos(b) * R * 0.7, math.sin(b) * R * 0.7))
    parts = [
        obj("tyre", [inked(poly(knobby(R, 22, 0.035), TYRE, O_WHEEL))]),
        obj("sidewall", [circle(R * 0.87, TYRE_SIDE, O_WHEEL)]),
        obj("rim", [circle(R * 0.74, rim, O_WHEEL + 1)]),
        obj("rimWell", [circle(R * 0.69, shade(rim, 0.55), O_WHEEL + 1)]),
        obj("rimShine", [line(arc((0, 0), R * 0.715, 100, 160, 6), 0.02, shade(rim, 1.45), O_WHEEL + 1)]),
        obj("spokes", [line(spokes, 0.014, "#d4d8de", O_WHEEL + 1, closed=True)]),
    ]
    if front:
        disc = [circle(R * 0.36, "#9aa0aa", O_WHEEL + 2), circle(R * 0.3, "#6a707a", O_WHEEL + 2)]
        holes = [circle(0.018, "#4a4e57", O_WHEEL + 2, offset=(math.cos(a) * R * 0.33, math.sin(a) * R * 0.33))
                 for a in [2 * math.pi * k / 8 for k in range(8)]]
        parts.append(obj("disc", disc + holes))
    else:
        sprocket = knobby(R * 0.34, 16, 0.025)
        parts.append(obj("sprocket", [poly(sprocket, "#8a8f98", O_WHEEL + 2),
                                      circle(R * 0.24, "#5a5f68", O_WHEEL + 2)]))
    parts.append(obj("hub", [circle(R * 0.14, METAL, O_WHEEL + 3), circle(R * 0.06, DARK_METAL, O_WHEEL + 3)]))
    return parts


def decal_shapes(p, box_min, box_max, order):
    """The skin's graphic inside a box (shroud and side panel)."""
    (x0, y0), (x1, y1) = box_min, box_max
    w, h = x1 - x0, y1 - y0
    a = p["accent"]
    kind = p["decal"]
    at = lambda u, v: (x0 + u * w, y0 + v * h)
    shapes = []
    if kind == "stripes":
        for u in (0.15, 0.42):
            shapes.append(poly([at(u, 0.0), at(u + 0.16, 0.0), at(u + 0.36, 1.0), at(u + 0.2, 1.0)], a, order))
    elif kind == "chevron":
        for u in (0.1, 0.45):
            shapes.append(poly([at(u, 0.0), at(u + 0.14, 0.0), at(u + 0.34, 0.5), at(u + 0.14, 1.0), at(u, 1.0),
                                at(u + 0.2, 0.5)], a, order))
    elif kind == "checker":
        cols, rows = 6, 2
        for i in range(cols):
            for j in range(rows):
                if (i + j) % 2 == 0:
                    shapes.append(rect((w / cols, h * 0.3 / rows), a, order,
                                       offset=at((i + 0.5) / cols, 0.55 + (j + 0.5) * 0.3 / rows)))
    elif kind == "cross":
        c = at(0.5, 0.5)
        s = min(w, h) * 0.8
        shapes.append(rect((s, s * 0.32), a, order, offset=c))
        shapes.append(rect((s * 0.32, s), a, order, offset=c))
    elif kind == "flames":
        pts = [at(0.0, 0.2)]
        for k, u in enumerate((0.22, 0.4, 0.6, 0.8, 1.0)):
            pts.append(at(u, 0.85 if k % 2 == 0 else 0.55))
            pts.append(at(u - 0.04, 0.35 if k % 2 == 0 else 0.2))
        pts.append(at(0.0, 0.05))
        shapes.append(poly([at(0.0, 0.05), at(0.2, 0.75), at(0.3, 0.4), at(0.5, 0.95), at(0.58, 0.45),
                            at(0.8, 0.85), at(0.85, 0.4), at(1.0, 0.6), at(0.95, 0.05)], a, order))
        shapes.append(poly([at(0.05, 0.05), at(0.25, 0.5), at(0.35, 0.3), at(0.52, 0.65), at(0.6, 0.3),
                            at(0.78, 0.55), at(0.85, 0.05)], shade(a, 1.35), order))
    elif kind == "stars":
        for (u, v, s) in ((0.25, 0.5, 0.32), (0.62, 0.62, 0.22), (0.8, 0.3, 0.16)):
            c = at(u, v)
            r = min(w, h) * s
            pts = []
            for k in range(10):
                ang = math.pi / 2 + math.pi * k / 5
                rr = r if k % 2 == 0 else r * 0.45
                pts.append((c[0] + math.cos(ang) * rr, c[1] + math.sin(ang) * rr))
            shapes.append(poly(pts, a, order))
    elif kind == "bolt":
        shapes.append(poly([at(0.05, 0.6), at(0.45, 0.75), at(0.42, 0.55), at(0.95, 0.6), at(0.55, 0.25),
                            at(0.58, 0.45), at(0.05, 0.35)], a, order))
    elif kind == "camo":
        blobs = ((0.2, 0.3, 0.16), (0.5, 0.7, 0.2), (0.8, 0.35, 0.15), (0.35, 0.8, 0.1), (0.7, 0.15, 0.1))
        for k, (u, v, s) in enumerate(blobs):
            shapes.append(circle(min(w, h) * s * 1.6, a if k % 2 == 0 else shade(p["plastic2"], 0.8), order,
                                 offset=at(u, v)))
    elif kind == "wave":
        top = [at(u / 10, 0.45 + 0.18 * math.sin(u * 0.9)) for u in range(11)]
        bottom = [at(u / 10, 0.2 + 0.18 * math.sin(u * 0.9)) for u in range(10, -1, -1)]
        shapes.append(poly(top + bottom, a, order))
    return shapes


def body_parts(g, p):
    """Everything drawn on the bike's body, back to front."""
    R = g.R
    pl, pl2 = p["plastic"], p["plastic2"]
    frame = p["frame"]
    parts = []

    # Swingarm and chain, from the pivot to the back axle.
    ba = g.back_axle
    parts.append(obj("swingarm", [poly(bar(g.pivot, ba, 0.14, 0.09), frame, O_SWINGARM),
                                  poly(bar(lerp2(g.pivot, ba, 0.15), lerp2(g.pivot, ba, 0.9), 0.04, 0.03),
                                       shade(frame, 1.3), O_SWINGARM)]))
    chain_top = [v_add(g.pivot, (0.05, 0.07)), v_add(ba, (0, R * 0.32))]
    chain_bottom = [v_add(ba, (0, -R * 0.32)), v_add(g.pivot, (0.08, -0.04))]
    parts.append(obj("chain", [line(chain_top, 0.025, "#2a2c30", O_SWINGARM + 1),
                               line(chain_bottom, 0.025, "#2a2c30", O_SWINGARM + 1)]))
    # Rear shock: spring between the frame under the seat and the swingarm.
    shock_top = (g.hip[0] - 0.02, g.seat_y - 0.05)
    shock_bottom = lerp2(g.pivot, ba, 0.3)
    spring = []
    for k in range(9):
        t = 0.15 + 0.7 * k / 8
        c = lerp2(shock_top, shock_bottom, t)
        n = v_perp(v_norm(v_sub(shock_bottom, shock_top)))
        spring.append(v_add(c, v_scale(n, 0.045 if k % 2 == 0 else -0.045)))
    parts.append(obj("shock", [poly(bar(shock_top, shock_bottom, 0.05), DARK_METAL, O_FRAME),
                               line(spring, 0.028, p["accent"] if p["accent"] != pl else "#f0c419", O_FRAME)]))

    # Frame: head tube, down tube to the cradle, spine under the tank to the seat rails.
    ht, hb = g.head_top, g.head_bottom
    cradle_front = v_add(g.peg, (0.36, -0.12))
    cradle_back = v_add(g.peg, (-0.05, -0.24))
    spine_end = (g.hip[0] - 0.05, g.seat_y - 0.06)
    rail_end = (g.seat_back[0] + 0.1, g.seat_back[1] - 0.08)
    tubes = [
        (ht, v_add(spine_end, (0.0, 0.0)), 0.08),
        (hb, cradle_front, 0.075),
        (cradle_front, cradle_back, 0.06),
        (cradle_back, g.pivot, 0.07),
        (g.pivot, spine_end, 0.07),
        (spine_end, rail_end, 0.05),
        (cradle_back, rail_end, 0.04),
    ]
    parts.append(obj("frame", [poly(capsule_points(a, b, w, 4), frame, O_FRAME) for a, b, w in tubes] +
                     [poly(capsule_points(ht, hb, 0.1, 4), shade(frame, 0.85), O_FRAME)]))

    # Engine: crankcase between the wheels, cylinder rising under the tank, skid plate below.
    pg = g.peg
    case = [v_add(pg, d) for d in ((-0.22, 0.07), (0.08, 0.13), (0.3, 0.1), (0.34, -0.08), (0.2, -0.2),
                                   (-0.06, -0.2), (-0.2, -0.1))]
    cyl = [v_add(pg, d) for d in ((0.06, 0.1), (0.3, 0.08), (0.4, 0.3), (0.16, 0.36))]
    fins = []
    for k in range(4):
        t = 0.22 + k * 0.19
        a = lerp2(cyl[0], cyl[3], t)
        b = lerp2(cyl[1], cyl[2], t)
        fins.append(line([v_add(a, (-0.02, 0)), v_add(b, (0.02, 0))], 0.024, shade(ENGINE, 1.35), O_ENGINE))
    skid = [v_add(pg, d) for d in ((-0.08, -0.2), (0.22, -0.2), (0.36, -0.06), (0.38, -0.1), (0.25, -0.25),
                                   (-0.06, -0.25))]
    parts.append(obj("engine", [inked(poly(cyl, ENGINE_DARK, O_ENGINE)), inked(poly(case, ENGINE, O_ENGINE))] + fins +
                     [circle(0.1, METAL, O_ENGINE, offset=v_add(pg, (0.12, -0.06))),
                      circle(0.06, shade(METAL, 0.8), O_ENGINE, offset=v_add(pg, (0.12, -0.06))),
                      poly(skid, "#2f3238", O_ENGINE)]))
    cyl_top = cyl[2]

    # Exhaust: header from the cylinder, under the frame and up to a silencer by the rear fender.
    head_out = v_add(cyl_top, (0.0, -0.06))
    s_front = (g.hip[0] - 0.05, g.seat_y - 0.11)
    s_back = (g.seat_back[0] - 0.12, g.seat_back[1] - 0.05)
    header = [head_out, v_add(head_out, (0.08, -0.06)), v_add(head_out, (0.1, -0.2)),
              v_add(pg, (0.28, -0.02)), v_add(pg, (0.1, 0.1)), v_add(pg, (-0.15, 0.14)), s_front]
    parts.append(obj("exhaust", [
        line(header, 0.065, "#8d939c", O_EXHAUST),
        line(header, 0.03, "#c4c9d0", O_EXHAUST),
        inked(poly(capsule_points(s_front, s_back, 0.15, 5), "#d0d4da", O_EXHAUST)),
        poly(bar(lerp2(s_front, s_back, 0.35), lerp2(s_front, s_back, 0.55), 0.155), shade(pl2, 0.9), O_EXHAUST),
        circle(0.045, "#2a2c30", O_EXHAUST, offset=v_add(s_back, (-0.02, 0.0))),
    ]))

    # Rear fender and side panel (number plate).
    sb = g.seat_back
    fender = [v_add(sb, (0.25, -0.02)), v_add(sb, (-0.15, 0.02)), v_add(sb, (-0.48, 0.08)), v_add(sb, (-0.5, 0.04)),
              v_add(sb, (-0.2, -0.06)), v_add(sb, (0.3, -0.13))]
    parts.append(obj("rearFender", [inked(poly(fender, pl, O_PLASTIC))]))
    plate_min = (g.hip[0] - 0.42, g.seat_y - 0.24)
    plate_max = (g.hip[0] + 0.02, g.seat_y - 0.01)
    side = [(plate_min[0], plate_max[1]), (plate_max[0] + 0.05, plate_max[1]), (plate_max[0], plate_min[1]),
            (plate_min[0] + 0.12, plate_min[1] - 0.02)]
    parts.append(obj("sidePanel", [inked(poly(side, pl2, O_PLASTIC))] +
                     decal_shapes(p, (plate_min[0] + 0.08, plate_min[1] + 0.02), (plate_max[0] - 0.02, plate_max[1] - 0.03),
                                  O_PLASTIC)))

    # Seat.
    sf = g.seat_front
    seat = [v_add(sb, (-0.02, 0.0)), v_add(sb, (0.15, 0.06)), (g.hip[0], g.seat_y + 0.05), v_add(sf, (0.02, 0.03)),
            v_add(sf, (0.06, -0.05)), (g.hip[0], g.seat_y - 0.03), v_add(sb, (0.05, -0.05))]
    parts.append(obj("seat", [inked(poly(seat, p["seat"], O_PLASTIC)),
                              line([v_add(sb, (0.12, 0.045)), (g.hip[0], g.seat_y + 0.035), v_add(sf, (0.0, 0.02))],
                                   0.012, shade(p["seat"], 1.6), O_PLASTIC)]))

    # Tank and radiator shroud, from the seat to the head tube.
    t_top_front = v_add(ht, (-0.06, -0.02))
    tank = [v_add(sf, (-0.02, -0.02)), v_add(sf, (0.12, 0.06)), v_add(t_top_front, (0.0, 0.02)), v_add(hb, (0.02, -0.02)),
            v_add(hb, (0.06, -0.12)), v_add(sf, (0.16, -0.28)), v_add(sf, (-0.04, -0.1))]
    parts.append(obj("tank", [inked(poly(tank, pl, O_PLASTIC))]))
    shroud_min = v_add(sf, (0.02, -0.25))
    shroud_max = v_add(hb, (0.0, -0.04))
    shroud = [v_add(sf, (0.0, -0.11)), v_add(sf, (0.2, -0.02)), v_add(hb, (0.03, -0.04)), v_add(hb, (0.08, -0.16)),
              v_add(sf, (0.2, -0.32)), v_add(sf, (0.04, -0.24))]
    parts.append(obj("shroud", [inked(poly(shroud, pl2, O_PLASTIC))] +
                     decal_shapes(p, v_add(shroud_min, (0.05, 0.03)), v_add(shroud_max, (-0.05, -0.02)), O_PLASTIC) +
                     [line([v_add(sf, (0.12, 0.05)), v_add(t_top_front, (-0.02, 0.03))], 0.02, shade(pl, 1.4),
                           O_PLASTIC)]))

    # Fork: stanchion, slider, guard; triple clamps.
    fa = g.front_axle
    fd = g.fork_dir
    slider_top = v_add(fa, v_scale(fd, -0.55))
    parts.append(obj("fork", [
        poly(bar(g.clamp, slider_top, 0.065), p["fork"], O_FORK),
        poly(capsule_points(slider_top, v_add(fa, v_scale(fd, 0.03)), 0.095, 4), DARK_METAL, O_FORK),
        poly(bar(v_add(slider_top, v_scale(fd, 0.05)), v_add(fa, v_scale(fd, -0.12)), 0.11, 0.1), pl2, O_FORK),
        poly(capsule_points(v_add(g.clamp, v_scale(fd, -0.01)), v_add(g.clamp, v_scale(fd, 0.05)), 0.13, 3),
             DARK_METAL, O_FORK),
        poly(capsule_points(hb, v_add(hb, v_scale(fd, 0.05)), 0.12, 3), DARK_METAL, O_FORK),
        circle(0.04, METAL, O_FORK, offset=fa),
    ]))

    # Front fender and number plate.
    fn = v_perp(fd)  # points forward-up along the wheel's top
    f_top = v_add(fa, v_scale(fd, -(R + 0.08)))
    fender_f = [v_add(f_top, (-0.18, 0.02)), v_add(f_top, (0.05, 0.05)), v_add(f_top, (0.35, 0.02)),
                v_add(f_top, (0.55, -0.06)), v_add(f_top, (0.52, -0.09)), v_add(f_top, (0.25, -0.05)),
                v_add(f_top, (-0.15, -0.05))]
    parts.append(obj("frontFender", [inked(poly(fender_f, pl, O_FORK))]))
    plate_c = v_add(g.clamp, v_scale(fd, 0.02))
    plate = [v_add(plate_c, (0.05, 0.1)), v_add(plate_c, (0.16, 0.07)), v_add(plate_c, (0.15, -0.2)),
             v_add(plate_c, (0.06, -0.26))]
    parts.append(obj("numberPlate", [inked(poly(plate, pl2, O_FORK)),
                                     line([v_add(plate_c, (0.09, 0.04)), v_add(plate_c, (0.1, -0.16))], 0.025, pl,
                                          O_FORK)]))

    # Handlebar: from the clamp back to the grip, with a lever.
    grip_end = v_add(g.grip, (-0.02, 0.0))
    bar_pts = [v_add(g.clamp, (0.0, 0.01)), v_add(g.clamp, (-0.02, 0.08)), v_add(grip_end, (0.02, 0.06)), grip_end]
    parts.append(obj("bars", [line(bar_pts, 0.04, "#2a2c30", O_BARS),
                              poly(capsule_points(v_add(g.grip, (0.02, 0.02)), v_add(g.grip, (-0.04, -0.02)), 0.06, 3),
                                   "#15161a", O_BARS),
                              line([v_add(g.grip, (0.02, 0.05)), v_add(g.grip, (0.14, 0.02))], 0.018, METAL, O_BARS)]))

    # Foot peg.
    parts.append(obj("peg", [poly(capsule_points(v_add(g.peg, (-0.06, 0)), v_add(g.peg, (0.06, 0)), 0.04, 3),
                                  METAL, O_FRAME + 1)]))
    return parts


def mix_tone(p):
    return mix(p["plastic"], "#000000", 0.3)
