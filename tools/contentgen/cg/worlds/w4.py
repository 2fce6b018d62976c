"""World 4, Frost Night: rotators and the small pieces (rocks, icicles, hidden switches, sliding
bridges, boxes, a runaway cart), one at a time and then with the Iron Works' machines; the last
levels are the game's last."""
from .. import traps
from ..levels import flip_kicker
from . import course as K
from .looks import FROST

BG = 4  # the world number: its pause-panel and level-list picture

# Star limits (1, 2, 3 stars), from the proof rides in tests/levels.
LIMITS = {name: (99, 98, 97) for name in ("A31", "A32", "A33", "A34", "A35", "A36", "A37", "A38", "A39", "A40")}
LIMITS.update({
    "A31": (72, 54, 40),
    "A32": (84, 63, 46),
    "A33": (97, 73, 54),
    "A34": (99, 74, 54),
    "A35": (107, 80, 59),
})


def shout(c, x):
    """Somewhere the rider may cheer ("hoo"), once (SoundFly): over a big jump."""
    c.add(traps.shout_zone(c.name("Shout"), x, c.ground_y(x) or c.y, width=3.0))


def flip_finish(c):
    """The world's last flip jump before the finish, with a cheer over it."""
    c.t.flat(16)
    kick = flip_kicker(c.t)
    c.add(kick)
    shout(c, c.t.marks["flip"][0] + 4)


def a31():
    """Frozen Mill: saws on turning wheels. Pass between two blades; then a wheel of four; then
    two wheels turning against each other."""
    c = K.Course(seed=131, snow=True)
    c.t.slope(16, 1.6).flat(8).hill(22, 2.2).flat(10)
    c.sign(c.x - 4, "TIME IT")
    K.windmill(c)
    c.t.slope(16, -1.6).flat(6).bumps(16, 3, 0.45).flat(6)
    K.jump(c, 4.5)
    shout(c, c.x - 12)
    c.t.hill(22, 2.4).flat(8)
    c.checkpoint()
    c.t.flat(6)
    K.windmill(c, arms=4, hub=5.8, arm=3.6, anpha=30.0, n=1, start=20.0)
    c.t.slope(14, 1.4).flat(8)
    K.windmill(c, start=100.0, run=4.0)
    K.windmill(c, n=-2, start=112.0, lead=2.0)
    c.t.slope(14, -1.4).flat(10)
    flip_finish(c)
    return c.level("A31", "Frozen Mill", FROST, LIMITS["A31"], BG)


def a32():
    """Icicle Pass: icicles that drop as the rider rides under them (do not stop there), a switch
    that springs a spiked wall out of the snow (stop for it: it crumbles)."""
    c = K.Course(seed=132, snow=True)
    c.t.hill(20, 2.0).flat(8).slope(14, -1.0).flat(6)
    K.icicles(c)
    c.t.flat(6).hill(22, 2.4).flat(8)
    c.sign(c.x - 2, "STOP")
    K.sprung_wall(c)
    c.t.bumps(16, 3, 0.45).flat(8)
    K.icicles(c, count=5, roof=5.4)
    c.t.flat(4)
    c.checkpoint()
    c.t.slope(16, 1.8).flat(6).slope(14, -1.8).flat(6)
    K.sprung_wall(c, zone_back=10.0, hold=2.2)
    c.t.flat(4)
    K.windmill(c, start=60.0)
    K.sprung_wall(c, zone_back=8.0, hold=1.5)
    c.t.flat(6)
    flip_finish(c)
    return c.level("A32", "Icicle Pass", FROST, LIMITS["A32"], BG)


def a33():
    """Turnstiles: a bar that starts turning as the rider comes, a saw swung on an arm, then both
    together; last, a wheel of saws and a tilting ramp."""
    c = K.Course(seed=133, snow=True)
    c.t.slope(16, 1.4).flat(8).hill(20, 2.2).flat(8)
    c.sign(c.x - 2, "TIME IT")
    K.spin_bar(c)
    c.t.slope(14, -1.4).flat(8).bumps(14, 3, 0.4).flat(6)
    K.swing_saw(c)
    c.t.hill(22, 2.6).flat(8)
    c.checkpoint()
    c.t.flat(6)
    K.spin_bar(c, n=2.0, length=5.0, hub=3.5)
    c.t.flat(2)
    K.swing_saw(c, seconds=1.8, turn=1)
    c.t.slope(14, 1.6).flat(6)
    K.windmill(c, start=30.0)
    c.t.slope(14, -1.6).flat(8)
    K.flap_ramp(c)
    c.t.flat(4)
    flip_finish(c)
    return c.level("A33", "Turnstiles", FROST, LIMITS["A33"], BG)


