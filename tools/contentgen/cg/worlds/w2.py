"""World 2, Rust Harbour: docks and foundries at dusk. Its machines come one at a time (catwalks
that collapse, presses, wrecking balls and swinging blades, saws loose in the water, wind from
the harbour's fans), each with the mill's machines from world 1, and the last levels combine
them all."""
from .. import platforms, props, themes, traps
from ..levels import SPAWN_HEIGHT, assemble, board, cliff, spiked_block
from ..terrain import Track
from . import w1

THEME = themes.WORLD2
WORLD = 2


def level(name, title, t, extras, seed, finish_x=None, spawn_x=3, spawn_y=None, banner_x=None, limits=(90, 60, 45)):
    fx = t.end[0] - 40 if finish_x is None else finish_x
    return name, assemble(name, title, THEME, t, limits, WORLD, spawn_x, fx, extras, seed=seed, spawn_y=spawn_y,
                          banner_x=banner_x)


at = w1.at
finale = w1.finale


def catwalk(t, name, planks=10, drop=3.5, spikes=5.5, run=14.0):
    """A catwalk of planks straight on from the ground over a floor `drop` metres lower: it
    collapses under the bike at once. At full speed the bike falls past the spikes that cover the
    floor's first `spikes` metres; slow, it drops onto them. Returns the furniture."""
    x0, y0 = t.end
    fy = y0 - drop
    t.gap(0.01, drop).flat(planks + run)
    return [*platforms.ladder(name, x0, y0, count=planks, plank=1.0),
            props.spikes_pit(x0, x0 + spikes, fy + 0.1, depth=1.0),
            cliff(name + "Edge", x0, fy, y0, THEME, facing_left=False)]


def a11():
    """Catwalks: the harbour's plank catwalks collapse under the bike; at full speed it falls clear
    of the spikes below. A lift down under spiked rock asks for the brake."""
    t = Track(-20, 7.0).flat(44).slope(14, 0.5).flat(12)
    k1x = t.end[0]
    k1 = catwalk(t, "Walk1")
    t.flat(10).bumps(12, 3, 0.4).flat(10).mark("cp1").flat(16)
    k2x = t.end[0]
    k2 = catwalk(t, "Walk2", planks=14, drop=3.0, spikes=5.0)
    t.flat(8).slope(12, 1.5).flat(10)
    d1x = t.end[0]
    d1 = w1.lift_down(t, "Down1", 6.0, theme=THEME)
    t.flat(8).mark("cp2").flat(12)
    k3x = t.end[0]
    k3 = catwalk(t, "Walk3", planks=12, drop=4.0, spikes=6.0)
    t.flat(12).hill(18, 1.5)
    flip = finale(t)
    extras = [board(*at(t, 9), "RUST|HARBOUR"),
              board(*at(t, k1x - 10), "CATWALK!|FULL GAS \u25b6"), *k1,
              props.checkpoint("CheckPoint1", *t.marks["cp1"]),
              board(*at(t, k2x - 10), "LONG ONE|FULL GAS"), *k2,
              board(*at(t, d1x - 12), "LIFT DOWN|BRAKE \u25c0"), *d1,
              props.checkpoint("CheckPoint2", *t.marks["cp2"]),
              *k3] + flip
    return level("A11", "Catwalks", t, extras, 111)


def press(t, name, count=1, spacing=4.0, lead=12.0, rowDelay=1.0, run=8.0):
    """`count` presses over the track from `lead` metres after here, started as the bike passes
    here: at full speed it gets under the first while it is down; the rider waits for it to lift.
    Returns the furniture."""
    x0, y0 = t.end
    px = x0 + lead
    t.flat(lead + (count - 1) * spacing + run)
    return platforms.press_row(name, px, y0, count=count, spacing=spacing, top=4.6, bottom=1.1, rowDelay=rowDelay,
                               trigger_at=x0)


def a12():
    """Press Works: steel presses stamp down on the track as the bike comes; at full speed it
    meets them down, the rider waits for each to lift and goes under."""
    t = Track(-20, 0).flat(44).slope(12, 0.8).flat(10)
    p1x = t.end[0]
    p1 = press(t, "Press1")
    t.flat(14).mark("cp1").flat(12)
    p2x = t.end[0]
    p2 = press(t, "Press2", count=3, spacing=4.2, rowDelay=0.6)
    t.flat(12)
    hop = w1.pad_island(t, "Hop")
    t.flat(12).mark("cp2").flat(10)
    p3x = t.end[0]
    p3 = press(t, "Press3", count=2, spacing=6.0, rowDelay=2.3)
    t.flat(10)
    k1 = catwalk(t, "Walk1")
    t.flat(10).hill(16, 1.2)
    flip = finale(t)
    extras = [board(*at(t, 9), "PRESS|WORKS"),
              board(*at(t, p1x - 4), "WAIT FOR IT|TO LIFT"), *p1,
              props.checkpoint("CheckPoint1", *t.marks["cp1"]),
              board(*at(t, p2x - 4), "THREE IN|A ROW"), *p2, *hop,
              props.checkpoint("CheckPoint2", *t.marks["cp2"]),
              *p3, *k1] + flip
    return level("A12", "Press Works", t, extras, 112)


