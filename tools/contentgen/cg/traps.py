"""Level objects that fire, blow up, move, turn, drop and reveal: one function per object, each
returning the objects to put in a level (with its fields), and the prefabs they spawn.

Every function takes the object's name (also the prefix of the ids it makes, so two of the same
kind can share a level), where it stands, and the fields of its component as keyword arguments
with the component's own names. README.md lists them."""
import math

from .common import (LAYER_DEFAULT, LAYER_GROUND, alpha, circle, comp, inked, line, obj, poly, rect, rrect, shade)
from .fx import O_BOOM, life

O_CARRIAGE = -30  # guns and machinery behind the bike
O_CRATE = -12
O_SAW = 4         # behind the bike's wheels, in front of the props
O_SHOT = 34       # projectiles fly in front of the bike

CRATE_RED = "#d8412f"
CRATE_DARK = "#a3301f"
WOOD = "#b7834f"
WOOD_DARK = "#8a5e34"
IRON = "#3b3f46"
IRON_LIGHT = "#6b727c"
STEEL = "#aeb5be"
STEEL_DARK = "#6f7782"
HAZARD = "#ffd23a"

TNT_BOOM = "Fx/TNTBoom"
MUZZLE = "Fx/MuzzleBlast"
CANNONBALL = "Traps/Cannonball"
PUSH_BALL = "Traps/PushBall"
FUSE = "Traps/Fuse"


# ---------------------------------------------------------------- prefabs

def tnt_boom():
    """A crate going off: a white flash, a fireball, black smoke, flying planks and sparks, and a
    short shove (a Bounce) for a bike close enough to feel it."""
    kids = [obj("flash", [circle(0.8, "#fffbe6c0", O_BOOM + 3), life(life=0.18, fadeOut=0.15, scaleFrom=0.4,
                                                                      scaleTo=2.8)])]
    fire = [("#ff8a1c", 0.7, (0.0, 0.1), 0.6), ("#ffc83a", 0.5, (0.35, 0.3), 0.5),
            ("#ff5a14", 0.55, (-0.4, 0.2), 0.55), ("#ffe680", 0.35, (0.05, 0.5), 0.42),
            ("#e84a12", 0.45, (0.2, -0.15), 0.5)]
    for i, (c, r, off, t) in enumerate(fire):
        kids.append(obj("fire%d" % i, [circle(r, c, O_BOOM + 2),
                                       life(life=t, fadeOut=t * 0.6, scaleFrom=0.5, scaleTo=2.4,
                                            velocity=[off[0] * 2.5, off[1] * 2 + 0.8], spread=0.25)],
                        position=list(off)))
    for i in range(6):
        a = math.radians(30 + i * 24)
        kids.append(obj("smoke%d" % i, [circle(0.5, "#2f2c2cd8", O_BOOM),
                                        life(life=1.8, delay=0.08, fadeIn=0.1, fadeOut=1.1, scaleFrom=0.5,
                                             scaleTo=2.4, velocity=[math.cos(a) * 1.6, math.sin(a) * 1.1 + 1.4],
                                             spread=0.35)],
                        position=[math.cos(a) * 0.3, math.sin(a) * 0.3]))
    for i in range(8):
        a = math.radians(i * 45 + 20)
        speed = 6 + (i % 3) * 1.5
        kids.append(obj("plank%d" % i, [inked(rect((0.42, 0.11), WOOD if i % 2 else CRATE_RED, O_BOOM + 1), 0.012),
                                        life(life=1.1, fadeOut=0.4, velocity=[math.cos(a) * speed,
                                                                              math.sin(a) * speed + 3],
                                             acceleration=[0, -16], spin=540 if i % 2 else -420, spread=0.3)],
                        rotation=math.degrees(a)))
    for i in range(10):
        a = math.radians(i * 36 + 5)
        kids.append(obj("spark%d" % i, [poly([(-0.1, -0.025), (0.1, -0.01), (0.1, 0.01), (-0.1, 0.025)],
                                             "#ffe38a", O_BOOM + 4),
                                        life(life=0.5, fadeOut=0.3, velocity=[math.cos(a) * 9, math.sin(a) * 9 + 2],
                                             acceleration=[0, -14], spread=0.35)],
                        rotation=math.degrees(a)))
    push = obj("Shove", [comp("CircleCollider", isTrigger=True, radius=1.6), comp("Bounce", Force=220)])
    return obj("TNTBoom", [life(life=1.9, fadeOut=0)], kids + [push])


def muzzle_blast():
    """The blast at a gun's mouth: a ring of flame, a puff of grey smoke, no shove."""
    kids = [obj("flash", [circle(0.45, "#fff3c0e0", O_BOOM + 3), life(life=0.14, fadeOut=0.12, scaleFrom=0.6,
                                                                       scaleTo=2.6)]),
            obj("fire", [circle(0.35, "#ffb02a", O_BOOM + 2), life(life=0.25, fadeOut=0.18, scaleFrom=0.5, scaleTo=2.0)])]
    for i in range(5):
        a = math.radians(i * 72 + 15)
        kids.append(obj("smoke%d" % i, [circle(0.28, "#8f9096b0", O_BOOM),
                                        life(life=1.0, delay=0.04, fadeIn=0.05, fadeOut=0.7, scaleFrom=0.5,
                                             scaleTo=2.2, velocity=[math.cos(a) * 1.2, math.sin(a) * 0.8 + 0.6],
                                             spread=0.3)],
                        position=[math.cos(a) * 0.2, math.sin(a) * 0.2]))
    return obj("MuzzleBlast", [life(life=1.1, fadeOut=0)], kids)


