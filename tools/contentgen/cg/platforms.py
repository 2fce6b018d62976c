"""Level objects that carry, throw, break, press, swing, saw and push the bike: one function per
object, each returning the objects to put among a level's children, with the component's fields.

Every function takes the object's name (also the id of its root and the prefix of the ids of its
parts, so two of a kind can share a level), where it stands (`x`, `y`: the ground under it unless
the function says otherwise), and the fields of its component as keyword arguments with the
component's own names and defaults. README.md lists them."""
import math

from .common import (LAYER_DEFAULT, LAYER_GROUND, alpha, circle, comp, gradient, inked, line, obj, poly, rect,
                     rrect, shade)
from .fx import life
from .traps import (HAZARD, IRON, IRON_LIGHT, STEEL, STEEL_DARK, WOOD, WOOD_DARK, hazard_stripes, saw_shapes,
                    shifted, trigger_box)

O_MACHINE = -30   # pistons, beams and chains behind the bike and the decks
O_DECK = -8       # what the bike rides on: behind the bike
O_SAW = 4
O_WATER = 38      # water over the bike's wheels
O_AIR = 36        # wind streaks over the bike

BRICK = "#b4593c"
BRICK_DARK = "#8c412b"
MORTAR = "#d9c3a5"
CART_RED = "#c8402e"
TRUCK_BLUE = "#2f6fc4"
WATER = "#2f8fd8"
AIR = "#ffffff"


# ---------------------------------------------------------------- looks

def wood_boards(w, h, order, color=WOOD, boards=None, seed=0):
    """Boards side by side along x, each with a couple of grain lines, a knot and nails."""
    n = boards or max(1, int(round(w / 0.9)))
    bw = w / n
    shapes = [inked(rrect((w, h), min(w, h) * 0.12, shade(color, 0.82), order), 0.025)]
    for i in range(n):
        cx = -w / 2 + (i + 0.5) * bw
        c = color if (i + seed) % 3 else shade(color, 0.93)
        shapes.append(rrect((bw - 0.05, h - 0.06), 0.04, c, order + 1, offset=(cx, 0)))
        for k, (dy, bend) in enumerate(((0.22, 0.05), (-0.18, -0.04))):
            y0 = dy * h
            shapes.append(line([(cx - bw * 0.42, y0), (cx - bw * 0.1, y0 + bend * h), (cx + bw * 0.2, y0 - bend * h * 0.5),
                                (cx + bw * 0.42, y0 + bend * h * 0.3)], 0.018, shade(c, 0.8), order + 2))
        if (i + seed) % 2 == 0:
            kx = cx + bw * (0.18 if i % 2 else -0.2)
            shapes.append(inked(circle(h * 0.09, shade(c, 0.75), order + 2, offset=(kx, -h * 0.05)), 0.01,
                                shade(c, 0.6)))
        for sx in (-1, 1):
            shapes.append(circle(0.035, "#4a3a2c", order + 3, offset=(cx + sx * (bw / 2 - 0.1), h * 0.28)))
            shapes.append(circle(0.035, "#4a3a2c", order + 3, offset=(cx + sx * (bw / 2 - 0.1), -h * 0.28)))
    return shapes


def log_post(x_local, top, depth, order=O_MACHINE, radius=0.16, color=WOOD):
    """A log standing from `top` down by `depth`: bark with grain streaks and a cut top with rings."""
    cy = top - depth / 2
    shapes = [inked(rrect((radius * 2, depth), radius * 0.6, shade(color, 0.72), order, offset=(x_local, cy)), 0.02)]
    for k in (-0.45, 0.1, 0.5):
        x = x_local + k * radius
        shapes.append(line([(x, top - 0.1), (x + radius * 0.1, cy), (x - radius * 0.05, top - depth + 0.1)], 0.02,
                           shade(color, 0.55), order + 1))
    shapes += [inked(rrect((radius * 2, radius * 0.7), radius * 0.35, "#e6c38e", order + 2, offset=(x_local, top)),
                     0.015),
               rrect((radius * 1.1, radius * 0.35), radius * 0.17, "#c99a5e", order + 3, offset=(x_local, top))]
    return shapes


def piston(top, length, width, order=O_MACHINE):
    """A hydraulic ram hanging down from `top` (local y) by `length`: a chrome rod in a dark sleeve."""
    shapes = [inked(rect((width, length), STEEL, order, offset=(0, top - length / 2)), 0.02),
              rect((width * 0.3, length), "#eef1f5", order + 1, offset=(-width * 0.18, top - length / 2)),
              inked(rect((width * 1.5, 0.25), IRON, order + 2, offset=(0, top - 0.12)), 0.02)]
    return shapes


def rivets(w, h, order, step=0.5, color=IRON_LIGHT):
    out = []
    n = max(2, int(w / step))
    for i in range(n + 1):
        x = -w / 2 + 0.12 + i * (w - 0.24) / n
        out.append(circle(0.04, color, order, offset=(x, h)))
    return out


def chain_links(length, order, link=0.22):
    """A chain hanging down from the origin by `length`, alternate links seen flat and edge-on."""
    shapes = []
    n = max(2, int(length / link))
    for i in range(n):
        y = -(i + 0.5) * length / n
        if i % 2 == 0:
            shapes.append(inked(rrect((0.14, length / n + 0.06), 0.06, "#7d858f", order, offset=(0, y)), 0.02))
            shapes.append(rect((0.04, length / n - 0.06), "#2a2d33", order + 1, offset=(0, y)))
        else:
            shapes.append(inked(rect((0.05, length / n + 0.04), "#9aa2ac", order + 1, offset=(0, y)), 0.015))
    return shapes


