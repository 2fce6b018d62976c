"""Test levels (not shipped) for the platforms, vehicles, pads, ladders, presses, pendulums, water
saws and wind zones: each puts the bike on or against one of them, loadable with
`motoflip --headless --level-file tests/game/levels/<file>.json --script tests/game/levels/<file>.script`
(or with a window, to ride it). The bike rides right; the scripts say when the rider presses."""
import math

from . import levels, platforms, props, themes, traps
from .common import LAYER_GROUND, comp, inked, obj, poly
from .terrain import Track, gap_faces, ground_objects

GAS = "# Gas all the way; times count from launch.\n0 down gas\n"


def script(*lines):
    return "\n".join(["# Times count from launch."] + list(lines)) + "\n"


def object_level(code, title, subjects, track=None, finish_x=None, spawn=None):
    """Like the other test levels (spawn marker, camera, ground on layer 8, a finish far on), with
    the spawn point where `spawn` says (the bike root's place) when the bike starts on an object."""
    t = track or Track(-20, 0).flat(200)
    fx = finish_x if finish_x is not None else t.end[0] - 20
    sx, sy = spawn if spawn else (3, t.surface_y(3) + levels.SPAWN_HEIGHT)
    children = [
        levels.follow_camera(),
        levels.level_controller((60, 40, 20), 1),
        props.spawn_marker(sx, sy),
        obj("Ground", children=ground_objects(t, themes.GREEN, seed=9) + gap_faces(t)),
        obj("Subjects", children=subjects),
        props.finish_gate(fx, t.surface_y(fx)),
        props.end_wall("WallStart", t.sections[0][0][0] + 0.6, t.sections[0][0][1], themes.GREEN, True),
        props.end_wall("WallEnd", t.sections[-1][-1][0] - 0.6, t.sections[-1][-1][1], themes.GREEN, False),
    ]
    return obj("%s %s" % (code, title), children=children)


def cliff(name, x, y0, y1, facing_left=True):
    """A rock face from y0 up to y1 at x that the bike cannot ride through (the ground's chains are
    solid from above only)."""
    d = -1 if facing_left else 1
    h = y1 - y0
    rock = [(0, 0), (d * 0.25, h * 0.3), (d * 0.1, h * 0.6), (d * 0.3, h), (-d * 1.5, h), (-d * 1.5, 0)]
    return obj(name, [comp("EdgeCollider", points=[[0, 0], [0, h]], twoSided=True, friction=0.6),
                      inked(poly(rock, themes.GREEN["stone"], -35), 0.03)],
               position=[x, y0], layer=LAYER_GROUND)


def ramp(name, x0, y0, x1, y1):
    """A plank ramp from (x0, y0) to (x1, y1), solid from above."""
    length = math.hypot(x1 - x0, y1 - y0)
    a = math.degrees(math.atan2(y1 - y0, x1 - x0))
    looks = traps.shifted(platforms.wood_boards(length, 0.3, platforms.O_DECK, boards=int(length / 0.9)), length / 2,
                          -0.15)
    posts = []
    for i in range(1, int(length / 3) + 1):
        px = x0 + (x1 - x0) * i / (int(length / 3) + 1)
        py = y0 + (y1 - y0) * i / (int(length / 3) + 1)
        posts.append(obj("%s_post%d" % (name, i), platforms.ground_post(0, 0, py + 0.5), position=[px, py - 0.3]))
    board = obj(name, [comp("EdgeCollider", points=[[0, 0], [length, 0]], friction=0.9)] + looks,
                position=[x0, y0], rotation=a, layer=LAYER_GROUND)
    return [board] + posts


# ---------------------------------------------------------------- one object each

def rising_plank():
    """The bike starts on a plank that blocks its gas: the plank rises 4 m and throws the bike up;
    it lands back on the plank, and a second after leaving it the rider may ride down a ramp."""
    return object_level("T30", "rising plank that throws the bike", [
        *platforms.wood_plank("Plank", 3, 0, rise=4.0, time=1.5, bikeNotMove=True),
        *ramp("Ramp", 6.6, 4.25, 18, 0),
    ], spawn=(3, 0.35 + levels.SPAWN_HEIGHT)), script("0 down gas", "5 up gas", "5.5 down gas")