def cannonball():
    """An iron ball that kills on contact ("die"); it falls slowly, so it crosses the track."""
    return obj("Cannonball", [comp("RigidBody", mass=3, gravityScale=0.25, linearDrag=0, angularDrag=0.05, bullet=True),
                              comp("CircleCollider", radius=0.32, friction=0.3, bounciness=0.2),
                              inked(circle(0.32, IRON, O_SHOT), 0.025),
                              circle(0.1, IRON_LIGHT, O_SHOT + 1, offset=(-0.1, 0.11))],
               tag="die", layer=LAYER_DEFAULT)


def push_ball():
    """A big padded ball that does not kill but knocks the bike back (its Bounce gets the gun's
    Force when fired)."""
    return obj("PushBall", [comp("RigidBody", mass=4, gravityScale=0.2, linearDrag=0, bullet=True),
                            comp("CircleCollider", radius=0.45, friction=0.5, bounciness=0.4),
                            comp("CircleCollider", isTrigger=True, radius=0.65),
                            comp("Bounce", Force=0),
                            inked(circle(0.45, "#e8483a", O_SHOT), 0.025),
                            poly([(-0.45, 0.0), (0.45, 0.0), (0.42, 0.12), (-0.42, 0.12)], "#f6f6f2", O_SHOT + 1),
                            circle(0.12, "#ff9a8a", O_SHOT + 2, offset=(-0.15, 0.2))],
               layer=LAYER_DEFAULT)


def fuse():
    """The burning fuse a touched crate throws: tagged "jump", it sets off a blast zone that
    waits for it; harmless to the rider."""
    return obj("Fuse", [comp("RigidBody", mass=0.5, gravityScale=1, linearDrag=0.1),
                        comp("CircleCollider", radius=0.14, friction=0.4, bounciness=0.3),
                        comp("FxEmitter", prefab="Fx/SmokePuffDark", interval=0.04, jitter=0.3,
                             offsetJitter=[0.05, 0.05]),
                        circle(0.14, "#ff7a1c", O_SHOT), circle(0.08, "#fff1a0", O_SHOT + 1)],
               tag="jump", layer=LAYER_DEFAULT)


def prefabs():
    """resource path -> prefab document."""
    return {TNT_BOOM: tnt_boom(), MUZZLE: muzzle_blast(), CANNONBALL: cannonball(), PUSH_BALL: push_ball(),
            FUSE: fuse()}


# ---------------------------------------------------------------- looks

def crate_shapes(size=1.0, order=O_CRATE):
    h = size / 2
    shapes = [inked(rect((size, size), CRATE_RED, order), 0.03),
              rect((size * 0.9, size * 0.14), CRATE_DARK, order + 1, offset=(0, h * 0.62)),
              rect((size * 0.9, size * 0.14), CRATE_DARK, order + 1, offset=(0, -h * 0.62)),
              rrect((size * 0.7, size * 0.34), 0.05, HAZARD, order + 2),
              comp("TextRenderer", text="TNT", fontSize=size * 0.28, color="#1c1d22", bold=True,
                   sortingOrder=order + 3)]
    for sx in (-1, 1):
        shapes.append(circle(size * 0.04, "#5a2a1a", order + 2, offset=(sx * h * 0.78, h * 0.78)))
        shapes.append(circle(size * 0.04, "#5a2a1a", order + 2, offset=(sx * h * 0.78, -h * 0.78)))
    return shapes


def saw_shapes(radius, order=O_SAW, teeth=None):
    """A blade with hooked teeth, a bright rim, a darker web with holes and a hub."""
    teeth = teeth or max(10, int(radius * 13))
    step = math.pi * 2 / teeth
    pts = []
    for i in range(teeth):
        a = i * step
        pts += [(math.cos(a) * radius * 0.78, math.sin(a) * radius * 0.78),
                (math.cos(a + step * 0.7) * radius, math.sin(a + step * 0.7) * radius),
                (math.cos(a + step * 0.78) * radius * 0.9, math.sin(a + step * 0.78) * radius * 0.9)]
    shapes = [inked(poly(pts, "#d6dbe2", order), 0.02),
              circle(radius * 0.8, STEEL, order + 1),
              inked(circle(radius * 0.62, STEEL_DARK, order + 2), 0.015)]
    for k in range(3):
        a = math.pi * 2 * k / 3 + 0.4
        shapes.append(circle(radius * 0.13, shade(STEEL_DARK, 0.7), order + 3,
                             offset=(math.cos(a) * radius * 0.38, math.sin(a) * radius * 0.38)))
    shapes += [inked(circle(radius * 0.2, STEEL, order + 3), 0.015), circle(radius * 0.07, IRON, order + 4),
               poly([(radius * 0.66, -0.03), (radius * 0.78, -0.03), (radius * 0.78, 0.03), (radius * 0.66, 0.03)],
                    "#ffffff", order + 2)]
    return shapes