def spring_coil(w, h, order, turns=5):
    """A zigzag spring between y 0 and y h."""
    pts = [(0.0, 0.0)]
    for i in range(turns * 2):
        pts.append(((w / 2) * (1 if i % 2 == 0 else -1), h * (i + 0.5) / (turns * 2)))
    pts.append((0.0, h))
    return [line(pts, 0.09, "#2a2d33", order), line(pts, 0.05, "#c9ced6", order + 1)]


def spinner(name, shapes, spin, position=(0.0, 0.0)):
    """A child that turns for ever (only its looks: no collider)."""
    return obj(name, [life(life=0, fadeOut=0, spin=spin)] + shapes, position=list(position))


def brick_shapes(width, h, order):
    """A block of brick courses centred on the origin."""
    looks = [inked(rrect((width, h), 0.08, BRICK_DARK, order), 0.03)]
    rows = max(2, int(h / 0.3))
    bh = h / rows
    for r in range(rows):
        by = -h / 2 + (r + 0.5) * bh
        bx = -width / 2 - (0.25 if r % 2 else 0.0)
        k = 0
        while bx < width / 2:
            x0, x1 = max(bx, -width / 2), min(bx + 0.5, width / 2)
            if x1 - x0 > 0.08:
                looks.append(rrect((x1 - x0 - 0.05, bh - 0.05), 0.03, BRICK if (r + k) % 3 else shade(BRICK, 1.08),
                                   order + 1, offset=((x0 + x1) / 2, by)))
            bx += 0.5
            k += 1
    return looks


def ground_post(x_local, top, depth, order=O_MACHINE):
    """A support post from `top` down into the ground: a log."""
    return log_post(x_local, top, depth, order)


# ---------------------------------------------------------------- moving platforms

def wood_plank(name, x, y=0.0, rise=4.0, time=1.5, time2=0.5, notWait=False, bikeNotMove=False, width=4.0):
    """`WoodMove`: a plank deck lying on the ground (bevelled ends to ride onto) on a ram. The body's
    trigger meeting it starts it: half a second later it carries the bike `rise` metres up in
    `time` seconds and throws it 0.3 s before the top (or along its up after `time2` with notWait);
    it stays up. With bikeNotMove the gas is blocked until a second after the bike leaves it."""
    h = 0.35
    bevel = 0.9
    deck = [(-width / 2 - bevel, -h / 2), (width / 2 + bevel, -h / 2), (width / 2, h / 2), (-width / 2, h / 2)]
    looks = shifted(piston(-h / 2, rise + 2.5, 0.42), -width * 0.3, 0) + shifted(piston(-h / 2, rise + 2.5, 0.42),
                                                                               width * 0.3, 0)
    looks += [inked(poly([(-width / 2 - bevel, -h / 2), (-width / 2, -h / 2), (-width / 2, h / 2)], WOOD_DARK,
                         O_DECK), 0.025),
              inked(poly([(width / 2, -h / 2), (width / 2 + bevel, -h / 2), (width / 2, h / 2)], WOOD_DARK, O_DECK),
                    0.025)]
    looks += wood_boards(width, h, O_DECK + 1, boards=int(width / 0.8))
    looks += [rect((width, 0.06), IRON, O_DECK + 5, offset=(0, -h / 2 + 0.03))]
    top = y + h / 2
    return [obj(name, [comp("PolygonCollider", points=[list(p) for p in deck], friction=0.9),
                       comp("WoodMove", y=top + rise, time=time, time2=time2, notWait=notWait,
                            bikeNotMove=bikeNotMove)] + looks,
                position=[x, top], layer=LAYER_GROUND, oid=name)]


def lift(name, x, y=0.0, rise=4.0, time=2.0, Force=600.0, ForceComplete=0.0, notTouch=False, isWait=False,
         g=1.5, g1=0.5, timeDeslay=0.0, width=3.6, deck_y=None):
    """`SolMove`: a steel lift deck on twin rams, its top at `deck_y` (default: on the ground with
    ramps). The body's trigger landing on it from above starts it (or a relay's moveW with
    notTouch): it carries the bike `rise` metres up (negative: down) in `time` seconds with lowered
    gravity, pushes it along its up on the way off (Force) or at the end (ForceComplete)."""
    h = 0.4
    top_y = (y + h) if deck_y is None else deck_y
    centre = top_y - h / 2
    ramp = 0.9 if deck_y is None else 0.0
    outline = [(-width / 2 - ramp, -h / 2), (width / 2 + ramp, -h / 2), (width / 2, h / 2), (-width / 2, h / 2)]
    depth = abs(rise) + (2.5 if deck_y is None else top_y - y + 1.0)
    looks = shifted(piston(-h / 2, depth, 0.4), -width * 0.28, 0) + shifted(piston(-h / 2, depth, 0.4), width * 0.28, 0)
    if ramp:
        for sx in (-1, 1):
            looks.append(inked(poly([(sx * (width / 2 + ramp), -h / 2), (sx * width / 2, -h / 2), (sx * width / 2, h / 2)],
                                    STEEL_DARK, O_DECK), 0.025))
    looks += [inked(rrect((width, h), 0.06, STEEL_DARK, O_DECK + 1), 0.03),
              rect((width - 0.12, h * 0.35), STEEL, O_DECK + 2, offset=(0, h * 0.18))]
    looks += shifted(hazard_stripes(width - 0.1, 0.12, O_DECK + 3), 0, -h / 2 + 0.1)
    looks += rivets(width, h * 0.3, O_DECK + 4)
    looks += [comp("TextRenderer", text="LIFT", fontSize=0.14, color="#1c1d22", bold=True, sortingOrder=O_DECK + 5,
                   offset=[0, h * 0.18])]
    return [obj(name, [comp("PolygonCollider", points=[list(p) for p in outline], friction=0.9),
                       comp("SolMove", y=centre + rise, time=time, Force=Force, ForceComplete=ForceComplete,
                            notTouch=notTouch, isWait=isWait, g=g, g1=g1, timeDeslay=timeDeslay)] + looks,
                position=[x, centre], layer=LAYER_GROUND, oid=name)]


