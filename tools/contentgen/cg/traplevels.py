"""Test levels (not shipped) for the guns, explosives, movers, rotators and small pieces: each puts
a few of them in the bike's way on a flat run, loadable with
`motoflip --headless --level-file tests/game/levels/<file>.json --script tests/game/levels/<file>.script`.
The bike spawns at x 3 and rides right on gas."""
from . import traps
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


LEVELS = {"Cannon": cannon, "CrateChain": crate_chain, "Pieces": pieces, "Turning": turning}


def all_levels():
    """file name -> (level document, input script)."""
    return {name: (make(), GAS) for name, make in LEVELS.items()}
