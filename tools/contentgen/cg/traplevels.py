"""Test levels (not shipped) for the guns, explosives, movers, rotators and small pieces: each puts
a few of them in the bike's way on a flat run, loadable with
`motoflip --headless --level-file tests/game/levels/<file>.json --script tests/game/levels/<file>.script`.
The bike spawns at x 3 and rides right on gas."""
from . import traps
from .terrain import Track
from .testlevels import test_level

GAS = "# Gas all the way; times count from launch.\n0 down gas\n"


def cannon():
    """A cannon down the track fires once by itself as the level starts; its ball meets the rider."""
    return test_level("T20", "cannon that fires by itself", [
        traps.cannon("Cannon", 46, 0, facing=-1, direction=(-9, 0.3)),
    ])


def crate_chain():
    """A crate on the track goes off at the rider's touch, sets off its neighbours, and throws a
    burning fuse ahead into a blast zone that waits for it: those crates blow away the barricade
    across the track, so the rider gets through to the finish. The two crates on a shelf behind
    fall at the blast."""
    shelf = [traps.wood_crate("Shelf%d" % i, 23.5 + i * 1.0, 3.6) for i in range(2)]
    near = [traps.tnt("Near0", 30, 1.5), traps.tnt("Near1", 31, 0.5)]
    wall_crates = [traps.tnt("WallCrate%d" % i, 41.2, 0.5 + i * 1.0) for i in range(2)]
    return test_level("T21", "touch crate, chain and blast zone", [
        traps.tnt_trap("Touch", 30, 0.5, listTNT=["Near0", "Near1"], listObjectFall=["Shelf0", "Shelf1"],
                       direction=(1, 0.7), Force=6.0, dx=0.5),
        *shelf, *near, *wall_crates,
        traps.blast_zone("Zone", 33, 0, 5, 4, ["WallCrate0", "WallCrate1"], ex="Wall", isNotBike=True, time=0.05),
        traps.barricade("Wall", 42.5, 0, height=3.5),
    ])


def pieces():
    """Small pieces on the way: a shout, hidden spikes revealed behind the rider, icicles that drop
    behind, a flap that swings up at the body's touch, and a stack of boxes that bursts."""
    return test_level("T22", "small pieces", [
        traps.shout_zone("Shout", 12, 0, end=5),
        traps.hidden_spikes("Spikes", 14, 0, width=3.0),
        traps.reveal_zone("Reveal", 20, 0, 2, "Spikes"),
        *[traps.icicle("Icicle%d" % i, 22.0 + i * 0.8, 5.5) for i in range(3)],
        traps.drop_zone("Drop", 26, 0, 2, ["Icicle0", "Icicle1", "Icicle2"]),
        traps.flap("Flap", 33, 3.4, anphal1=40, anphal2=10, time=0.6, runStart=False, reach=2.6),
        traps.box_stack("Boxes", 44, 0, columns=2, rows=3, chooseCollsion=1, ForceMin=3, ForceMax=5, xMIn=-1, xMax=1,
                        yMin=2, yMax=3),
    ])


def turning():
    """Things that turn and move by themselves: a gear, a saw spinning on its post, a saw
    shuttling up and down out of the rider's reach, and a pinned plank rocking above the track."""
    return test_level("T23", "gears, saws and shuttles", [
        traps.gear("Gear", 20, 5.5, radius=1.4, anpha=40, n=-1),
        traps.spin_saw("SpinSaw", 30, 6.0, radius=1.0),
        *traps.shuttle_saw("Shuttle", (40, 9.0), (40, 5.5), time1=1.2, time2=1.2, timeDelay=0.3),
        traps.flap("Rocker", 50, 6.0, anphal1=-30, anphal2=30, time=1.0),
    ])