def sliding_wall(name, x, y, dx=8.0, time=2.0, startTime=False, width=3.0, height=0.9):
    """`WallMove`: a floating slab of brick (x, y the middle of its top) that slides `dx` metres
    along x in `time` seconds from the level's start and carries the bike while it touches it. With
    startTime the bike's first departure from it starts the run clock."""
    h = height
    looks = brick_shapes(width, h, O_DECK)
    looks += [rect((width, 0.1), shade(MORTAR, 0.9), O_DECK + 2, offset=(0, h / 2 - 0.05)),
              line([(-width / 2 + 0.2, -h / 2 - 0.05), (-width / 2 + 0.35, -h / 2 - 0.35)], 0.05, "#7a7f88", O_DECK),
              line([(width / 2 - 0.2, -h / 2 - 0.05), (width / 2 - 0.35, -h / 2 - 0.35)], 0.05, "#7a7f88", O_DECK)]
    # Arrows on its face show which way it goes.
    d = 1 if dx >= 0 else -1
    for i in (-1, 1):
        ax = i * width * 0.22
        looks.append(poly([(ax - d * 0.15, -0.12), (ax + d * 0.12, 0.0), (ax - d * 0.15, 0.12)],
                          alpha(MORTAR, 0.85), O_DECK + 3))
    return [obj(name, [comp("BoxCollider", size=[width, h], friction=0.9),
                       comp("WallMove", time=time, x=dx, startTime=startTime)] + looks,
                position=[x, y - h / 2], layer=LAYER_GROUND, oid=name)]


# ---------------------------------------------------------------- vehicles

def _wheel(name, at, radius, mass=1.0, friction=1.0, spokes=4, rim="#2a2c31", hub=IRON_LIGHT):
    looks = [inked(circle(radius, rim, O_DECK + 2), 0.025), circle(radius * 0.72, "#4d525b", O_DECK + 3),
             circle(radius * 0.28, hub, O_DECK + 5)]
    for k in range(spokes):
        a = math.pi * k / spokes
        dx, dy = math.cos(a) * radius * 0.7, math.sin(a) * radius * 0.7
        looks.append(line([(-dx, -dy), (dx, dy)], 0.05, "#8a9099", O_DECK + 4))
    return obj(name, [comp("RigidBody", mass=mass, angularDrag=0.05),
                      comp("CircleCollider", radius=radius, friction=friction)] + looks,
               position=list(at), layer=LAYER_GROUND, oid=name)


def ride_cart(name, x, y=0.0, carspeed=-40.0, time=3.0, canCollision=False, needSetPerent=False, bikeNotMove=False,
              maxBackTireTorque=-900.0, width=3.6, mass=4.0):
    """`CarMove`: a mine cart on two wheels whose deck the bike lands on. The body's trigger meeting
    the deck starts it (or a relay's moveN with canCollision): the back wheel's motor lets go and the
    wheel is driven (carspeed; negative drives toward +x) for `time` seconds, carrying the bike, which
    it then lets go. `fw` is the back wheel's joint, `moto` the back wheel."""
    radius = 0.38
    wheel_y = -0.5
    centre_y = y + radius - wheel_y
    wx = width / 2 - 0.55
    looks = [inked(poly([(-width / 2, 0.15), (width / 2, 0.15), (width / 2 - 0.25, -0.45), (-width / 2 + 0.25, -0.45)],
                        CART_RED, O_DECK), 0.03),
             rect((width - 0.5, 0.1), shade(CART_RED, 0.75), O_DECK + 1, offset=(0, -0.15)),
             rect((width - 0.6, 0.08), shade(CART_RED, 0.75), O_DECK + 1, offset=(0, -0.32))]
    looks += shifted(wood_boards(width, 0.16, O_DECK + 1, color="#9a6a3c", boards=4), 0, 0.08)
    looks += rivets(width - 0.5, -0.06, O_DECK + 2, step=0.45, color="#f2c1b6")
    looks += [inked(rect((0.12, 0.5), IRON, O_DECK - 1, offset=(-width / 2 + 0.1, 0.25)), 0.02),
              inked(rect((0.12, 0.5), IRON, O_DECK - 1, offset=(width / 2 - 0.1, 0.25)), 0.02)]
    back = name + "_back"
    front = name + "_front"
    # The back wheel's joint comes first: a reference to the cart's WheelJoint names it.
    joints = [comp("WheelJoint", connectedBody=back, anchor=[-wx, wheel_y], frequency=6, dampingRatio=0.8,
                   useMotor=True, motorSpeed=0, maxMotorTorque=5000),
              comp("WheelJoint", connectedBody=front, anchor=[wx, wheel_y], frequency=6, dampingRatio=0.8)]
    cart = obj(name, [comp("RigidBody", mass=mass, inertia=6, angularDrag=1, sleepingAllowed=False),
                      comp("BoxCollider", size=[width, 0.3], friction=1.0),
                      comp("BoxCollider", size=[width - 0.6, 0.5], offset=[0, -0.25], friction=0.5)] + joints +
               [comp("CarMove", fw=name, moto=back, carspeed=carspeed, time=time, canCollision=canCollision,
                     needSetPerent=needSetPerent, bikeNotMove=bikeNotMove, maxBackTireTorque=maxBackTireTorque)]
               + looks,
               children=[_wheel(front, (wx, wheel_y), radius), _wheel(back, (-wx, wheel_y), radius)],
               position=[x, centre_y], layer=LAYER_GROUND, oid=name)
    return [cart]