# ---------------------------------------------------------------- the second half: A16 to A20

def blade(t, name, run=12.0, length=4.2, moveSpeed=70.0, useClock=False, reach=None):
    """An axe blade swinging for ever across the track from a pivot `run` / 2 metres on: low at the
    bottom of its swing it cuts the rider, high at either end it clears him. The rider waits out of
    its reach and goes as it swings away. Returns the furniture."""
    x0, y0 = t.end
    t.flat(run)
    return platforms.swing_blade(name, x0 + run / 2, y0 + length + 2.0, moveSpeed=moveSpeed, leftAngle=-0.64,
                                 rightAngle=0.64, useClock=useClock, length=length, reach=reach)


def a16():
    """Blade Hall: axe blades swing for ever across the harbour's shed floor; the rider stops out
    of reach, watches one swing and goes behind it. Presses and a catwalk on the way."""
    t = Track(-20, 0).flat(44).slope(12, 0.6).flat(8)
    b1x = t.end[0]
    b1 = blade(t, "Blade1", run=16.0)
    t.flat(10).bumps(12, 3, 0.4).flat(8).mark("cp1").flat(10)
    b2x = t.end[0]
    b2 = blade(t, "Blade2", run=18.0, moveSpeed=75.0)
    b3 = blade(t, "Blade3", run=18.0, moveSpeed=75.0, useClock=True)
    t.flat(12)
    p1x = t.end[0]
    p1 = press(t, "Press1", count=2, spacing=5.0, rowDelay=1.6)
    t.flat(10).mark("cp2").flat(14).slope(12, 1.0).flat(8)
    k1 = catwalk(t, "Walk1", planks=12)
    t.flat(6)
    b4x = t.end[0]
    b4 = blade(t, "Blade4", run=16.0, length=4.6, moveSpeed=90.0)
    t.flat(10).hill(16, 1.2)
    flip = finale(t)
    extras = [board(*at(t, 9), "BLADE|HALL"),
              board(*at(t, b1x - 3), "IT SWINGS!|GO BEHIND IT"), *b1,
              props.checkpoint("CheckPoint1", *t.marks["cp1"]),
              board(*at(t, b2x - 3), "TWO MORE"), *b2, *b3,
              board(*at(t, p1x - 4), "PRESSES"), *p1,
              props.checkpoint("CheckPoint2", *t.marks["cp2"]),
              *k1, *b4] + flip
    return level("A16", "Blade Hall", t, extras, 116)


def saw_pier(t, name, drop=4.0, pocket=6.0, deck=4.0, tunnel=12.0, time=2.0, x_speed=5.0, linearDrag=0.1):
    """A pier over a flooded channel `drop` metres down, ending in a plank that sinks under the
    bike; beyond it, rock spiked down its face, with the channel running on under it. Braked on
    the plank, the bike goes down with it and is bucked at the bottom; that starts the saw under
    the pier, which rolls through the water after the bike: the rider goes at once. Ridden off at
    speed, the bike flies into the spikes. Returns the furniture."""
    x0, y0 = t.end
    yf = y0 - drop
    t.gap(0.01, drop).flat(pocket + deck + 3.5 + tunnel + 8).slope(10, drop)
    h = 0.35
    px = x0 + pocket + deck / 2
    # The kit's plank rises; built as one that rises `drop` (its rams long enough to reach the
    # channel floor) and then aimed down instead.
    plank = platforms.wood_plank(name, px, y0 - h, rise=drop, time=time, width=deck)
    for c in plank[0]["components"]:
        if c["type"] == "WoodMove":
            c["y"] = yf + h / 2
    bx = x0 + pocket + deck + 3.5
    return [traps.ledge(name + "Pier", x0, x0 + pocket - 0.95, y0), *plank,
            *spiked_block(name + "Block", bx, bx + tunnel, yf + 3.0, y0 + 5.5, THEME),
            # Buoyed by the water (light on the floor), the saw slides on far enough to catch a rider
            # who waits.
            *platforms.water_saw(name + "Saw", x0 + 1.1, yf + 0.82, x_speed=x_speed, gravityScale=0.2,
                                 linearDrag=linearDrag),
            *platforms.water(name + "Water", x0, bx + tunnel + 8 + 4, yf + 1.3, depth=1.3)]