def lift():
    """A lift at the foot of a cliff: the bike rides onto it, rides it up 5 m with lowered gravity
    while it presses on against the rock, and drives off at the top with a small push."""
    t = Track(-20, 0).flat(55).gap(0.01, -5.4).flat(160)
    return object_level("T31", "lift up a cliff", [
        *platforms.lift("Lift", 32.6, 0, rise=5.0, time=2.2, Force=120),
        cliff("Cliff", 35.0, 0, 5.4),
    ], track=t), GAS


def sliding_wall():
    """The bike starts on a brick slab over a gap; the slab slides it 8 m across (the rider holds
    the brake: a free wheel would roll back on it), and the rider drives off onto the far side."""
    t = Track(-20, 0).flat(28).gap(12, 0).flat(160)
    return object_level("T32", "sliding slab across a gap", [
        *platforms.sliding_wall("Slab", 10, 0, dx=8.0, time=3.0, startTime=True, width=4.0),
        props.spikes_pit(8.2, 19.8, -4.0, shadow=3.5),
    ], track=t, spawn=(10, levels.SPAWN_HEIGHT)), script("0 down brake", "3.2 up brake", "3.3 down gas")


def cart_ride():
    """The bike rolls off a ledge onto a mine cart and brakes; the cart drives off with it for 4 s
    and lets it go; a truck further on drives away when the bike passes its relay."""
    t = Track(-20, 2.2).flat(28).gap(0.01, 2.2).flat(200)
    return object_level("T33", "mine cart ride", [
        *platforms.ride_cart("Cart", 10.6, 0, carspeed=-40, time=4.0),
        *platforms.relay_car("Truck", 70, 0),
        traps.relay_pro("TruckRelay", 56, 0, _CarPro=True, CarPro="Truck"),
    ], track=t), script("0 down gas", "0.9 up gas", "1.3 down brake", "7.4 up brake", "7.5 down gas")


def jump_pads():
    """A spring pad throws the bike over a spike pit, and a relay lowers a drawbridge over a gap
    just before the bike gets there."""
    t = Track(-20, 0).flat(70).gap(5.0, 0).flat(120)
    return object_level("T34", "jump pad and drawbridge", [
        *platforms.jump_pad("Pad", 24, 0, force=4.5, direction=(0.5, 1.0)),
        props.spikes_pit(27.5, 33.5, 0.4, 0.6),
        *platforms.flap_gate("Bridge", 50, 0, anpha=0, time=0.8, start=80, length=5.2),
        traps.relay_detect("BridgeRelay", 36, 0, st="Bridge", Touch_1=True),
    ], track=t), GAS


def ladder():
    """A plank bridge over a dip breaks under the bike (the wood cracks); the bike drops into the
    dip and rides out."""
    t = Track(-20, 0).flat(48).line_to(0.3, -1.6).flat(5.7).line_to(5, 1.6).flat(130)
    return object_level("T35", "breaking plank bridge", [
        *platforms.ladder("Bridge", 28, 0, count=6, plank=1.0),
    ], track=t), GAS


def presses():
    """A row of presses starts as the bike comes; at full speed it gets under all three."""
    return object_level("T36", "row of presses", [
        *platforms.press_row("Presses", 30, 0, count=3, spacing=3.4, top=5.5, bottom=1.0),
    ]), GAS


def wrecking_ball():
    """A wrecking ball held up on its chain swings down as the bike comes near and knocks it back."""
    return object_level("T37", "wrecking ball", [
        *platforms.pendulum("Ball", 32, 5.2, beta=70, anpha=-55, time=1.2, length=4.0, radius=0.7),
    ]), GAS


def swing_blade():
    """An axe blade swings across the track for ever; at full speed the bike gets past it."""
    return object_level("T38", "swinging blade", [
        *platforms.swing_blade("Blade", 32, 6.0, moveSpeed=90, leftAngle=-0.5, rightAngle=0.5, length=4.6),
    ]), GAS


def water_saw():
    """A saw sits in a pool; the bike that rides into the water meets it."""
    t = Track(-20, 0).flat(48).slope(2.5, -1.2).flat(6).slope(2.5, 1.2).flat(130)
    return object_level("T39", "saw in a pool", [
        *platforms.water("Pool", 27.6, 39.4, 0.0, depth=1.3),
        *platforms.water_saw("Saw", 35.5, -1.2 + 0.82, x_speed=-3.0),
    ], track=t), GAS