def relay_car(name, x, y=0.0, carspeed=-0.15, timeMove=3.0, maxBackTireTorque=-720.0, width=2.6):
    """`CarPro`: a little truck parked on its front wheel's motor; a relay (CollisionPro's _CarPro)
    sets it rolling on both wheels for `timeMove` seconds (carspeed: torque impulse per wheel and
    step; negative drives toward +x)."""
    radius = 0.34
    wheel_y = -0.42
    centre_y = y + radius - wheel_y
    wx = width / 2 - 0.45
    looks = [inked(rrect((width, 0.55), 0.12, TRUCK_BLUE, O_DECK), 0.03),
             inked(rrect((width * 0.42, 0.55), 0.12, shade(TRUCK_BLUE, 1.15), O_DECK + 1,
                         offset=(width * 0.26, 0.42)), 0.03),
             rrect((width * 0.28, 0.3), 0.06, "#bfe6ff", O_DECK + 2, offset=(width * 0.3, 0.45)),
             rect((width * 0.5, 0.08), "#f6f6f2", O_DECK + 2, offset=(-width * 0.2, 0.05)),
             circle(0.07, "#ffe27a", O_DECK + 3, offset=(width / 2 - 0.05, 0.02))]
    front = name + "_front"
    back = name + "_back"
    # The front wheel's joint comes first: a reference to the truck's WheelJoint names it.
    joints = [comp("WheelJoint", connectedBody=front, anchor=[wx, wheel_y], frequency=6, dampingRatio=0.8,
                   useMotor=True, motorSpeed=0, maxMotorTorque=5000),
              comp("WheelJoint", connectedBody=back, anchor=[-wx, wheel_y], frequency=6, dampingRatio=0.8)]
    truck = obj(name, [comp("RigidBody", mass=3, inertia=4, angularDrag=1),
                       comp("BoxCollider", size=[width, 0.55], friction=0.8)] + joints +
                [comp("CarPro", RB_fontWheel=name, fontWheel=front, backWheel=back, carspeed=carspeed,
                      timeMove=timeMove, maxBackTireTorque=maxBackTireTorque)] + looks,
                children=[_wheel(front, (wx, wheel_y), radius, spokes=3), _wheel(back, (-wx, wheel_y), radius, spokes=3)],
                position=[x, centre_y], layer=LAYER_DEFAULT, oid=name)
    return [truck]


# ---------------------------------------------------------------- pads and flaps

def jump_pad(name, x, y=0.0, force=8.0, timeDeslay=0.001, notCollision=False, notBike=False, useDirection=True,
             exitParent=False, direction=(0.35, 1.0), width=1.8):
    """`jump`: a spring pad on the ground. Every bike collider entering its trigger (the root and
    the body's trigger both do) throws the bike `timeDeslay` later: along `direction` as an impulse
    with useDirection (exitParent: off any platform first), else pushed away from the world's
    origin; a second after its throw the pad's trigger switches itself off. A vehicle tagged
    "jump" is pushed once along the pad's up."""
    h = 0.3
    bevel = 0.6
    base = [(-width / 2 - bevel, 0), (width / 2 + bevel, 0), (width / 2, h - 0.08), (-width / 2, h - 0.08)]
    looks = [inked(poly(base, HAZARD, O_DECK), 0.03)]
    for i in range(int((width + 2 * bevel) / 0.32)):
        sx = -width / 2 - bevel + 0.1 + i * 0.32
        top = min(h - 0.1, (sx + width / 2 + bevel) * (h - 0.08) / bevel, (width / 2 + bevel - sx) * (h - 0.08) / bevel)
        if top > 0.06 and i % 2 == 0:
            looks.append(poly([(sx, 0.02), (sx + 0.14, 0.02), (sx + 0.14 + top * 0.6, top), (sx + top * 0.6, top)],
                              "#1c1d22", O_DECK + 1))
    for sx in (-0.32, 0.0, 0.32):
        looks += shifted(spring_coil(0.24, 0.14, O_DECK + 2, turns=2), sx * width, h - 0.1)
    looks += [inked(rrect((width + 0.1, 0.14), 0.06, "#e8483a", O_DECK + 3, offset=(0, h + 0.08)), 0.03),
              rect((width - 0.1, 0.04), "#ff8a7a", O_DECK + 4, offset=(0, h + 0.11))]
    d = direction if useDirection else (0.0, 1.0)
    dl = math.hypot(d[0], d[1]) or 1
    ux, uy = d[0] / dl, d[1] / dl
    for k in range(2):
        cx, cy = ux * (0.2 + k * 0.4), h + 0.5 + uy * (k * 0.4)
        looks.append(poly([(cx - uy * 0.22 - ux * 0.08, cy + ux * 0.22 - uy * 0.08), (cx + ux * 0.16, cy + uy * 0.16),
                           (cx + uy * 0.22 - ux * 0.08, cy - ux * 0.22 - uy * 0.08),
                           (cx + ux * 0.02, cy + uy * 0.02)], alpha(HAZARD, 0.95 - k * 0.3), O_DECK + 5))
    pad = obj(name + "_art", looks, position=[x, y])
    trigger = obj(name, [trigger_box(width, 1.0, (0, h + 0.5)),
                         comp("jump", force=force, timeDeslay=timeDeslay, notCollision=notCollision, notBike=notBike,
                              useDirection=useDirection, exitParent=exitParent, direction=list(direction))],
                  position=[x, y], layer=LAYER_DEFAULT, oid=name)
    base = obj(name + "_base", [comp("PolygonCollider", points=[[-width / 2 - bevel, 0], [width / 2 + bevel, 0],
                                                                [width / 2, h + 0.15], [-width / 2, h + 0.15]],
                                     friction=0.9)],
               position=[x, y], layer=LAYER_GROUND)
    return [pad, base, trigger]