def ball_gap(t, name, lead=10.0, gap=4.0, drop=0.6, reach=13.0):
    """A spiked gap with a wrecking ball held up over its far side: the bike coming within `reach`
    of the pivot lets it go. At full speed the ball meets the bike as it lands and knocks it back
    into the gap; the rider who stops short watches it swing past and then jumps. Returns the
    furniture."""
    x0, y0 = t.end
    xe = x0 + lead
    t.flat(lead).gap(gap, drop).flat(14)
    xp, yp = xe + gap + 2.0, y0 - drop + 5.2
    return [*platforms.pendulum(name, xp, yp, beta=70, anpha=-55, time=1.2, length=4.0, radius=0.7, reach=reach),
            props.spikes_pit(xe, xe + gap, y0 - 3.5, shadow=3.0)]


def wind_gap(t, name, run=14.0, gap=9.0, drop=1.0, force=0.8):
    """A spiked gap too wide to jump with the harbour wind at the bike's back from `run` metres
    before it: at full gas the wind carries it over. Returns the furniture."""
    x0, y0 = t.end
    t.flat(run).gap(gap, drop).flat(12)
    return [*platforms.pressure_zone(name, x0, y0, width=run + gap, height=4.5, force=force, direction=1),
            props.spikes_pit(x0 + run, x0 + run + gap, y0 - drop - 3.5, shadow=3.0)]


def a17():
    """Flooded Dock: the harbour wind carries the bike over a wide gap, a wrecking ball guards a
    gap, and a plank sinks into the flooded channel where a saw wakes and chases the bike."""
    t = Track(-20, 0).flat(40).slope(12, 0.6).flat(6)
    w1x = t.end[0]
    wg = wind_gap(t, "Wind1")
    t.flat(10).bumps(12, 3, 0.4).flat(8).mark("cp1").flat(10)
    g1x = t.end[0]
    g1 = ball_gap(t, "Ball1")
    t.flat(14)
    s1x = t.end[0]
    s1 = saw_pier(t, "Pier1")
    t.flat(10).mark("cp2").flat(14)
    p1x = t.end[0]
    p1 = press(t, "Press1", count=2, spacing=4.5, rowDelay=0.8)
    t.flat(12)
    w2x = t.end[0]
    wg2 = wind_gap(t, "Wind2", run=16.0)
    t.flat(8).hill(16, 1.2)
    flip = finale(t)
    extras = [board(*at(t, 9), "FLOODED|DOCK"),
              board(*at(t, w1x - 2), "WIND AT YOUR|BACK: FULL GAS"), *wg,
              props.checkpoint("CheckPoint1", *t.marks["cp1"]),
              board(*at(t, g1x - 2), "WRECKING BALL|LET IT SWING"), *g1,
              board(*at(t, s1x - 6), "PLANK DOWN|BRAKE \u25c0"), *s1,
              board(s1x + 14, t.surface_y(s1x + 14), "SAW!|GO \u25b6"),
              props.checkpoint("CheckPoint2", *t.marks["cp2"]),
              board(*at(t, p1x - 4), "PRESSES"), *p1,
              board(*at(t, w2x - 2), "WIND \u25b6|FULL GAS"), *wg2] + flip
    return level("A17", "Flooded Dock", t, extras, 117)


def a18():
    """Catwalk Presses: catwalks that collapse under the bike, rows of presses, a wrecking ball
    over a gap and the harbour wind over a wider one, then a press at the head of a catwalk: wait
    for it to lift, then full gas across."""
    t = Track(-20, 4.0).flat(44).slope(12, 0.6).flat(8)
    k1x = t.end[0]
    k1 = catwalk(t, "Walk1")
    t.flat(10)
    p1x = t.end[0]
    p1 = press(t, "Press1", count=3, spacing=4.2, rowDelay=0.7)
    t.flat(12).mark("cp1").flat(12)
    g1x = t.end[0]
    g1 = ball_gap(t, "Ball1")
    t.flat(10)
    w1x = t.end[0]
    wg = wind_gap(t, "Wind1")
    t.flat(8).mark("cp2").flat(14)
    p2x = t.end[0]
    p2 = press(t, "Press2", count=1, lead=10.0, run=10.0)
    k2 = catwalk(t, "Walk2", planks=14, drop=3.0, spikes=5.0)
    t.flat(12).bumps(12, 3, 0.4).flat(10)
    g2 = ball_gap(t, "Ball2", lead=12.0)
    t.flat(6).hill(16, 1.2)
    flip = finale(t)
    extras = [board(*at(t, 9), "CATWALK|PRESSES"),
              board(*at(t, k1x - 10), "CATWALK|FULL GAS \u25b6"), *k1,
              board(*at(t, p1x - 4), "THREE|PRESSES"), *p1,
              props.checkpoint("CheckPoint1", *t.marks["cp1"]),
              board(*at(t, g1x - 2), "BALL!|LET IT SWING"), *g1,
              board(*at(t, w1x - 2), "WIND \u25b6|FULL GAS"), *wg,
              props.checkpoint("CheckPoint2", *t.marks["cp2"]),
              board(*at(t, p2x - 4), "WAIT, THEN|FULL GAS"), *p2, *k2, *g2] + flip
    return level("A18", "Catwalk Presses", t, extras, 118)


