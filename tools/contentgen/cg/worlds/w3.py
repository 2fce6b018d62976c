"""World 3, the Iron Works: guns, explosives, relays and path movers, brought in one at a time and
then combined; the last levels of the world ask for all of them."""
from ..levels import flip_kicker
from . import course as K
from .looks import FOUNDRY

BG = 3  # the world number: its pause-panel and level-list picture

# Star limits (1, 2, 3 stars), from the proof rides in tests/levels.
LIMITS = {
    "A21": (77, 58, 43),
    "A22": (104, 78, 58),
    "A23": (101, 76, 56),
    "A24": (104, 78, 58),
    "A25": (99, 74, 55),
    "A26": (130, 98, 72),
    "A27": (99, 98, 97),
    "A28": (124, 93, 68),
    "A29": (117, 88, 64),
    "A30": (161, 121, 89),
}


def a21():
    """Foundry Gate: cannons. A salute at the start, then a padded ball that only knocks the rider
    back if it does not duck into the trench, then a real one."""
    c = K.Course(seed=121)
    K.salute(c, 14)
    c.t.hill(22, 2.2).flat(10).slope(16, 2.0).flat(6).slope(14, -2.0).flat(16)
    c.sign(c.x - 12, "CANNON")
    K.trench_cannon(c, knock=260.0)
    c.t.bumps(16, 3, 0.4).flat(8).hill(26, 3.0).flat(12)
    c.checkpoint()
    c.t.flat(10).slope(14, 1.5).flat(14)
    K.trench_cannon(c, depth=2.8)
    c.t.flat(6).hill(20, 2.0).flat(14)
    extras = flip_kicker(c.t)
    c.add(extras)
    return c.level("A21", "Foundry Gate", FOUNDRY, LIMITS["A21"], BG)


def a22():
    """Shell Yard: a rack of barrels fires a volley along the road; duck under it, then under a
    cannon, then under a taller rack."""
    c = K.Course(seed=122)
    c.t.slope(18, 2.0).flat(8).bumps(14, 3, 0.35).flat(6).slope(16, -2.0).flat(14)
    K.volley(c)
    c.t.hill(24, 2.6).flat(8).slope(20, 3.0).flat(10).slope(18, -3.0).flat(10)
    K.trench_cannon(c, depth=2.6, width=5.0)
    c.t.flat(8).bumps(18, 3, 0.45).flat(10)
    c.checkpoint()
    c.t.hill(26, 3.2).flat(6).slope(14, 1.6).flat(12)
    K.volley(c, barrels=4, depth=3.6, width=8.0)
    c.t.flat(8).slope(18, -1.6).flat(12)
    c.add(flip_kicker(c.t))
    return c.level("A22", "Shell Yard", FOUNDRY, LIMITS["A22"], BG)


def a23():
    """Powder Store: spiked gates strapped with crates; riding near lights them. Wait for the
    blast, ride through the smoke."""
    c = K.Course(seed=123)
    c.t.hill(20, 2.0).flat(10).bumps(16, 3, 0.4).flat(8)
    c.sign(c.x - 4, "TNT")
    K.blast_gate(c)
    c.t.slope(20, 3.0).flat(8).slope(14, -1.5).flat(6).hill(24, 2.8).flat(10)
    K.blast_gate(c, fuse_time=1.2, zone_back=12.0, crates=3)
    c.t.flat(6).slope(16, -1.5).flat(8)
    c.checkpoint()
    c.t.bumps(18, 3, 0.5).flat(8).slope(18, 2.5).flat(12)
    K.trench_cannon(c, depth=2.8)
    c.t.flat(6)
    K.blast_gate(c, fuse_time=2.0, zone_back=16.0, sign="WAIT")
    c.t.hill(22, 2.4).flat(14)
    c.add(flip_kicker(c.t))
    return c.level("A23", "Powder Store", FOUNDRY, LIMITS["A23"], BG)