def flap_gate(name, x, y, anpha=0.0, time=1.0, start=80.0, length=5.0, is360=False, useChild=False, useJump=False,
              timeDelays=0.001, child=None, Jump=None, bikeNotMove=False):
    """`Steeths`: a drawbridge pinned at (x, y) (its deck's top), raised at `start` degrees; a relay
    (CollisionDetection's st) turns it to `anpha` in `time` seconds. Its first child is the deck;
    useChild puts `child` on the passing layer while it turns, useJump switches `Jump` on
    `timeDelays` later (and puts the deck back on layer 0). With bikeNotMove the gas is blocked
    from the level's start until the turn is over."""
    h = 0.35
    deck_looks = shifted(wood_boards(length, h, O_DECK, boards=int(length / 0.8), seed=1), length / 2, -h / 2)
    deck_looks += [rect((length, 0.06), IRON, O_DECK + 5, offset=(length / 2, -h + 0.04)),
                   rect((length, 0.06), IRON, O_DECK + 5, offset=(length / 2, -0.04))]
    deck = obj(name + "_deck", [comp("BoxCollider", size=[length, h], offset=[length / 2, -h / 2], friction=0.9)]
               + deck_looks, layer=LAYER_GROUND, oid=name + "_deck")
    pin = [inked(circle(0.26, IRON, O_DECK + 6), 0.025), circle(0.09, IRON_LIGHT, O_DECK + 7)]
    fields = dict(is360=is360, useChild=useChild, useJump=useJump, time=time, anpha=anpha, timeDelays=timeDelays,
                  bikeNotMove=bikeNotMove)
    if child:
        fields["child"] = child
    if Jump:
        fields["Jump"] = Jump
    gate = obj(name, [comp("Steeths", **fields)] + pin, children=[deck], position=[x, y], rotation=start,
               layer=LAYER_DEFAULT, oid=name)
    # The tower the rope runs to.
    tower = obj(name + "_tower", [inked(rect((0.3, 3.4), WOOD_DARK, O_MACHINE, offset=(-0.3, 1.3)), 0.02),
                                  line([(-0.3, 2.9), (length * 0.25, 0.2)], 0.04, "#8a6a44", O_MACHINE - 1)],
                position=[x, y])
    return [tower, gate]


# ---------------------------------------------------------------- ladders and presses

def ladder(name, x, y, count=6, plank=1.0, delay=False, timeDelay=0.01, reduceMass=0.1, reduceGravity=0.4,
           timeDestroy=1.0, timeTrig=0.02, posts=True):
    """`Ladder` of `ChildLadder` planks: a rickety bridge whose deck top is at y, from x to the
    right. The body's trigger (or "shellTop", or something tagged "destroy_wood") entering its
    trigger breaks it: the wood cracks, every plank drops away light and slow, turns non-solid
    `timeDestroy` seconds later and is gone two seconds after; the posts under it fall too."""
    h = 0.3
    planks = []
    for i in range(count):
        px = (i + 0.5) * plank
        looks = wood_boards(plank - 0.04, h, O_DECK, boards=1, seed=i)
        planks.append(obj("%s_plank%d" % (name, i),
                          [comp("RigidBody", bodyType="kinematic", mass=0.5),
                           comp("BoxCollider", size=[plank - 0.04, h], friction=0.9),
                           comp("ChildLadder", reduceMass=reduceMass, reduceGravity=reduceGravity,
                                timeDestroy=timeDestroy, timeTrig=timeTrig)] + looks,
                          position=[px, -h / 2], layer=LAYER_GROUND, oid="%s_plank%d" % (name, i)))
    span = count * plank
    rope = [line([(0, 0.35), (span, 0.35)], 0.05, "#8a6a44", O_MACHINE)]
    for i in range(count + 1):
        rope.append(line([(i * plank, 0.35), (i * plank, -0.05)], 0.035, "#8a6a44", O_MACHINE))
    others = []
    if posts:
        for i, px in enumerate((span * 0.33, span * 0.66)):
            others.append(obj("%s_post%d" % (name, i),
                              [comp("RigidBody", bodyType="static", mass=1, gravityScale=0.6),
                               comp("BoxCollider", size=[0.25, 1.6], offset=[0, -0.8], isTrigger=True)]
                              + ground_post(0, 0, 1.6, O_DECK - 2),
                              position=[x + px, y - h], oid="%s_post%d" % (name, i)))
    fields = dict(delay=delay, timeDelay=timeDelay, listL=["%s_plank%d" % (name, i) for i in range(count)],
                  ListOtherChild=[o["id"] for o in others])
    bridge = obj(name, [trigger_box(span, 2.0, (span / 2, 1.0)), comp("Ladder", **fields)] + rope,
                 children=planks, position=[x, y], layer=LAYER_DEFAULT, oid=name)
    return [bridge] + others