def relays():
    """Mechanisms that wait for the rider: relays fire a cannon whose padded ball knocks the rider
    back, a volley over the rider's head, a saw thrown off its crate into a pit, rocks knocked off a
    ledge, a spiked ball dropped behind, a girder that carries on, a bar that starts turning, a cart
    that drives off; a saw slides down, a saw starts spinning, and a steel bar slides across a gap
    just ahead of the rider."""
    return test_level("T24", "relays and what they start", [
        traps.cannon("PushGun", 24, 0, facing=-1, isStart=True, ball=traps.PUSH_BALL, direction=(-10, 0.5), Force=260),
        traps.relay_pro("ShootRelay", 12, 0, gun1=True, Gun="PushGun"),
        traps.battery("Volley", 44, 2.9, barrels=3, facing=-1, direction=(-12, 0)),
        traps.relay_pro("VolleyRelay", 32, 0, GunPro="Volley"),
        traps.saw_crate("SawCrate", 52, 0.5, F=(-3, 10)),
        traps.relay_pro("SawRelay", 45, 0, TNTwSaw=True, TNTwithSaw="SawCrate"),
        traps.ledge("RockLedge", 47, 50.5, 5.0), traps.flying_rock("Rock0", 48.5, 5.7), traps.flying_rock("Rock1", 49.9, 5.5, radius=0.5),
        traps.relay_pro("RockRelay", 54, 0, RFly=True, RockFly=["Rock0", "Rock1"], timeDelay=0.2),
        *traps.hanging_ball("Spiked", 58, 5.0),
        traps.relay_pro("BallRelay", 60, 0, HCircle=True, ReduceBodyType="Spiked"),
        traps.path_block("Girder", 80, 4.5, [(88, 4.5, 0), (88, 6.5, 0)], time=2.5),
        traps.relay_pro("GirderRelay", 72, 0, moveDoP=True, MoveDopath="Girder"),
        traps.spin_bar("Bar", 96, 6.2, 4.0, n=3),
        traps.relay_pro("BarRelay", 88, 0, RotationP=True, RotationPro="Bar"),
        traps.ledge("CartLedge", 100, 110, 4.0), *traps.cart("Cart", 105, 4.65, v=-3),
        traps.relay_pro("CartRelay", 100, 0, changeRB=True, ChangeRigidbody="Cart_holder"),
        traps.slide_saw("Slide", 126, 8.0, (126, 5.2), movementTime=1.5),
        traps.spin_saw("Spin", 132, 5.5, runStart=False),
        traps.relay_detect("DetectRelay", 118, 0, moveSaw="Slide", RotationN="Spin"),
    ], finish_x=150)


def shift_world(objects, dx):
    """Moves placed objects along x, with the world points their components hold."""
    out = []
    for o in objects:
        o = dict(o)
        if "position" in o:
            o["position"] = [o["position"][0] + dx] + list(o["position"][1:])
        comps = []
        for c in o.get("components", []):
            c = dict(c)
            for key in ("listVT", "listVTpro"):
                if key in c:
                    c[key] = [[p[0] + dx] + list(p[1:]) for p in c[key]]
            for key in ("vt", "vt1", "vt2"):
                if key in c and c["type"] in ("MoveSaw", "ScrollBar", "MoveLoop"):
                    c[key] = [c[key][0] + dx, c[key][1]]
            comps.append(c)
        if comps:
            o["components"] = comps
        out.append(o)
    return out


def subjects(level):
    return next(c for c in level["children"] if c["name"] == "Subjects")["children"]


def yard():
    """Every one of these objects on one long ride (a few more than the other levels: a cannon
    firing up and away by itself, a steel bar and a rolling saw started by one relay, a girder
    shuttling for ever, a flap swinging from the start, a plank that a level event would remove)."""
    extras = [
        traps.ledge("GunLedge", 6, 10, 5.0), traps.cannon("SkyGun", 8, 5.0, facing=-1, angle=40, direction=(-5, 9)),
        traps.ledge("SawLedge", 16, 26, 4.5), *traps.rolling_saw("Roller", 24, 5.3, radius=0.7),
        traps.scroll_bar("Slider", 30, 5.5, (36, 5.5), time=1.5),
        traps.relay_detect("RollRelay", 26, 0, sc="Slider", SawMove="Roller", Touch_1=True),
        traps.path_block("Girder2", 42, 5.0, [(48, 5.0, 0)], time=2, listVTpro=[(42, 5.0, 0)], timePro=2, loopMove=True),
        traps.relay_pro("ShuttleRelay", 34, 0, moveDoP=True, MoveDopath="Girder2"),
        traps.flap("Swing", 54, 5.5, anphal1=-25, anphal2=25, time=1.2),
        traps.crumbling_plank("Plank", 60, 6.0),
    ]
    parts = [extras]
    x = 70.0
    for make, length in ((crate_chain, 50), (pieces, 60), (turning, 60), (relays, 150)):
        parts.append(shift_world(subjects(make()), x))
        x += length
    track = Track(-20, 0).flat(x + 60)
    return test_level("T25", "every gun, crate, mover, rotator, relay and small piece", [o for p in parts for o in p],
                      track=track, finish_x=x + 30)


LEVELS = {"Cannon": cannon, "CrateChain": crate_chain, "Pieces": pieces, "Turning": turning, "Relays": relays,
          "TrapYard": yard}


def all_levels():
    """file name -> (level document, input script)."""
    return {name: (make(), GAS) for name, make in LEVELS.items()}