def gear_shapes(radius, color="#c58a2e", order=O_SAW, teeth=None):
    teeth = teeth or max(8, int(radius * 6))
    pts = []
    for i in range(teeth):
        a0 = math.pi * 2 * i / teeth
        step = math.pi * 2 / teeth
        for (da, r) in ((0.0, radius * 0.82), (0.18, radius), (0.5, radius), (0.68, radius * 0.82)):
            a = a0 + da * step
            pts.append((math.cos(a) * r, math.sin(a) * r))
    shapes = [inked(poly(pts, color, order), 0.025), circle(radius * 0.6, shade(color, 0.85), order + 1),
              inked(circle(radius * 0.2, IRON, order + 2), 0.02)]
    for k in range(4):
        a = math.pi / 2 * k + math.pi / 4
        shapes.append(circle(radius * 0.12, shade(color, 0.7), order + 2,
                             offset=(math.cos(a) * radius * 0.4, math.sin(a) * radius * 0.4)))
    return shapes


def plank_shapes(w, h, order, color=WOOD):
    shapes = [inked(rrect((w, h), min(w, h) * 0.15, color, order), 0.025)]
    n = max(1, int(w / 0.8))
    for i in range(1, n):
        x = -w / 2 + i * w / n
        shapes.append(line([(x, -h / 2 + 0.04), (x, h / 2 - 0.04)], 0.03, shade(color, 0.78), order + 1))
    shapes.append(line([(-w / 2 + 0.1, h * 0.18), (w / 2 - 0.1, h * 0.12)], 0.025, shade(color, 1.12), order + 1))
    return shapes


def rock_shapes(r, order, color="#8f8680"):
    pts = [(math.cos(a) * r * k, math.sin(a) * r * k * 0.85)
           for a, k in zip([i * math.pi / 4 for i in range(8)], [1, 0.9, 1.05, 0.92, 1, 0.88, 1.04, 0.95])]
    return [inked(poly(pts, color, order), 0.03), poly([(p[0] * 0.55 - r * 0.15, p[1] * 0.5 + r * 0.2) for p in pts[1:4]]
                                                        + [(-r * 0.15, r * 0.2)], shade(color, 1.15), order + 1)]


def hazard_stripes(w, h, order):
    shapes = [rect((w, h), HAZARD, order)]
    n = int(w / 0.3)
    for i in range(0, n, 2):
        x = -w / 2 + i * 0.3
        shapes.append(poly([(x, -h / 2), (x + 0.15, -h / 2), (x + 0.3, h / 2), (x + 0.15, h / 2)], "#1c1d22", order + 1))
    return shapes


def shifted(shapes, dx, dy):
    """The same shapes moved on their object (offsets, and the points of outlines and polygons)."""
    out = []
    for sh in shapes:
        sh = dict(sh)
        if "points" in sh:
            sh["points"] = [[p[0] + dx, p[1] + dy] for p in sh["points"]]
        elif sh.get("type") in ("ShapeRenderer", "TextRenderer"):
            off = sh.get("offset", [0, 0])
            sh["offset"] = [off[0] + dx, off[1] + dy]
        out.append(sh)
    return out


def trigger_box(width, height, offset=(0, 0)):
    return comp("BoxCollider", isTrigger=True, size=[width, height], offset=list(offset))


# ---------------------------------------------------------------- explosives

def tnt(name, x, y, boom=TNT_BOOM, size=1.0, solid=True, looks=True):
    """`TNT`: a crate that others set off. Solid while armed; spent, it is hidden and passed through."""
    comps = [comp("TNT", boom=boom)]
    if solid:
        comps.append(comp("BoxCollider", size=[size, size], friction=0.6))
    return obj(name, comps + (crate_shapes(size) if looks else []), position=[x, y], layer=LAYER_DEFAULT, oid=name)


def muzzle(name, x, y):
    """A gun's muzzle blast: a crate without looks or body whose effect is the blast."""
    return tnt(name, x, y, boom=MUZZLE, solid=False, looks=False)


def tnt_trap(name, x, y, listTNT=(), listObjectFall=(), gameObjectOn=None, bullect=FUSE, direction=(1, 1),
             Force=3.0, dx=0.0, dy=0.0, delay=False, timeDelay=0.1, changeRB=False, massNew=3.0, timeDelayOn=0.1,
             trigger=1.3):
    """`TNTsGun`: a crate that goes off when the bike's body touches it; sets off the armed
    crates of `listTNT` (ids), drops `listObjectFall` (ids), and throws `bullect` from 0.5 above
    it (plus dx, dy, the component's x and y) with an impulse of Force along `direction`. The
    body's trigger sits 0.45 behind the front wheel's edge, so a crate that a rider drives into
    needs a `trigger` of 2.4 or so."""
    fields = dict(boom=TNT_BOOM, bullect=bullect, direction=list(direction), Force=Force, x=dx, y=dy, delay=delay,
                  timeDelay=timeDelay, changeRB=changeRB, massNew=massNew, timeDelayOn=timeDelayOn,
                  listTNT=list(listTNT), listObjectFall=list(listObjectFall))
    if gameObjectOn:
        fields["gameObjectOn"] = gameObjectOn
    return obj(name, [comp("TNTsGun", **fields), comp("BoxCollider", size=[1.0, 1.0], friction=0.6),
                      trigger_box(trigger, trigger)] + crate_shapes(1.0) + [
                          rect((0.08, 0.35), "#5a3a24", O_CRATE + 4, offset=(0.25, 0.62)),
                          circle(0.07, "#ff9a2a", O_CRATE + 5, offset=(0.25, 0.82))],
               position=[x, y], layer=LAYER_DEFAULT, oid=name)