def press_row(name, x, y, count=3, spacing=3.2, top=4.6, bottom=1.2, time=1.0, timeDeslay=1.3, rowDelay=1.0,
              width=1.6, trigger_at=None, tag="die"):
    """`Compression` of `ChildOfCompression` presses hanging from a girder: the body's trigger
    entering the row's trigger (from `trigger_at`, default 6 m before the first press, to the last)
    starts them `rowDelay` seconds apart, once; each then comes down to `bottom` (its underside, m
    above y) in `time` seconds, pauses `timeDeslay`, goes back up to `top`, pauses, for ever. The
    presses are tagged "die" unless `tag` says otherwise."""
    block_h = 1.1
    presses = []
    beam_y = y + top + block_h + 2.2
    for i in range(count):
        px = x + i * spacing
        rod = top + 3.0
        looks = shifted(piston(block_h / 2 + rod, rod, 0.32), 0, 0)
        looks += [inked(rrect((width, block_h), 0.06, IRON, O_SAW - 2), 0.035),
                  rect((width - 0.14, block_h * 0.25), IRON_LIGHT, O_SAW - 1, offset=(0, block_h * 0.25))]
        looks += shifted(hazard_stripes(width - 0.1, 0.18, O_SAW), 0, -block_h / 2 + 0.2)
        teeth = 6
        tw = width / teeth
        for k in range(teeth):
            tx = -width / 2 + (k + 0.5) * tw
            looks.append(inked(poly([(tx - tw / 2 + 0.01, -block_h / 2 + 0.02), (tx, -block_h / 2 - 0.32),
                                     (tx + tw / 2 - 0.01, -block_h / 2 + 0.02)], "#dfe3e8", O_SAW - 3), 0.015))
        looks += rivets(width - 0.2, block_h * 0.38, O_SAW + 1, step=0.4)
        presses.append(obj("%s_press%d" % (name, i),
                           [comp("BoxCollider", size=[width, block_h + 0.3], offset=[0, -0.15]),
                            comp("ChildOfCompression", y=y + bottom + block_h / 2 + 0.3, time=time,
                                 timeDeslay=timeDeslay)] + looks,
                           position=[px, y + top + block_h / 2 + 0.3], tag=tag, layer=LAYER_DEFAULT,
                           oid="%s_press%d" % (name, i)))
    span = (count - 1) * spacing
    x0 = x - 6.0 if trigger_at is None else trigger_at
    girder = [inked(rect((span + width + 1.6, 0.7), "#5a5f68", O_MACHINE + 2, offset=((x + x + span) / 2 - x0, beam_y - y)),
                    0.03)]
    for k in range(int((span + width + 1.6) / 0.7)):
        gx = x - width / 2 - 0.8 + 0.35 + k * 0.7 - x0
        girder.append(line([(gx - 0.3, beam_y - y - 0.3), (gx + 0.3, beam_y - y + 0.3)], 0.06, "#3d4149",
                           O_MACHINE + 3))
    for gx in (x - width / 2 - 0.6, x + span + width / 2 + 0.6):
        girder.append(inked(rect((0.4, beam_y - y + 0.35), "#5a5f68", O_MACHINE + 1, offset=(gx - x0, (beam_y - y) / 2)),
                            0.03))
    row = obj(name, [trigger_box(x + span - x0, 6.0, ((x + span - x0) / 2, 3.0)),
                     comp("Compression", listChild=["%s_press%d" % (name, i) for i in range(count)],
                          timeDeslay=rowDelay)] + girder,
              position=[x0, y], layer=LAYER_DEFAULT, oid=name)
    return [row] + presses


# ---------------------------------------------------------------- pendulums

def pendulum(name, x, y, beta=70.0, anpha=-55.0, time=1.2, length=4.0, radius=0.7, reach=None):
    """`Pendulum`: a wrecking ball on a chain from a pivot at (x, y), held raised at `beta`
    degrees; the body's trigger coming within `reach` of the pivot (default: 1.5 chain lengths)
    swings it to `anpha` in `time` seconds, and there it stays. Its ball (`ChildOfPendulum`) knocks
    the bike away once on a solid hit."""
    reach = length * 1.5 if reach is None else reach
    ball = obj(name + "_ball", [comp("CircleCollider", radius=radius, friction=0.4), comp("ChildOfPendulum")]
               + [inked(circle(radius, "#2c2f35", O_SAW), 0.03),
                  circle(radius * 0.8, "#3d4149", O_SAW + 1, offset=(-radius * 0.06, radius * 0.06)),
                  circle(radius * 0.25, "#7d858f", O_SAW + 2, offset=(-radius * 0.35, radius * 0.35)),
                  inked(rect((radius * 0.5, radius * 0.4), IRON, O_SAW + 1, offset=(0, radius * 0.95)), 0.02)],
               position=[0, -length], layer=LAYER_DEFAULT, oid=name + "_ball")
    looks = chain_links(length - radius * 0.9, O_SAW - 1) + [inked(circle(0.22, IRON, O_SAW + 3), 0.02),
                                                            circle(0.08, IRON_LIGHT, O_SAW + 4)]
    swing = obj(name, [comp("CircleCollider", isTrigger=True, radius=reach),
                       comp("Pendulum", beta=beta, anpha=anpha, time=time, ChildOfPendulum=name + "_ball")] + looks,
                children=[ball], position=[x, y], rotation=beta, layer=LAYER_DEFAULT, oid=name)
    bracket = obj(name + "_bracket", [inked(rect((2.4, 0.35), "#5a5f68", O_MACHINE, offset=(0, 0.25)), 0.03),
                                      inked(poly([(-0.35, 0.1), (0.35, 0.1), (0.18, -0.25), (-0.18, -0.25)], IRON,
                                                 O_MACHINE + 1), 0.02)],
                  position=[x, y])
    return [bracket, swing]