def a34():
    """Drawbridge: a plank at the edge of a pit that rises into a ramp and sinks again, a bridge
    that comes up out of a pit; then a plank that only starts when touched."""
    c = K.Course(seed=134, snow=True)
    c.t.hill(18, 1.8).flat(8).slope(14, 1.2).flat(6)
    c.sign(c.x + 2, "RAMP")
    K.flap_ramp(c)
    shout(c, c.x - 10)
    c.t.flat(6).hill(20, 2.2).flat(6)
    c.sign(c.x + 4, "WAIT")
    # Too wide to jump from the flat: the bridge is the way over.
    K.slide_bridge(c, gap=12.0)
    c.t.bumps(16, 3, 0.45).flat(8)
    c.checkpoint()
    c.t.slope(14, -1.2).flat(6)
    K.flap_ramp(c, runStart=False, seconds=0.6, up=24.0, gap=5.0)
    c.t.flat(6)
    K.slide_bridge(c, gap=12.0, seconds=1.6)
    K.spin_bar(c, lead=2.0)
    c.t.flat(6)
    flip_finish(c)
    return c.level("A34", "Drawbridge", FROST, LIMITS["A34"], BG)


def a35():
    """Rockfall: boulders thrown off a ledge, a spiked ball cut loose over a pit; let them fall
    first, then jump. At the foot of the slope a wall springs out of the snow, and a bridge comes
    up out of the last pit."""
    c = K.Course(seed=135, snow=True)
    c.t.slope(16, 1.6).flat(8).hill(20, 2.0).flat(6)
    c.sign(c.x - 2, "ROCKS!", "#ff8a3a")
    K.rock_throw(c)
    c.t.hill(22, 2.4).flat(8)
    K.ball_drop(c)
    c.t.flat(6).bumps(14, 3, 0.4).flat(6)
    c.checkpoint()
    c.t.slope(14, 1.4).flat(6)
    K.rock_throw(c, rocks=3, force=26.0)
    c.t.flat(4)
    K.icicles(c)
    c.t.flat(4)
    K.ball_drop(c, gap=6.0)
    c.t.slope(14, -1.4).flat(8)
    K.sprung_wall(c, hold=1.8)
    c.t.flat(4)
    K.slide_bridge(c, gap=12.0)
    c.t.flat(4)
    flip_finish(c)
    return c.level("A35", "Rockfall", FROST, LIMITS["A35"], BG)


def a36():
    """Freight Yard: stacks of boxes to crash through, and a cart with a spiked plough that a relay
    sends back at the rider; it drives off into the pit."""
    c = K.Course(seed=136, snow=True)
    c.t.hill(18, 1.8).flat(8)
    K.boxes(c)
    c.t.slope(14, 1.2).flat(6)
    K.runaway_cart(c)
    c.t.flat(6).hill(20, 2.2).flat(6)
    K.boxes(c, columns=3, rows=2, choose=2)
    c.checkpoint()
    c.t.slope(14, -1.2).flat(6)
    K.runaway_cart(c, gap=6.0, park=6.0)
    c.t.flat(4)
    K.lift(c, rise=4.0, seconds=2.0)
    c.t.flat(4)
    # The burst boxes go ahead of the bike: a jump takes them off the road before the saw.
    K.boxes(c, columns=2, rows=4)
    K.jump(c, 3.5)
    K.swing_saw(c)
    c.t.flat(4)
    flip_finish(c)
    return c.level("A36", "Freight Yard", FROST, LIMITS["A36"], BG)


def a37():
    """Night Shift: the Iron Works' machines out in the snow among the wheels and bars."""
    c = K.Course(seed=137, snow=True)
    c.t.hill(18, 2.0).flat(6)
    K.windmill(c, start=40.0)
    c.t.flat(4)
    K.trench_cannon(c, depth=2.8, width=5.0)
    c.t.flat(4)
    K.spin_bar(c, n=2.0)
    c.t.slope(12, 1.2).flat(4)
    c.checkpoint()
    K.crusher(c, count=2, inverted=(1,))
    c.t.flat(4)
    K.swing_saw(c, seconds=1.8)
    c.t.slope(12, -1.2).flat(4)
    K.blast_gate(c, fuse_time=1.4)
    c.checkpoint()
    K.volley(c, barrels=3)
    c.t.flat(4)
    K.windmill(c, arms=4, hub=5.8, arm=3.6, n=1, start=70.0)
    c.t.flat(6)
    flip_finish(c)
    return c.level("A37", "Night Shift", FROST, LIMITS["A37"], BG)


