"""World 2, Rust Harbour: docks and foundries at dusk. Its machines come one at a time (catwalks
that collapse, presses, wrecking balls and swinging blades, saws loose in the water, wind from
the harbour's fans), each with the mill's machines from world 1, and the last levels combine
them all."""
import math

from .. import platforms, props, themes, traps
from ..common import comp, obj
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


def zoom(x, y, out=True, height=30.0):
    """A camera zone: out widens the view so a machine is seen before it acts, in narrows it."""
    return obj("ZoomOut" if out else "ZoomIn",
               [comp("BoxCollider", isTrigger=True, size=[0.6, height], offset=[0, height / 2 - 6])],
               position=[x, y], tag="TAs" if out else "TBs", layer=2)


def ball_pit(t, name, trig=7.0, kick=2.5, lip=0.7, pit=4.0, off=1.5, height=6.0, length=3.6, time=3.6,
             beta=70.0, anpha=-85.0, radius=0.8, run=12.0):
    """A wrecking ball held up ahead of a kicker over a spiked pit; it swings back over the pit
    when the bike comes within `trig` metres of the kicker. At full speed the bike meets it in
    the air and is knocked back into the pit; the rider brakes short of the kicker, lets it swing
    and rises to rest, and jumps after it. Returns the furniture."""
    x0, y0 = t.end
    t.flat(trig).kicker(kick, lip).gap(pit, lip)
    kx = x0 + trig + kick
    px = kx + off
    t.flat(run)
    reach = math.hypot(px - x0, height - 1.0)
    return [*platforms.pendulum(name, px, y0 + height, beta=beta, anpha=anpha, time=time, length=length,
                                radius=radius, reach=reach),
            props.ramp_stripes(t, x0 + trig + 0.3, kx),
            props.spikes_pit(kx, kx + pit, y0 - 2.5, shadow=2.5),
            zoom(x0 - 10, y0), zoom(kx + pit + run - 2, y0, out=False)]


def a13():
    """Wrecking Yard: wrecking balls hang over the pits, held up ahead of the kickers; they swing
    back as the bike comes. At full speed it meets a ball in the air and drops into the spikes;
    the rider brakes, lets it swing and jumps after it."""
    t = Track(-20, 0).flat(44).slope(12, 0.8).flat(10)
    b1x = t.end[0]
    b1 = ball_pit(t, "Ball1")
    t.flat(6).mark("cp1").flat(10).bumps(12, 3, 0.4).flat(10)
    k1x = t.end[0]
    k1 = catwalk(t, "Walk1", planks=10)
    t.flat(4)
    b2x = t.end[0]
    b2 = ball_pit(t, "Ball2", pit=4.5, time=3.4)
    t.flat(6).slope(14, -1.5).flat(6).mark("cp2").flat(10)
    b3x = t.end[0]
    b3 = ball_pit(t, "Ball3", pit=5.0, kick=3.0, lip=0.9, time=3.8)
    p1x = t.end[0]
    p1 = press(t, "Press1", count=2, spacing=5.0, rowDelay=1.5)
    t.flat(6).hill(16, 1.2)
    flip = finale(t)
    extras = [board(*at(t, 9), "WRECKING|YARD"),
              board(*at(t, b1x - 9), "BALL! BRAKE \u25c0|LET IT SWING"), *b1,
              props.checkpoint("CheckPoint1", *t.marks["cp1"]),
              board(*at(t, k1x - 10), "CATWALK|FULL GAS \u25b6"), *k1, *b2,
              props.checkpoint("CheckPoint2", *t.marks["cp2"]),
              board(*at(t, b3x - 9), "WAIT FOR|THE BALL"), *b3,
              board(*at(t, p1x - 4), "PRESSES"), *p1] + flip
    return level("A13", "Wrecking Yard", t, extras, 113)


def pool(t, name, width=5.0, depth=1.6, saws=(0.5,), x_speed=3.0):
    """A flooded pit `width` wide and `depth` deep straight on from here, spikes on its floor and
    saws standing in it (at these fractions of its width), their blades out of the water; then the
    ground goes on at the level it left. The last saw a level builds is the one a rising plank's
    throw sets moving (at `x_speed`). Returns the furniture."""
    x0, y0 = t.end
    t.gap(0.01, depth).flat(width).gap(0.01, -depth)
    fy = y0 - depth
    x1 = x0 + width
    out = [cliff(name + "Near", x0, fy, y0, THEME, facing_left=False), cliff(name + "Far", x1, fy, y0, THEME),
           props.spikes_pit(x0, x1, fy + 0.1, depth=1.0)]
    for i, f in enumerate(saws):
        out += platforms.water_saw("%sSaw%d" % (name, i), x0 + width * f, fy + 0.82, x_speed=x_speed, radius=0.9,
                                   reach=1.2)
    return out + platforms.water(name + "Water", x0, x1, fy + 1.3, depth=1.3)


def saw_pool(t, name, lead=8.0, kick=3.0, lip=0.7, width=5.0, saws=(0.5,), x_speed=3.0):
    """A kicker over a flooded pit with saws in it: at speed the bike clears it. Returns the
    furniture."""
    x0, y0 = t.end
    t.flat(lead).kicker(kick, lip)
    kx = t.end[0]
    t.flat(0.01)
    return [props.ramp_stripes(t, x0 + lead + 0.3, kx)] + pool(t, name, width, 1.6 + lip, saws, x_speed)