def a24():
    """Fuse Line: crates that go off at a touch. One throws its fuse at a gate ahead, one drops a
    girder across a pit."""
    c = K.Course(seed=124)
    c.t.slope(16, 1.8).flat(6).hill(22, 2.4).flat(10).slope(16, -1.8).flat(8)
    c.sign(c.x - 2, "TOUCH")
    K.fuse_gate(c)
    c.t.hill(26, 3.0).flat(8).bumps(16, 3, 0.45).flat(10)
    K.blast_bridge(c)
    c.t.slope(18, 2.2).flat(6).slope(18, -2.2).flat(8)
    c.checkpoint()
    c.t.hill(24, 2.6).flat(10)
    K.blast_gate(c, fuse_time=1.4)
    c.t.flat(6).slope(14, 1.5).flat(10)
    K.fuse_gate(c, zone_time=2.2, gate_at=10.0)
    c.t.slope(14, -1.5).flat(8)
    K.blast_bridge(c, gap=9.0, length=11.4, crate_back=7.0)
    c.t.flat(10)
    c.add(flip_kicker(c.t))
    return c.level("A24", "Fuse Line", FOUNDRY, LIMITS["A24"], BG)


def a25():
    """Saw Mill: saws that drop onto the road and rise again, a saw that lifts out of the way in
    its own time; learn each rhythm."""
    c = K.Course(seed=125)
    c.t.slope(16, 1.6).flat(8).hill(22, 2.4).flat(10)
    c.sign(c.x - 2, "TIME IT")
    K.crusher(c)
    c.t.slope(18, -1.6).flat(8).bumps(14, 3, 0.4).flat(10)
    K.saw_gate(c)
    c.t.hill(24, 2.8).flat(10)
    K.crusher(c, count=2, inverted=(1,), spacing=8.0)
    c.t.slope(14, 1.4).flat(8)
    c.checkpoint()
    c.t.slope(16, -1.4).flat(6).hill(22, 2.2).flat(8)
    K.crusher(c, count=3, inverted=(1,), spacing=7.5, up=0.8, down=0.45)
    c.t.flat(6).slope(16, 2.0).flat(8)
    K.saw_gate(c, relay_back=7.0, seconds=1.3)
    K.crusher(c, count=2, spacing=9.0, lead=3.0)
    c.t.slope(16, -2.0).flat(10)
    c.add(flip_kicker(c.t))
    return c.level("A25", "Saw Mill", FOUNDRY, LIMITS["A25"], BG)


def a26():
    """Conveyor Hall: girders that carry the rider: a lift up a spiked cliff, an elevator that
    never stops, and both again with saws about."""
    c = K.Course(seed=126)
    c.t.hill(20, 2.0).flat(8).slope(14, -1.0).flat(6)
    c.sign(c.x - 4, "STOP")
    K.lift(c)
    c.t.flat(8).bumps(16, 3, 0.45).flat(10).slope(16, -2.5).flat(4)
    K.elevator(c)
    c.t.hill(22, 2.4).flat(8)
    c.checkpoint()
    c.t.slope(18, -2.5).flat(8)
    K.crusher(c, count=2, inverted=(1,))
    K.lift(c, rise=4.0, seconds=2.0)
    c.t.slope(16, -2.0).flat(6)
    K.elevator(c, rise=4.0, seconds=1.8, relay_back=16.0)
    c.t.flat(8).slope(14, -2.0).flat(10)
    c.add(flip_kicker(c.t))
    return c.level("A26", "Conveyor Hall", FOUNDRY, LIMITS["A26"], BG)


def a27():
    """Runaway Blades: saws let loose. One rolls away down the hill ahead, one is blown up out of
    a pit, and one big one runs after the rider."""
    c = K.Course(seed=127)
    c.t.slope(16, 1.4).flat(8).bumps(14, 3, 0.4).flat(10)
    K.rolling(c)
    c.t.flat(8).hill(24, 2.6).flat(10)
    K.saw_geyser(c)
    c.t.flat(6).slope(16, -1.5).flat(8)
    c.checkpoint()
    c.t.flat(10)
    K.chase(c)
    c.t.flat(4).slope(16, -3.0).flat(8)
    K.saw_geyser(c, speed=14.0, gap=5.5)
    c.t.hill(22, 2.2).flat(6)
    K.rolling(c, hill=3.5, run=20.0)
    c.t.flat(8)
    c.add(flip_kicker(c.t))
    return c.level("A27", "Runaway Blades", FOUNDRY, LIMITS["A27"], BG)