def ledge(name, x0, x1, y, thickness=0.4):
    """A wooden shelf from x0 to x1 whose top is at y, for things to rest on above the track."""
    w = x1 - x0
    looks = shifted(plank_shapes(w, thickness, O_CRATE - 6, WOOD_DARK), 0, 0)
    for px in (0.3 - w / 2, w / 2 - 0.3):
        looks.append(inked(poly([(px, -thickness / 2), (px + (0.6 if px < 0 else -0.6), -thickness / 2 - 0.8),
                                 (px + (0.75 if px < 0 else -0.75), -thickness / 2 - 0.8)], WOOD_DARK, O_CRATE - 7), 0.02))
    return obj(name, [comp("BoxCollider", size=[w, thickness], friction=0.8)] + looks,
               position=[(x0 + x1) / 2, y - thickness / 2], layer=LAYER_GROUND, oid=name)


def wood_crate(name, x, y, size=0.9, body="static"):
    """A plain wooden crate, resting (static) until something drops it."""
    looks = [inked(rect((size, size), WOOD, O_CRATE), 0.03),
             line([(-size * 0.42, -size * 0.42), (size * 0.42, size * 0.42)], 0.08, WOOD_DARK, O_CRATE + 1),
             line([(-size * 0.42, size * 0.42), (size * 0.42, -size * 0.42)], 0.08, WOOD_DARK, O_CRATE + 1)]
    return obj(name, [comp("RigidBody", bodyType=body, mass=1), comp("BoxCollider", size=[size, size], friction=0.6)]
               + looks, position=[x, y], layer=LAYER_DEFAULT, oid=name)


def blast_zone(name, x, y, width, height, listTNT, ex=None, time=0.001, timeDelayEX=0.02, isNotBike=False):
    """`listNTNT`: a trigger box (x, y its bottom-left) that sets off the crates `listTNT` (ids)
    `time` after the bike's body (or, with isNotBike, a "jump" object) enters, then switches `ex`
    (an id) off."""
    fields = dict(listTNT=list(listTNT), time=time, timeDelayEX=timeDelayEX, isNotBike=isNotBike)
    if ex:
        fields["ex"] = ex
    return obj(name, [comp("listNTNT", **fields), trigger_box(width, height, (width / 2, height / 2))],
               position=[x, y], layer=LAYER_DEFAULT, oid=name)


def barricade(name, x, y, height=3.0):
    """A plank wall across the track (x its middle, y the ground) for a blast to remove."""
    shapes = []
    for i in range(int(height / 0.5)):
        shapes += shifted(plank_shapes(0.9, 0.46, O_CRATE - 2, WOOD if i % 2 else shade(WOOD, 0.9)), 0, 0.25 + i * 0.5)
    shapes.append(inked(rect((0.16, height + 0.3), WOOD_DARK, O_CRATE - 1, offset=(-0.3, height / 2)), 0.02))
    shapes.append(inked(rect((0.16, height + 0.3), WOOD_DARK, O_CRATE - 1, offset=(0.3, height / 2)), 0.02))
    return obj(name, [comp("BoxCollider", size=[0.9, height], offset=[0, height / 2], friction=0.5)] + shapes,
               position=[x, y], layer=LAYER_DEFAULT, oid=name)


def saw(name, x, y, radius=0.9, body="static", spin=None, tag="die", extra=()):
    """A circular saw blade that kills on contact; `spin` is (anpha, n) for a `Rotation`."""
    comps = [comp("CircleCollider", radius=radius * 0.92, friction=0.2)]
    if body:
        comps.insert(0, comp("RigidBody", bodyType=body, mass=2, angularDrag=0.05))
    if spin:
        comps.append(comp("Rotation", anpha=spin[0], n=spin[1]))
    return obj(name, comps + list(extra) + saw_shapes(radius), position=[x, y], tag=tag, layer=LAYER_DEFAULT, oid=name)


def saw_crate(name, x, y, F=(-3.0, 5.0), addForce=False, force=20.0, radius=0.8):
    """`TNTwithSaw`: a crate (at x, y) with a saw held on top of it; a relay fires it, the saw
    is let go and thrown (velocity F, or an impulse of `force` along F)."""
    crate = tnt(name + "_tnt", 0.0, 0.0)
    blade = saw(name + "_saw", 0.0, 0.5 + radius, radius, body="static", spin=(240, 1))
    return obj(name, [comp("TNTwithSaw", Saw=name + "_saw", TNT=name + "_tnt", F=list(F), addForce=addForce,
                           force=force)], [crate, blade], position=[x, y], oid=name)


# ---------------------------------------------------------------- guns