def swing_blade(name, x, y, moveSpeed=90.0, leftAngle=-0.5, rightAngle=0.5, isStart=True, useClock=False,
                length=4.0, reach=None, tag="die"):
    """`PendulumPro`: an axe blade on a rod from a pivot at (x, y) that swings between two bounds
    (the z of its orientation quaternion, sin(angle / 2): 0.5 is 60 degrees) at `moveSpeed` degrees
    a second for ever, from the level's start (isStart) or from the body's trigger coming within
    `reach` of the pivot. The blade is tagged "die" unless `tag` says otherwise."""
    reach = length + 1.0 if reach is None else reach
    bw = 1.6
    blade_pts = []
    for i in range(9):
        a = math.pi * (0.1 + 0.8 * i / 8)
        blade_pts.append((math.cos(a) * bw * 0.62, -0.25 - math.sin(a) * 0.85))
    blade_pts = [(-0.22, 0.1), (0.22, 0.1)] + blade_pts
    edge = [(p[0] * 1.0, p[1] - 0.02) for p in blade_pts[2:]]
    blade = obj(name + "_blade",
                [comp("PolygonCollider", points=[[p[0], p[1]] for p in blade_pts], friction=0.3),
                 inked(poly(blade_pts, STEEL_DARK, O_SAW), 0.03),
                 poly([(p[0] * 0.8, p[1] * 0.8 + 0.02) for p in blade_pts], STEEL, O_SAW + 1),
                 line(edge, 0.05, "#ffffff", O_SAW + 2),
                 circle(0.1, IRON, O_SAW + 3, offset=(0, -0.12))],
                position=[0, -length], tag=tag, layer=LAYER_DEFAULT, oid=name + "_blade")
    rod = [inked(rect((0.16, length), "#5d4128", O_SAW - 2, offset=(0, -length / 2)), 0.02),
           inked(circle(0.24, IRON, O_SAW + 3), 0.02), circle(0.09, IRON_LIGHT, O_SAW + 4)]
    arm = obj(name, [comp("RigidBody", bodyType="kinematic", freezeRotation=not isStart),
                     comp("CircleCollider", isTrigger=True, radius=reach),
                     comp("PendulumPro", moveSpeed=moveSpeed, leftAngle=leftAngle, rightAngle=rightAngle,
                          isStart=isStart, useClock=useClock)] + rod,
              children=[blade], position=[x, y], layer=LAYER_DEFAULT, oid=name)
    bracket = obj(name + "_bracket", [inked(rect((2.0, 0.35), "#5a5f68", O_MACHINE, offset=(0, 0.25)), 0.03)],
                  position=[x, y])
    return [bracket, arm]


# ---------------------------------------------------------------- water saws and pressure zones

def water(name, x0, x1, y, depth=1.2):
    """A stretch of water from x0 to x1 with its surface at y, drawn over what is in it, with waves
    that roll to and fro."""
    w = x1 - x0
    looks = [gradient((w, depth), alpha("#1c5f9e", 0.62), alpha(WATER, 0.45), O_WATER, offset=(w / 2, -depth / 2))]
    waves = []
    for k, (dy, c, amp, period) in enumerate(((0.0, "#bfe6ff", 0.35, 1.6), (-0.18, "#7fc3f2", 0.5, 2.3))):
        pts = []
        n = int(w / 0.6) + 2
        for i in range(n + 1):
            px = -0.6 + i * (w + 1.2) / n
            pts.append((px, dy + (0.06 if i % 2 else -0.04)))
        wave = obj("%s_wave%d" % (name, k), [line(pts, 0.08 - k * 0.02, alpha(c, 0.9 - k * 0.3), O_WATER + 1 + k)],
                   position=[x0, y],
                   children=[])
        wave["components"].append(comp("MoveLoop", vt1=[x0 - amp, y], vt2=[x0 + amp, y], time1=period, time2=period,
                                       timeDelay=0.05))
        waves.append(wave)
    for i in range(int(w / 1.4)):
        bx = 0.5 + i * 1.4 + (0.3 if i % 2 else 0)
        looks.append(circle(0.06 + 0.03 * (i % 3), alpha("#e6f6ff", 0.55), O_WATER + 1,
                            offset=(bx, -depth * (0.3 + 0.15 * (i % 3)))))
    return [obj(name, looks, position=[x0, y])] + waves


def water_saw(name, x, y, x_speed=3.0, radius=0.9, body="dynamic", gravityScale=1.0, linearDrag=1.2, reach=None):
    """`SawInWater`: a saw blade sitting in water (x, y its centre) that kills the rider when the
    body's trigger comes within `reach` of its hub (default: its radius); a rising plank's throw
    (WoodMove) sets it moving sideways at `x_speed` m/s (the component's `x`); the water's drag
    slows it."""
    blade = spinner(name + "_blade", saw_shapes(radius), -420)
    return [obj(name, [comp("RigidBody", bodyType=body, mass=3, gravityScale=gravityScale, linearDrag=linearDrag,
                            angularDrag=5, freezeRotation=True),
                       comp("CircleCollider", radius=radius * 0.9, friction=0.1),
                       comp("CircleCollider", isTrigger=True, radius=radius if reach is None else reach),
                       comp("SawInWater", x=x_speed)],
                children=[blade], position=[x, y], layer=LAYER_DEFAULT, oid=name)]