def a28():
    """Relay Station: every mechanism waits for the rider to pass its trigger, and here they come
    close together: a gate saw, a cannon, a rolling saw, a lift, a fuse."""
    c = K.Course(seed=128)
    c.t.hill(18, 1.8).flat(8).slope(14, 1.2).flat(6)
    K.saw_gate(c, relay_back=8.0, seconds=1.4)
    c.t.slope(12, -1.2).flat(4)
    K.trench_cannon(c, depth=2.8, width=5.0)
    c.t.bumps(14, 3, 0.4).flat(6)
    K.rolling(c, hill=2.6, run=18.0)
    c.t.flat(6)
    c.checkpoint()
    c.t.hill(22, 2.4).flat(6)
    K.crusher(c, count=2, inverted=(1,), spacing=7.0)
    c.t.flat(4)
    K.volley(c, barrels=3, depth=3.0)
    c.t.slope(14, -1.0).flat(4)
    c.checkpoint()
    K.lift(c, rise=4.5, seconds=2.2)
    c.t.flat(6).slope(14, -2.0).flat(6)
    K.fuse_gate(c, zone_time=2.0)
    c.t.hill(20, 2.0).flat(10)
    c.add(flip_kicker(c.t))
    return c.level("A28", "Relay Station", FOUNDRY, LIMITS["A28"], BG)


def a29():
    """Blast Furnace: crates, saws and guns in a row, with the elevator out of the slag pit."""
    c = K.Course(seed=129)
    c.t.slope(14, 1.4).flat(6).bumps(14, 3, 0.45).flat(6)
    K.blast_gate(c, fuse_time=1.3, zone_back=12.0)
    c.t.flat(4)
    K.saw_geyser(c, gap=5.5, speed=14.0)
    c.t.hill(20, 2.2).flat(6)
    K.crusher(c, count=3, inverted=(1,), spacing=7.0, up=0.8)
    c.t.flat(4)
    c.checkpoint()
    c.t.slope(12, -1.4).flat(4)
    K.elevator(c, rise=4.0, relay_back=18.0)
    c.t.flat(4)
    K.volley(c, barrels=4, depth=3.6, width=8.0)
    c.t.slope(16, 1.6).flat(6)
    c.checkpoint()
    K.blast_bridge(c, gap=9.0, length=11.4, crate_back=7.0)
    c.t.flat(4)
    K.saw_gate(c, relay_back=7.0, seconds=1.3)
    K.crusher(c, count=2, spacing=8.0, lead=2.0)
    c.t.slope(14, -1.6).flat(10)
    c.add(flip_kicker(c.t))
    return c.level("A29", "Blast Furnace", FOUNDRY, LIMITS["A29"], BG)


def a30():
    """Iron Heart: the works' last run. A saw chases the rider over the slag pits into the heart of
    the foundry, where everything the world has shown waits its turn."""
    c = K.Course(seed=130)
    c.t.hill(18, 2.0).flat(6)
    K.trench_cannon(c, depth=2.8, width=5.0, reach=14.0)
    c.t.flat(4)
    K.crusher(c, count=2, inverted=(0,), spacing=7.5)
    c.t.slope(12, 1.2).flat(4)
    K.fuse_gate(c, zone_time=2.0)
    c.t.flat(2)
    c.checkpoint()
    c.t.flat(8)
    K.chase(c, length=76.0, speed=9.8, gaps=(3.0, 3.5, 3.0))
    c.t.flat(4)
    K.saw_geyser(c, gap=5.5)
    c.t.flat(4)
    c.checkpoint()
    K.elevator(c, rise=5.0, seconds=2.2, relay_back=16.0)
    c.t.flat(4)
    K.volley(c, barrels=4, depth=3.6, width=8.0, reach=20.0)
    c.t.flat(2)
    K.lift(c, rise=4.5)
    c.t.flat(4)
    c.checkpoint()
    K.rolling(c, hill=2.5, run=18.0)
    c.t.flat(4)
    K.blast_gate(c, fuse_time=1.8, zone_back=15.0, crates=3)
    c.t.flat(6)
    c.add(flip_kicker(c.t))
    return c.level("A30", "Iron Heart", FOUNDRY, LIMITS["A30"], BG)


# A level ships once a recorded ride proves it (tests/levels); a draft moves up to LEVELS to be
# ridden.
LEVELS = [a21, a22, a23, a24, a25, a26, a27, a28, a29, a30]
DRAFTS = []