def cannon(name, x, y, facing=-1, direction=(-8.0, 0.0), isStart=False, useScale=False, Force=0.0, ScaleX=1.0,
           ScaleY=1.0, ball=CANNONBALL, crates=1, angle=0.0):
    """`Gun`: a cannon on a wooden carriage (x, y the ground under it) facing left (-1) or right
    (1), its barrel raised by `angle` degrees. Without isStart it fires once by itself 0.7 s into
    the level; a relay's `fire` shoots the scaled shot (useScale) or the knock-back shot."""
    d = facing
    barrel_len = 1.6
    pivot = (0.0, 0.95)
    a = math.radians(angle)
    tip = (pivot[0] + d * barrel_len * math.cos(a), pivot[1] + barrel_len * math.sin(a))
    barrel = [inked(rrect((barrel_len + 0.2, 0.46), 0.2, IRON, O_CARRIAGE + 2, pivot=(0.1, 0.5) if d > 0 else (0.9, 0.5),
                          offset=pivot, angle=angle if d > 0 else -angle), 0.03),
              inked(rrect((0.22, 0.58), 0.06, IRON_LIGHT, O_CARRIAGE + 3,
                          offset=(pivot[0] + d * (barrel_len - 0.05) * math.cos(a), pivot[1] + (barrel_len - 0.05) * math.sin(a)),
                          angle=angle if d > 0 else -angle), 0.025),
              rrect((barrel_len * 0.6, 0.07), 0.03, IRON_LIGHT, O_CARRIAGE + 3,
                    offset=(pivot[0] + d * barrel_len * 0.45 * math.cos(a), pivot[1] + 0.12 + barrel_len * 0.45 * math.sin(a)),
                    angle=angle if d > 0 else -angle)]
    carriage = [inked(poly([(-0.75, 0.35), (0.75, 0.35), (0.45, 1.05), (-0.45, 1.05)], WOOD, O_CARRIAGE), 0.03),
                line([(-0.6, 0.55), (0.6, 0.55)], 0.04, WOOD_DARK, O_CARRIAGE + 1)]
    for wx in (-0.5, 0.5):
        carriage += [inked(circle(0.38, WOOD_DARK, O_CARRIAGE + 4, offset=(wx, 0.38)), 0.03),
                     circle(0.12, IRON, O_CARRIAGE + 5, offset=(wx, 0.38))]
    kids = [obj(name + "_fire", position=list(tip), oid=name + "_fire")]
    mz = []
    for i in range(crates):
        mz.append(muzzle("%s_muzzle%d" % (name, i), tip[0] + d * 0.1, tip[1]))
    kids += mz
    gun = comp("Gun", TNT=[m["id"] for m in mz], ball=ball, firePoint=name + "_fire", direction=list(direction),
               isStart=isStart, useScale=useScale, Force=Force, ScaleX=ScaleX, ScaleY=ScaleY)
    return obj(name, [gun] + carriage + barrel, kids, position=[x, y], oid=name)


def battery(name, x, y, barrels=3, facing=-1, direction=(-10.0, 0.0), timeDelayFire1=0.1, timeDelayFire2=0.15,
            spacing=0.7, ball=CANNONBALL):
    """`GunPro`: a rack of barrels stacked one above the other (x, y the ground under the rack);
    a relay's `fire` starts a volley from the lowest barrel up."""
    d = facing
    frame = [inked(rect((0.9, spacing * barrels + 0.5), IRON_LIGHT, O_CARRIAGE, pivot=(0.5, 0), offset=(0, 0)), 0.03)]
    frame += shifted(hazard_stripes(0.9, 0.25, O_CARRIAGE + 1), 0, 0.12)
    kids = []
    tnts, points = [], []
    for i in range(barrels):
        by = 0.6 + i * spacing
        frame.append(inked(rrect((1.5, 0.36), 0.15, IRON, O_CARRIAGE + 2, pivot=(0.2, 0.5) if d > 0 else (0.8, 0.5),
                                 offset=(0, by)), 0.025))
        frame.append(inked(rrect((0.16, 0.46), 0.05, IRON_LIGHT, O_CARRIAGE + 3, offset=(d * 1.18, by)), 0.02))
        kids.append(obj("%s_fire%d" % (name, i), position=[d * 1.3, by], oid="%s_fire%d" % (name, i)))
        m = muzzle("%s_muzzle%d" % (name, i), d * 1.35, by)
        kids.append(m)
        tnts.append(m["id"])
        points.append("%s_fire%d" % (name, i))
    gun = comp("GunPro", TNT=tnts, firePoint=points, ball=ball, direction=list(direction),
               timeDelayFire1=timeDelayFire1, timeDelayFire2=timeDelayFire2)
    return obj(name, [gun] + frame, kids, position=[x, y], oid=name)


# ---------------------------------------------------------------- path movers

def path_block(name, x, y, listVT, time=2.0, listVTpro=(), timePro=2.0, timeDelay=0.5, movePro=False,
               loopMove=False, width=3.0, height=0.5, tag=None, layer=LAYER_GROUND):
    """`MoveDopath`: a steel girder platform that a relay sends along `listVT` (world points),
    then, with movePro or loopMove, along `listVTpro`. Solid ground unless tagged otherwise."""
    looks = [inked(rrect((width, height), 0.06, "#d0573a", O_CRATE - 4), 0.03)]
    for i in range(int(width / 0.5)):
        cx = -width / 2 + 0.25 + i * 0.5
        looks.append(poly([(cx - 0.2, -height / 2 + 0.06), (cx, height / 2 - 0.06), (cx + 0.2, -height / 2 + 0.06)],
                          shade("#d0573a", 0.8), O_CRATE - 3))
    looks.append(rect((width, 0.06), shade("#d0573a", 1.25), O_CRATE - 3, offset=(0, height / 2 - 0.05)))
    fields = dict(listVT=[list(p) for p in listVT], time=time, listVTpro=[list(p) for p in listVTpro], timePro=timePro,
                  timeDelay=timeDelay, movePro=movePro, loopMove=loopMove)
    return obj(name, [comp("MoveDopath", **fields), comp("RigidBody", bodyType="kinematic"),
                      comp("BoxCollider", size=[width, height], friction=0.9)] + looks,
               position=[x, y], tag=tag, layer=layer, oid=name)