def a38():
    """Avalanche: the mountain comes down: rocks, icicles, a rolling saw, a spiked ball, and a big
    saw behind the rider all the way down the valley."""
    c = K.Course(seed=138, snow=True)
    c.t.slope(16, 1.6).flat(6)
    K.rock_throw(c)
    c.t.flat(4)
    K.icicles(c)
    c.t.hill(20, 2.2).flat(4)
    K.rolling(c, hill=2.8, run=18.0)
    c.t.flat(4)
    c.checkpoint()
    c.t.flat(6)
    K.chase(c, length=72.0, speed=9.6, gaps=(3.0, 3.5))
    c.t.flat(2)
    K.ball_drop(c)
    c.t.flat(4)
    c.checkpoint()
    K.rock_throw(c, rocks=3)
    c.t.flat(4)
    K.icicles(c, count=5)
    c.t.flat(6)
    flip_finish(c)
    return c.level("A38", "Avalanche", FROST, LIMITS["A38"], BG)


def a39():
    """Glacier Works: bridges that rise and tilt, switches, carts and the elevator, one after another,
    and an axe from the old mines."""
    c = K.Course(seed=139, snow=True)
    c.t.hill(18, 1.8).flat(6)
    K.slide_bridge(c)
    c.t.flat(4)
    K.sprung_wall(c, hold=1.6)
    c.t.slope(12, 1.2).flat(4)
    K.flap_ramp(c)
    c.t.flat(4)
    c.checkpoint()
    K.runaway_cart(c)
    c.t.flat(4)
    K.elevator(c, rise=4.0, relay_back=18.0)
    c.t.flat(4)
    c.checkpoint()
    K.volley(c, barrels=3)
    c.t.flat(2)
    K.spin_bar(c, n=2.0)
    K.icicles(c)
    c.t.flat(4)
    K.axe(c)
    K.flap_ramp(c, runStart=False, seconds=0.6, up=24.0, gap=5.0)
    c.t.flat(6)
    flip_finish(c)
    # The boxes stand on the run to the finish: a burst stack goes ahead of the bike, and
    # anywhere earlier it would be pushed into the next machine.
    c.t.flat(20)
    K.boxes(c, choose=2)
    return c.level("A39", "Glacier Works", FROST, LIMITS["A39"], BG)


def a40():
    """Last Light: the game's last ride, through every kind of trap (the presses and the axe of the
    first worlds too), under the aurora."""
    c = K.Course(seed=140, snow=True)
    c.t.hill(18, 2.0).flat(6)
    K.windmill(c, start=40.0)
    K.icicles(c)
    c.t.flat(4)
    K.trench_cannon(c, depth=2.8, width=5.0, reach=14.0)
    c.t.flat(4)
    K.sprung_wall(c, hold=1.6)
    c.checkpoint()
    K.rock_throw(c)
    c.t.flat(4)
    K.crusher(c, count=2, inverted=(1,))
    K.swing_saw(c)
    c.t.flat(4)
    c.checkpoint()
    c.t.flat(6)
    K.chase(c, length=70.0, speed=9.8, gaps=(3.0, 3.5))
    c.t.flat(4)
    K.slide_bridge(c, gap=8.0)
    K.spin_bar(c, n=2.0)
    c.checkpoint()
    K.runaway_cart(c)
    c.t.flat(4)
    K.presses(c)
    K.volley(c, barrels=4, depth=3.6, width=8.0)
    c.t.flat(4)
    c.checkpoint()
    K.axe(c)
    K.flap_ramp(c)
    c.t.flat(4)
    K.ball_drop(c)
    c.t.flat(4)
    K.lift(c, rise=4.5)
    c.t.flat(6)
    flip_finish(c)
    return c.level("A40", "Last Light", FROST, LIMITS["A40"], BG)


# A level ships once a recorded ride proves it (tests/levels); a draft moves up to LEVELS to be
# ridden.
LEVELS = [a31, a32, a33, a34, a35, a36, a37, a38, a39, a40]
DRAFTS = []