AIR_STREAKS = {1: "Fx/AirRight", 2: "Fx/AirLeft", 3: "Fx/AirUp", 4: "Fx/AirDown"}
_DIRECTIONS = {1: (1.0, 0.0), 2: (-1.0, 0.0), 3: (0.0, 1.0), 4: (0.0, -1.0)}


def air_streak(direction):
    """One streak of wind drifting the zone's way and fading (the zones' emitters spawn these)."""
    dx, dy = _DIRECTIONS[direction]
    a = math.degrees(math.atan2(dy, dx))
    return obj("AirStreak", [life(life=0.7, fadeIn=0.15, fadeOut=0.35, velocity=[dx * 7, dy * 7], spread=0.3)],
               [obj("streak", [poly([(-0.5, -0.015), (0.5, -0.03), (0.5, 0.03), (-0.5, 0.015)], alpha(AIR, 0.6), O_AIR)],
                    rotation=a)])


def pressure_zone(name, x, y, width=6.0, height=5.0, force=0.35, direction=3):
    """`Pressure`: a wind zone (x, y its bottom-left) that pushes the bike with an impulse of
    `force` in every physics step while its body trigger or top trigger is inside: `direction` 1
    right, 2 left, 3 up, 4 down (any other value pushes nothing). A fan on the upwind side and
    streaks of air show the way."""
    dx, dy = _DIRECTIONS.get(direction, (0.0, 0.0))
    looks = [rect((width, height), alpha("#dff3ff", 0.12), O_AIR - 2, offset=(width / 2, height / 2))]
    # A fan stands face on at the side the wind comes from; an up- or down-draught blows from a
    # vent across the zone's floor or ceiling.
    if direction in _DIRECTIONS:
        if dx != 0:
            fx = width / 2 - dx * (width / 2 + 0.9)
            r = min(0.9, height * 0.3)
            blades = []
            for k in range(4):
                a = math.pi / 2 * k
                c, s_ = math.cos(a), math.sin(a)
                blade = [(0.0, 0.0), (c * r * 0.85 - s_ * 0.22, s_ * r * 0.85 + c * 0.22), (c * r * 0.9, s_ * r * 0.9),
                         (c * r * 0.5 + s_ * 0.12, s_ * r * 0.5 - c * 0.12)]
                blades.append(inked(poly(blade, STEEL, O_MACHINE + 6), 0.015))
            blades.append(inked(circle(0.16, IRON_LIGHT, O_MACHINE + 7), 0.015))
            cage = [inked(rect((0.3, r + 0.6), IRON, O_MACHINE + 3, offset=(0, -(r + 0.6) / 2)), 0.02),
                    inked(circle(r + 0.12, "#3b3f46", O_MACHINE + 4), 0.03), circle(r, "#23262b", O_MACHINE + 5)]
            ring = [(math.cos(math.pi * 2 * i / 16) * r * 0.97, math.sin(math.pi * 2 * i / 16) * r * 0.97)
                    for i in range(17)]
            cage.append(line(ring, 0.03, "#5a5f68", O_MACHINE + 8))
            for k in range(4):
                a = math.pi / 4 + math.pi / 2 * k
                cage.append(line([(0, 0), (math.cos(a) * r, math.sin(a) * r)], 0.03, "#5a5f68", O_MACHINE + 8))
            housing = obj(name + "_fan", cage, children=[spinner(name + "_rotor", blades, 720 * dx)],
                          position=[fx, r + 0.6])
        else:
            vy = 0.0 if dy > 0 else height
            grate = [inked(rect((width, 0.22), IRON, O_DECK - 1, offset=(width / 2, 0.11 if dy > 0 else -0.11)), 0.02)]
            for i in range(int(width / 0.35)):
                gx = 0.2 + i * 0.35
                grate.append(rect((0.12, 0.14), "#15171a", O_DECK, offset=(gx, 0.11 if dy > 0 else -0.11)))
            housing = obj(name + "_vent", grate, position=[0, vy])
        chevrons = []
        for i in range(3):
            cx = width / 2 + dx * (i - 1) * min(width, 2.2)
            cy = height / 2 + dy * (i - 1) * min(height, 1.6)
            chevrons.append(poly([(cx - dy * 0.35 - dx * 0.2, cy + dx * 0.35 - dy * 0.2), (cx + dx * 0.2, cy + dy * 0.2),
                                  (cx + dy * 0.35 - dx * 0.2, cy - dx * 0.35 - dy * 0.2),
                                  (cx - dx * 0.02, cy - dy * 0.02)], alpha(AIR, 0.35), O_AIR - 1))
        looks += chevrons
        emitter = obj(name + "_air", [comp("FxEmitter", prefab=AIR_STREAKS[direction], interval=0.06, jitter=0.5,
                                           offsetJitter=[width / 2, height / 2])],
                      position=[x + width / 2, y + height / 2])
        kids = [housing]
        extra = [emitter]
    else:
        kids, extra = [], []
    zone = obj(name, [trigger_box(width, height, (width / 2, height / 2)),
                      comp("Pressure", force=force, direction=direction)] + looks,
               children=kids, position=[x, y], layer=LAYER_DEFAULT, oid=name)
    return [zone] + extra


def prefabs():
    """resource path -> prefab document."""
    return {path: air_streak(d) for d, path in AIR_STREAKS.items()}


__all__ = ["wood_plank", "lift", "sliding_wall", "ride_cart", "relay_car", "jump_pad", "flap_gate", "ladder",
           "press_row", "pendulum", "swing_blade", "water", "water_saw", "pressure_zone", "prefabs", "log_post",
           "brick_shapes", "wood_boards", "ground_post"]