def shuttle_saw(name, vt1, vt2, time1=1.5, time2=1.5, timeDelay=0.3, radius=0.8):
    """`MoveLoop`: a spinning saw shuttling between two world points from the level's start, along
    a slot that shows its way."""
    x, y = vt2
    dx, dy = vt1[0] - x, vt1[1] - y
    length = math.hypot(dx, dy)
    ang = math.degrees(math.atan2(dy, dx))
    slot = obj(name + "_slot", [inked(rrect((length + radius * 0.8, 0.22), 0.11, "#2a2c31", O_SAW - 6,
                                            pivot=(radius * 0.4 / (length + radius * 0.8), 0.5), angle=ang), 0.02)],
               position=[x, y])
    blade = saw(name, x, y, radius, body="kinematic", spin=(300, -1),
                extra=[comp("MoveLoop", vt1=list(vt1), vt2=list(vt2), time1=time1, time2=time2, timeDelay=timeDelay)])
    return [slot, blade]


def slide_saw(name, x, y, vt, movementTime=4.0, radius=0.9):
    """`MoveSaw`: a saw that slides from where it stands to `vt` once a relay (CollisionDetection's
    moveSaw) says so."""
    return saw(name, x, y, radius, body="kinematic", spin=(360, 1),
               extra=[comp("MoveSaw", vt=list(vt), movementTime=movementTime)])


def rolling_saw(name, x, y, carspeed=700.0, radius=0.8, stopper_x=None, ground_y=0.0):
    """`SawMove`: a saw resting on the track until a relay (CollisionDetection's SawMove) lets it
    roll; a "sawC" post at `stopper_x` ends its drive."""
    blade = saw(name, x, y, radius, body="kinematic", extra=[comp("SawMove", carspeed=carspeed)])
    out = [blade]
    if stopper_x is not None:
        out.append(obj(name + "_stop", [trigger_box(0.4, 3.0, (0, 1.5)),
                                         inked(rect((0.3, 1.2), "#2a2c31", O_CRATE, offset=(0, 0.6)), 0.02)]
                       + shifted(hazard_stripes(0.3, 0.2, O_CRATE + 1), 0, 1.1),
                       position=[stopper_x, ground_y], tag="sawC", layer=LAYER_DEFAULT))
    return out


# ---------------------------------------------------------------- rotators

def gear(name, x, y, radius=1.6, anpha=30.0, n=1, layer=LAYER_GROUND, tag=None):
    """`Rotation`: a big cog turning at anpha × n degrees a second, solid (ground by default: the
    rider can use it, and a head that meets it dies)."""
    return obj(name, [comp("RigidBody", bodyType="kinematic"), comp("CircleCollider", radius=radius * 0.9, friction=0.9),
                      comp("Rotation", anpha=anpha, n=n)] + gear_shapes(radius),
               position=[x, y], tag=tag, layer=layer, oid=name)


def spin_bar(name, x, y, length=5.0, n=2.0, tag="die"):
    """`RotationPro`: a striped bar on a hub that starts turning (30 × n degrees a second) when a
    relay says so."""
    looks = [inked(rrect((length, 0.36), 0.15, HAZARD, O_SAW - 2), 0.03)]
    for i in range(int(length / 0.5)):
        cx = -length / 2 + 0.25 + i * 0.5
        if i % 2 == 0:
            looks.append(poly([(cx - 0.12, -0.16), (cx + 0.05, -0.16), (cx + 0.12, 0.16), (cx - 0.05, 0.16)],
                              "#1c1d22", O_SAW - 1))
    looks += [inked(circle(0.32, IRON, O_SAW), 0.02), circle(0.1, IRON_LIGHT, O_SAW + 1)]
    return obj(name, [comp("RigidBody", bodyType="kinematic"), comp("BoxCollider", size=[length, 0.3]),
                      comp("RotationPro", n=n)] + looks, position=[x, y], tag=tag, layer=LAYER_DEFAULT, oid=name)


def spin_saw(name, x, y, radius=1.0, time=1.0, n=1, angle=359, runStart=True):
    """`RotationN`: a saw turning in endless full turns (n × angle degrees every `time` seconds),
    from its first frame (runStart) or when a relay (CollisionDetection's RotationN) says so."""
    return saw(name, x, y, radius, body="kinematic",
               extra=[comp("RotationN", time=time, n=n, angle=angle, runStart=runStart)])


def flap(name, x, y, anphal1=-35.0, anphal2=35.0, time=0.8, runStart=True, length=3.0, reach=0.0):
    """`RotationDW`: a plank on a pin (x, y the pin) that swings between two angles, from the start
    or from the bike's first touch (its trigger reaches `reach` below the plank); it is a body
    pinned to the world, so what it hits is pushed."""
    looks = shifted(plank_shapes(length, 0.32, O_CRATE), length / 2 - 0.2, 0)
    looks += [inked(circle(0.18, IRON, O_CRATE + 2), 0.02)]
    return obj(name, [comp("RigidBody", bodyType="kinematic", mass=2, gravityScale=0, angularDrag=2),
                      comp("HingeJoint"),
                      comp("BoxCollider", size=[length, 0.3], offset=[length / 2 - 0.2, 0], friction=0.6),
                      trigger_box(length, 1.2 + reach, (length / 2 - 0.2, -reach / 2)),
                      comp("RotationDW", anphal1=anphal1, anphal2=anphal2, time=time, runStart=runStart)] + looks,
               position=[x, y], layer=LAYER_DEFAULT, oid=name)


# ---------------------------------------------------------------- small pieces