def wind():
    """A tailwind blows the bike over a gap it could not clear on its own, a down-draught presses
    it onto a bumpy stretch, and a headwind further on slows it."""
    t = Track(-20, 0).flat(62).gap(4.0, 0).flat(20).bumps(12, 4, 0.35).flat(100)
    return object_level("T40", "wind zones", [
        *platforms.pressure_zone("Tailwind", 26, 0, width=16.0, height=4.0, force=0.8, direction=1),
        props.spikes_pit(41.8, 46.2, -4.0, shadow=3.5),
        *platforms.pressure_zone("Downdraught", 57, 0, width=12.0, height=4.5, force=0.25, direction=4),
        *platforms.pressure_zone("Headwind", 90, 0, width=14.0, height=4.0, force=0.12, direction=2),
    ], track=t), GAS


def yard():
    """Every one of these objects on one ride, for looking at and for the frame's cost: a pad over a
    pool with a saw, presses, a wrecking ball, a breaking bridge, a blade swinging overhead, a
    tailwind over a gap, a slab that has slid into place as a bridge, a lift up a cliff, a
    drawbridge, a drop onto a cart, a truck driving off, and a plank past the finish."""
    t = Track(-20, 0).flat(50).mark("pool").slope(2.5, -1.2).flat(4.0).slope(2.5, 1.2)
    t.flat(62).mark("dip").line_to(0.3, -1.6).flat(5.7).line_to(5, 1.6).flat(16)
    t.mark("gap1").gap(4.0, 0).flat(22).mark("gap2").gap(4.0, 0).flat(21).mark("cliff").gap(0.01, -5.4)
    t.flat(45).mark("moat").gap(5.0, 0).flat(25).mark("drop").gap(0.01, 5.4).flat(140)
    m = {k: v[0] for k, v in t.marks.items()}
    subjects = [
        *platforms.water("Pool", m["pool"] + 0.2, m["pool"] + 8.8, 0.0, depth=1.3),
        *platforms.water_saw("Saw", m["pool"] + 4.5, -1.2 + 0.82, x_speed=-2.0),
        *platforms.jump_pad("Pad", m["pool"] - 4, 0, force=4.5, direction=(0.5, 1.0)),
        *platforms.press_row("Presses", m["pool"] + 34, 0, count=3, spacing=3.4, top=5.5, bottom=1.0),
        *platforms.pendulum("Ball", m["pool"] + 56, 5.2, beta=70, anpha=-55, time=1.2, length=4.0, radius=0.7),
        *platforms.ladder("Bridge", m["dip"], 0, count=6, plank=1.0),
        *platforms.swing_blade("Blade", m["gap1"] - 8, 7.5, moveSpeed=90, length=2.8),
        *platforms.pressure_zone("Tailwind", m["gap1"] - 16, 0, width=16.0, height=4.0, force=0.8, direction=1),
        props.spikes_pit(m["gap1"] - 0.2, m["gap1"] + 4.2, -4.0, shadow=3.5),
        *platforms.sliding_wall("Slab", m["gap2"] - 6, 0, dx=8.0, time=3.0, width=4.0),
        *platforms.lift("Lift", m["cliff"] - 2.4, 0, rise=5.0, time=2.2, Force=120),
        cliff("Cliff", m["cliff"], 0, 5.4),
        *platforms.flap_gate("Drawbridge", m["moat"], 5.4, anpha=0, time=0.8, start=80, length=5.2),
        traps.relay_detect("DrawbridgeRelay", m["moat"] - 14, 5.4, st="Drawbridge", Touch_1=True),
        *platforms.ride_cart("Cart", m["drop"] + 8, 0, carspeed=-40, time=3.0),
        traps.relay_pro("TruckRelay", m["drop"] + 30, 0, _CarPro=True, CarPro="Truck"),
        *platforms.relay_car("Truck", m["drop"] + 50, 0),
        *platforms.wood_plank("Plank", m["drop"] + 110, 0, rise=3.0),
    ]
    finish = m["drop"] + 95
    return object_level("T41", "every platform, vehicle, pad, press, pendulum, saw and wind", subjects, track=t,
                        finish_x=finish), GAS


LEVELS = {"RisingPlank": rising_plank, "Lift": lift, "SlidingWall": sliding_wall, "CartRide": cart_ride,
          "JumpPads": jump_pads, "Ladder": ladder, "Presses": presses, "WreckingBall": wrecking_ball,
          "SwingBlade": swing_blade, "WaterSaw": water_saw, "Wind": wind, "ObjectYard": yard}


def all_levels():
    """file name -> (level document, input script)."""
    return {name: make() for name, make in LEVELS.items()}