def fan_pool(t, name, lead=10.0, width=10.0, force=0.8):
    """A flooded pit too long to jump, a fan blowing along it from behind the kicker: with the wind
    at its back the bike clears it at full gas. Returns the furniture."""
    x0, y0 = t.end
    out = saw_pool(t, name, lead=lead, width=width, saws=(0.3, 0.7))
    out += platforms.pressure_zone(name + "Fan", x0 + 1.5, y0, width=lead + 3.0 + width - 1.5, height=4.5, force=force,
                                   direction=1)
    return out


def pad_pool(t, name):
    """A short hop onto an island before a flooded pit: a steep pad throws the bike onto the island,
    a flat pad at its end throws it over the pit. Rolled onto the first pad slowly, the bike lands
    short and rides on; at full speed it flies straight into the saws. Returns the furniture."""
    x0, y0 = t.end
    t.flat(14.5)
    return [*platforms.jump_pad(name + "A", x0 + 6, y0, force=4.5, direction=(0.25, 1.0)),
            *platforms.jump_pad(name + "B", x0 + 12.5, y0, force=6.0, direction=(1.0, 1.0))] + pool(
                t, name + "Pool", 6.5, saws=(0.35, 0.75))


def a14():
    """Flooded Dock: saws stand in the flooded pits of the dock, their blades out of the water; the
    bike jumps them, a fan blows it over one too long to jump, a short hop asks for the brake, and a
    rising plank's throw sets the last saw sliding."""
    t = Track(-20, 0).flat(44).slope(12, 0.6).flat(6)
    s1x = t.end[0]
    s1 = saw_pool(t, "Pool1")
    t.flat(12).bumps(12, 3, 0.4).flat(8)
    f1x = t.end[0]
    f1 = fan_pool(t, "Pool2")
    t.flat(8).mark("cp1").flat(12)
    h1x = t.end[0]
    h1 = pad_pool(t, "Hop")
    t.flat(14).slope(12, -1.5).flat(8).mark("cp2").flat(10)
    p1x = t.end[0]
    p1 = w1.plank_cliff(t, "Plank1", 4.0, theme=THEME)
    t.flat(8)
    s2 = saw_pool(t, "Pool3", lead=6.0, width=5.5, saws=(0.7,), x_speed=-3.0)
    t.flat(10).hill(16, 1.2)
    flip = finale(t)
    extras = [board(*at(t, 9), "FLOODED|DOCK"),
              board(*at(t, s1x - 4), "SAWS IN|THE WATER"), *s1,
              board(*at(t, f1x - 3), "FAN! FULL|GAS \u25b6"), *f1,
              props.checkpoint("CheckPoint1", *t.marks["cp1"]),
              board(*at(t, h1x - 10), "BRAKE \u25c0|SHORT HOP"), *h1,
              props.checkpoint("CheckPoint2", *t.marks["cp2"]),
              board(*at(t, p1x - 8), "WAIT, IT|LIFTS YOU \u25b2"), *p1, *s2] + flip
    return level("A14", "Flooded Dock", t, extras, 114)


def a15():
    """Harbour Gauntlet: the harbour's machines one after another: catwalks that collapse, wrecking
    balls over the pits, a row of presses, a fan over a flooded pit and a short hop over the saws."""
    t = Track(-20, 7.0).flat(44).slope(12, 0.5).flat(10)
    k1x = t.end[0]
    k1 = catwalk(t, "Walk1", planks=12)
    t.flat(6)
    b1x = t.end[0]
    b1 = ball_pit(t, "Ball1")
    t.flat(6).mark("cp1").flat(10)
    p1x = t.end[0]
    p1 = press(t, "Press1", count=2, spacing=4.5, rowDelay=1.0)
    t.flat(10)
    f1x = t.end[0]
    f1 = fan_pool(t, "Pool1")
    t.flat(8).mark("cp2").flat(10)
    b2 = ball_pit(t, "Ball2", pit=4.5, time=3.4)
    t.flat(4)
    k2 = catwalk(t, "Walk2", planks=14, drop=3.0, spikes=5.0)
    t.flat(8).mark("cp3").flat(10)
    h1x = t.end[0]
    h1 = pad_pool(t, "Hop")
    t.flat(12).hill(16, 1.2)
    flip = finale(t)
    extras = [board(*at(t, 9), "HARBOUR|GAUNTLET"),
              board(*at(t, k1x - 10), "CATWALK|FULL GAS \u25b6"), *k1,
              board(*at(t, b1x - 5), "BALL! BRAKE \u25c0"), *b1,
              props.checkpoint("CheckPoint1", *t.marks["cp1"]),
              board(*at(t, p1x - 4), "PRESSES"), *p1,
              board(*at(t, f1x - 3), "FAN \u25b6"), *f1,
              props.checkpoint("CheckPoint2", *t.marks["cp2"]),
              *b2, *k2,
              props.checkpoint("CheckPoint3", *t.marks["cp3"]),
              board(*at(t, h1x - 10), "HOP \u25c0"), *h1] + flip
    return level("A15", "Harbour Gauntlet", t, extras, 115)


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
LEVELS = [a11, a12, a13, a14, a15, a16, a17, a18, a19, a20]
DRAFTS = []