def flying_rock(name, x, y, force=25.0, derection=(-1.0, 0.3), radius=0.7):
    """`RockFly`: a boulder resting on a ledge (static) that a relay throws (CollisionPro's RockFly)."""
    return obj(name, [comp("RigidBody", bodyType="static", mass=4, freezeRotation=True),
                      comp("CircleCollider", radius=radius * 0.95, friction=0.6), comp("RockFly", force=force,
                                                                                      derection=list(derection))]
               + rock_shapes(radius, O_CRATE), position=[x, y], tag="die", layer=LAYER_DEFAULT, oid=name)


def hanging_ball(name, x, y, radius=0.6, rope=3.0):
    """`ReduceBodyType`: a spiked iron ball hanging on a rope, released by a relay (CollisionPro's
    HCircle) to drop on the track."""
    spikes = []
    for i in range(10):
        a = math.pi * 2 * i / 10
        spikes.append(inked(poly([(math.cos(a - 0.22) * radius * 0.85, math.sin(a - 0.22) * radius * 0.85),
                                  (math.cos(a) * radius * 1.45, math.sin(a) * radius * 1.45),
                                  (math.cos(a + 0.22) * radius * 0.85, math.sin(a + 0.22) * radius * 0.85)],
                                 "#d6dbe2", O_SAW), 0.02))
    ball = obj(name, [comp("RigidBody", bodyType="kinematic", mass=3),
                      comp("CircleCollider", radius=radius * 1.05), comp("ReduceBodyType")]
               + spikes + [inked(circle(radius, IRON, O_SAW + 1), 0.025),
                           circle(radius * 0.3, IRON_LIGHT, O_SAW + 2, offset=(-radius * 0.3, radius * 0.3))],
               position=[x, y], tag="die", layer=LAYER_DEFAULT, oid=name)
    cord = obj(name + "_rope", [line([(0, 0), (0, rope)], 0.06, "#8a6a44", O_SAW - 2)], position=[x, y + radius])
    return [cord, ball]


def drop_zone(name, x, y, width, listRB, height=6.0):
    """`RigidbodyNomal`: a trigger (x, y bottom-left) that lets the bodies `listRB` (ids) fall when
    the bike's body enters."""
    return obj(name, [comp("RigidbodyNomal", listRB=list(listRB)), trigger_box(width, height, (width / 2, height / 2))],
               position=[x, y], layer=LAYER_DEFAULT, oid=name)


def icicle(name, x, y, length=1.4):
    """A spike hanging from above, static until something drops it; kills on contact."""
    return obj(name, [comp("RigidBody", bodyType="static", mass=1),
                      comp("PolygonCollider", points=[[-0.22, 0], [0.22, 0], [0, -length]]),
                      inked(poly([(-0.22, 0), (0.22, 0), (0, -length)], "#cfe8f6", O_SAW), 0.02),
                      poly([(-0.1, -0.05), (0.02, -0.05), (-0.02, -length * 0.7)], "#ffffff", O_SAW + 1)],
               position=[x, y], tag="die", layer=LAYER_DEFAULT, oid=name)


def hidden_spikes(name, x, y, width=2.0, active=False):
    """Spikes that spring up out of the track: a "die" trigger, hidden until revealed."""
    shapes = [rect((width, 0.25), "#3a3d44", O_CRATE, offset=(width / 2, 0.05))]
    n = max(2, int(width / 0.4))
    for i in range(n):
        cx = (i + 0.5) * width / n
        shapes.append(inked(poly([(cx - 0.18, 0.1), (cx, 0.75), (cx + 0.18, 0.1)], "#c9ccd2", O_CRATE + 1), 0.02))
    return obj(name, [trigger_box(width, 0.7, (width / 2, 0.4))] + shapes, position=[x, y], tag="die",
               layer=LAYER_DEFAULT, active=active, oid=name)


def reveal_zone(name, x, y, width, needOn, height=5.0):
    """`OnTrap`: a trigger (x, y bottom-left) that shows `needOn` (an id of an inactive object)."""
    return obj(name, [comp("OnTrap", needOn=needOn), trigger_box(width, height, (width / 2, height / 2))],
               position=[x, y], layer=LAYER_DEFAULT, oid=name)


def shout_zone(name, x, y, width=3.0, end=5.0, height=6.0):
    """`SoundFly`: a trigger where the rider sometimes shouts ("hoo"), once."""
    return obj(name, [comp("SoundFly", end=end), trigger_box(width, height, (width / 2, height / 2))],
               position=[x, y], layer=LAYER_DEFAULT, oid=name)


def crumbling_plank(name, x, y, time=2.0, width=2.0):
    """`WaitDestroy`: a plank that a level event removes (`wait`: after `time`, `Destroys`: at once)."""
    return obj(name, [comp("WaitDestroy", time=time), comp("CapsuleCollider", size=[width, 0.3], direction="horizontal")]
               + plank_shapes(width, 0.3, O_CRATE), position=[x, y], layer=LAYER_GROUND, oid=name)


def scroll_bar(name, x, y, vt, time=2.0, timeDelayUse=0.5, child=None, width=4.0):
    """`ScrollBar`: a steel bar that slides to `vt` when a relay (CollisionDetection's sc) says so,
    showing `child` (an id) shortly after."""
    fields = dict(vt=list(vt), time=time, timeDelayUse=timeDelayUse)
    if child:
        fields["child"] = child
    looks = [inked(rrect((width, 0.4), 0.08, STEEL_DARK, O_CRATE - 2), 0.03),
             rect((width - 0.2, 0.08), STEEL, O_CRATE - 1, offset=(0, 0.1))]
    return obj(name, [comp("ScrollBar", **fields), comp("RigidBody", bodyType="kinematic"),
                      comp("BoxCollider", size=[width, 0.4], friction=0.9)] + looks,
               position=[x, y], layer=LAYER_GROUND, oid=name)