def a19():
    """Saw Channel: blades over the quay, a wrecking ball over a gap, presses, a sunken plank with
    a saw behind it in the channel, and blades again over the last stretch."""
    t = Track(-20, 2.0).flat(40).slope(12, 0.6).flat(8)
    b1x = t.end[0]
    b1 = blade(t, "Blade1", run=16.0, moveSpeed=80.0)
    t.flat(8)
    g1x = t.end[0]
    g1 = ball_gap(t, "Ball1")
    t.flat(8).mark("cp1").flat(12)
    p1x = t.end[0]
    p1 = press(t, "Press1", count=2, spacing=6.0, rowDelay=2.0)
    t.flat(12)
    s1x = t.end[0]
    s1 = saw_pier(t, "Pier1")
    t.flat(8).mark("cp2").flat(14)
    b2x = t.end[0]
    b2 = blade(t, "Blade2", run=18.0, moveSpeed=85.0, useClock=True)
    b3 = blade(t, "Blade3", run=18.0, moveSpeed=85.0)
    t.flat(10)
    g2 = ball_gap(t, "Ball2", lead=12.0, gap=4.5)
    t.flat(6).hill(16, 1.2)
    flip = finale(t)
    extras = [board(*at(t, 9), "SAW|CHANNEL"),
              board(*at(t, b1x - 3), "BLADE!"), *b1,
              board(*at(t, g1x - 2), "THEN A BALL"), *g1,
              props.checkpoint("CheckPoint1", *t.marks["cp1"]), *p1,
              board(*at(t, s1x - 6), "PLANK DOWN|BRAKE \u25c0"), *s1,
              board(s1x + 14, t.surface_y(s1x + 14), "SAW!|GO \u25b6"),
              props.checkpoint("CheckPoint2", *t.marks["cp2"]),
              board(*at(t, b2x - 3), "TWO BLADES"), *b2, *b3, *g2] + flip
    return level("A19", "Saw Channel", t, extras, 119)


def a20():
    """Harbour Finale: everything the harbour has, one after another: the wind over a gap, a
    catwalk, blades, presses, a wrecking ball, the sunken plank with the saw behind it, and the
    big flip at the end."""
    t = Track(-20, 4.0).flat(40).slope(12, 0.6).flat(6)
    wg1 = wind_gap(t, "Wind1")
    t.flat(10)
    k1 = catwalk(t, "Walk1")
    t.flat(8)
    b1 = blade(t, "Blade1", run=16.0, moveSpeed=85.0)
    t.flat(6).mark("cp1").flat(12)
    p1 = press(t, "Press1", count=3, spacing=4.2, rowDelay=0.6)
    t.flat(10)
    g1 = ball_gap(t, "Ball1")
    t.flat(12)
    s1 = saw_pier(t, "Pier1")
    t.flat(8).mark("cp2").flat(14)
    b2 = blade(t, "Blade2", run=18.0, moveSpeed=90.0, useClock=True)
    t.flat(6)
    p2 = press(t, "Press2", count=1, lead=10.0, run=10.0)
    k2 = catwalk(t, "Walk2", planks=14, drop=3.0, spikes=5.0)
    t.flat(10).mark("cp3").flat(12)
    wg2 = wind_gap(t, "Wind2", run=16.0)
    t.flat(8)
    g2 = ball_gap(t, "Ball2", lead=12.0, gap=4.5)
    t.flat(6).hill(16, 1.2)
    flip = finale(t)
    extras = [board(*at(t, 9), "LAST ONE!|HARBOUR FINALE"), *wg1, *k1, *b1,
              props.checkpoint("CheckPoint1", *t.marks["cp1"]), *p1, *g1, *s1,
              props.checkpoint("CheckPoint2", *t.marks["cp2"]), *b2, *p2, *k2,
              props.checkpoint("CheckPoint3", *t.marks["cp3"]), *wg2, *g2] + flip
    return level("A20", "Harbour Finale", t, extras, 120)

# A level ships once a recorded ride proves it (tests/levels); a draft moves up to LEVELS to be
# ridden.
LEVELS = [a11, a12, a16, a17, a18, a19, a20]
DRAFTS = []