def box_stack(name, x, y, columns=2, rows=3, size=0.8, chooseCollsion=1, ForceMin=6.0, ForceMax=12.0, xMIn=1,
              xMax=3, yMin=1, yMax=3, timeDelay=0.01, trigger_width=None):
    """`ListBox` with its `Bin`s: a stack of cardboard boxes (x, y the ground under its left edge)
    that bursts (chooseCollsion 1: thrown; 2: toppled) when the bike's body first reaches it."""
    boxes = []
    for c in range(columns):
        for r in range(rows):
            bid = "%s_box%d_%d" % (name, c, r)
            col = "#c89a5a" if (c + r) % 2 else "#b8884a"
            boxes.append(obj(bid, [comp("RigidBody", bodyType="static", mass=0.25),
                                   comp("BoxCollider", size=[size, size], friction=0.3),
                                   comp("BoxCollider", isTrigger=True, size=[size * 1.1, size * 1.1]),
                                   comp("Bin", ForceTorque=300),
                                   inked(rect((size, size), col, O_CRATE), 0.02),
                                   rect((size * 0.2, size), shade(col, 1.15), O_CRATE + 1),
                                   line([(-size * 0.3, size * 0.25), (size * 0.3, size * 0.25)], 0.03, shade(col, 0.7),
                                        O_CRATE + 1)],
                             position=[size / 2 + c * size, size / 2 + r * size], layer=LAYER_DEFAULT, oid=bid))
    width = trigger_width or columns * size + 3.0
    lst = comp("ListBox", listBin=[b["id"] for b in boxes], ForceMin=ForceMin, ForceMax=ForceMax, xMIn=xMIn, xMax=xMax,
               yMin=yMin, yMax=yMax, chooseCollsion=chooseCollsion, timeDelay=timeDelay)
    return obj(name, [lst, trigger_box(width, rows * size + 2, (columns * size - width / 2, (rows * size + 2) / 2))],
               boxes, position=[x, y], layer=LAYER_DEFAULT, oid=name)


def cart(name, x, y, v=2.0, width=3.0, stop_x=None, ground_y=0.0):
    """`ParentMove` on a wooden flatbed (x, y its middle) and a `ChangeRigidbody` holder that a relay
    (CollisionPro's changeRB) starts it through; a "stopAC" post at `stop_x` ends the drive."""
    looks = plank_shapes(width, 0.35, O_CRATE - 2)
    for wx in (-width / 2 + 0.45, width / 2 - 0.45):
        looks += [inked(circle(0.3, IRON, O_CRATE - 1, offset=(wx, -0.35)), 0.02),
                  circle(0.1, IRON_LIGHT, O_CRATE, offset=(wx, -0.35))]
    platform = obj(name, [comp("RigidBody", bodyType="kinematic", mass=5, freezeRotation=True),
                          comp("BoxCollider", size=[width, 0.35], friction=1.0),
                          comp("CircleCollider", radius=0.3, offset=[-width / 2 + 0.45, -0.35]),
                          comp("CircleCollider", radius=0.3, offset=[width / 2 - 0.45, -0.35]),
                          comp("ParentMove", v=v)] + looks,
                   position=[x, y], layer=LAYER_GROUND, oid=name)
    holder = obj(name + "_holder", [comp("ChangeRigidbody", parentMove=name)], oid=name + "_holder")
    out = [platform, holder]
    if stop_x is not None:
        out.append(obj(name + "_stop", [trigger_box(0.4, 3.0, (0, 1.5)),
                                         inked(rect((0.3, 1.0), "#2a2c31", O_CRATE, offset=(0, 0.5)), 0.02)],
                       position=[stop_x, ground_y], tag="stopAC", layer=LAYER_DEFAULT))
    return out


# ---------------------------------------------------------------- relays

def relay_pro(name, x, y, width=2.0, height=6.0, **fields):
    """`CollisionPro`: an unseen trigger (x, y its bottom-left) that starts one mechanism,
    `timeDelay` after the bike first enters. Fields by the component's names, references as ids:
    gun1 + Gun, GunPro, CarMove, TNTwSaw + TNTwithSaw, SolMove, RFly + RockFly (a list), HCircle +
    ReduceBodyType, moveDoP + MoveDopath, RotationP + RotationPro, changeRB + ChangeRigidbody,
    _CarPro + CarPro."""
    fields = {k: (list(v) if isinstance(v, tuple) else v) for k, v in fields.items()}
    return obj(name, [comp("CollisionPro", **fields), trigger_box(width, height, (width / 2, height / 2))],
               position=[x, y], layer=LAYER_DEFAULT, oid=name)


def relay_detect(name, x, y, width=2.0, height=6.0, **fields):
    """`CollisionDetection`: an unseen trigger (x, y its bottom-left) that starts everything it
    holds `time` after every entry of the bike (Touch_1: the first only): sc, st, moveSaw, SawMove,
    RotationN (ids). A projectile tagged "ball" turns `st` at once."""
    return obj(name, [comp("CollisionDetection", **fields), trigger_box(width, height, (width / 2, height / 2))],
               position=[x, y], layer=LAYER_DEFAULT, oid=name)
