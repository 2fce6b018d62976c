"""World 1, Meadow Mill: the first three levels teach gas, brake, lean and flips with signs by the
track; then the mill's machines come one at a time (jump pads, rising planks, lifts, sliding
slabs, carts and trucks, drawbridges) and the last levels combine them."""
from .. import platforms, props, themes, traps
from ..levels import SPAWN_HEIGHT, assemble, board, cliff, flip_kicker, spike_beam, spiked_block
from ..terrain import Track

THEME = themes.WORLD1
WORLD = 1


def level(name, title, t, extras, seed, finish_x=None, spawn_x=3, spawn_y=None, banner_x=None, limits=(90, 60, 45)):
    fx = t.end[0] - 40 if finish_x is None else finish_x
    return name, assemble(name, title, THEME, t, limits, WORLD, spawn_x, fx, extras, seed=seed, spawn_y=spawn_y,
                          banner_x=banner_x)


def at(t, x):
    return x, t.surface_y(x)


def finale(t):
    """Every level ends with a flip kicker on a clean run-up, and the run-out to the finish."""
    t.flat(24)
    flip = flip_kicker(t)
    t.flat(60)
    return flip


def a01():
    """First Ride: hold gas over rolling meadows, a row of bumps and a small table-top."""
    t = Track(-20, 0).flat(40).slope(20, 2.0).flat(10).slope(20, -2.0).flat(14)
    t.mark("bumps").bumps(18, 4, 0.4).flat(14)
    t.mark("table").table(8, 6, 12, 1.2).flat(16).hill(28, 3.0).flat(10).slope(22, -2.5).flat(14)
    t.mark("kick").kicker(6, 1.0).flat(4).slope(10, -1.0).flat(10)
    flip = finale(t)
    bx, tx, kx = t.marks["bumps"][0], t.marks["table"][0], t.marks["kick"][0]
    extras = [board(*at(t, 9), "HOLD GAS \u25b6"),
              board(*at(t, bx - 8), "BUMPS!|KEEP GAS"),
              board(*at(t, tx - 9), "JUMP!"),
              props.ramp_stripes(t, tx + 0.5, tx + 8),
              props.ramp_stripes(t, kx + 0.3, kx + 6),
              board(*at(t, kx + 22), "WELL DONE!", color="#7fe07a")] + flip
    return level("A01", "First Ride", t, extras, 101)


def a02():
    """Brake Point: the ride starts on a brick slab that slides across a spike canyon; the rider
    holds the brake until it stops at the far side (gas rides him off into the spikes). Then a
    steep descent to brake on and a kicker."""
    t = Track(-20, 0).flat(28).gap(16, 0).flat(30).bumps(16, 3, 0.4).flat(12).slope(20, 3.5).flat(10)
    t.mark("down").slope(24, -6.0).flat(16).mark("kick").table(6, 6, 10, 1.2).flat(20).hill(26, 2.5)
    flip = finale(t)
    kx = t.marks["kick"][0]
    extras = [platforms.sliding_wall("Slab", 10, 0, dx=11.5, time=5.0, startTime=True, width=4.0)[0],
              props.spikes_pit(8.2, 23.8, -4.0, shadow=3.5),
              board(*at(t, 6.3), "HOLD BRAKE \u25c0|TILL IT STOPS"),
              board(*at(t, 27), "NOW GAS \u25b6"),
              board(*at(t, t.marks["down"][0] - 6), "STEEP!|BRAKE \u25c0"),
              props.ramp_stripes(t, kx + 0.3, kx + 6)] + flip
    return level("A02", "Brake Point", t, extras, 102, spawn_x=10, spawn_y=SPAWN_HEIGHT, banner_x=27)


def a03():
    """Flip School: lean back and forward in the air to land a drop, then a big kicker to flip on."""
    t = Track(-20, 0).flat(40).slope(20, 2.5).flat(10)
    t.mark("drop").kicker(5, 0.8).gap(5, 2.5).line_to(8, -2.5).slope(8, -0.5).flat(16)
    t.mark("cp").flat(16).slope(18, 2.0).flat(8)
    flip = flip_kicker(t)
    t.flat(20).slope(20, 3.0).flat(8)
    fx2 = t.end[0]
    t.kicker(6, 1.9).line_to(1.0, -2.0).line_to(10.0, -5.8).slope(6, -0.8).flat(70)
    dx = t.marks["drop"][0]
    gy = t.surface_y(dx + 5)
    extras = [board(*at(t, 9), "IN THE AIR:|\u21ba LEAN \u21bb"),
              board(*at(t, dx - 12), "LEAN FWD \u21bb|TO LAND"),
              props.ramp_stripes(t, dx + 0.3, dx + 5),
              props.spikes_pit(dx + 5, dx + 10, gy - 3.0, shadow=2.5),
              props.checkpoint("CheckPoint1", *t.marks["cp"]),
              board(*at(t, t.marks["flip"][0] - 22), "LEAN BACK \u21ba|= BACKFLIP!"),
              props.ramp_stripes(t, fx2 + 0.3, fx2 + 6),
              board(*at(t, fx2 - 12), "AGAIN!|FLIP \u21ba")] + flip
    return level("A03", "Flip School", t, extras, 103)


def pad_island(t, name):
    """A short hop: a steep pad throws the bike onto a short stretch before a spike pit, and a
    flat pad at its end throws it over. Rolled onto the first pad slowly, the bike lands short and
    rides on; at full speed it flies straight into the pit. Returns the furniture."""
    x0, y0 = t.end
    t.flat(14.5).gap(6.5, 0)
    return [*platforms.jump_pad(name + "A", x0 + 6, y0, force=4.5, direction=(0.25, 1.0)),
            *platforms.jump_pad(name + "B", x0 + 12.5, y0, force=6.0, direction=(1.0, 1.0)),
            props.spikes_pit(x0 + 14.5, x0 + 21, y0 - 3.0, shadow=2.5)]


def a04():
    """Spring Yard: jump pads throw the bike over a spike pit and up a cliff; then a short hop
    that only a braked bike lands, and a long pad jump to finish."""
    t = Track(-20, 0).flat(54).gap(6, 0).flat(24).bumps(14, 3, 0.4).flat(12)
    cx = t.end[0] + 14
    t.flat(14).gap(0.01, -3.0).flat(26).mark("cp").flat(12)
    hop = pad_island(t, "Hop")
    hx = t.end[0] - 21
    t.flat(24).hill(20, 1.5).flat(10)
    lx = t.end[0]
    t.flat(8).gap(9, 1.0).slope(10, -1.0)
    flip = finale(t)
    extras = [board(*at(t, 9), "PADS THROW|YOU \u25b2"),
              *platforms.jump_pad("Pad1", 30, 0, force=4.5, direction=(0.5, 1.0)),
              props.spikes_pit(34, 40, -3.0, shadow=2.5),
              *platforms.jump_pad("Pad2", cx - 6, 0, force=4.5, direction=(0.5, 1.0)),
              cliff("Cliff", cx, 0, 3.0, THEME),
              props.checkpoint("CheckPoint1", *t.marks["cp"]),
              board(*at(t, hx - 16), "BRAKE \u25c0|SHORT HOP"),
              *hop,
              board(*at(t, lx - 12), "BIG ONE!|FULL GAS"),
              *platforms.jump_pad("Pad5", lx + 4, t.surface_y(lx), force=5.5, direction=(0.7, 1.0)),
              props.spikes_pit(lx + 8, lx + 17, t.surface_y(lx) - 4.0, shadow=3.0)] + flip
    return level("A04", "Spring Yard", t, extras, 104)


def plank_shaft(t, name, depth=4.0, far=0.5, width=6.2):
    """A shaft with a rising plank at its bottom: the bike drops in, the plank lifts it past the far
    rim (`far` higher than the near one) and throws it out. Returns the furniture."""
    x0, y0 = t.end
    t.gap(0.01, depth).flat(width).gap(0.01, -(depth + far))
    return [*platforms.wood_plank(name, x0 + width / 2, y0 - depth, rise=depth + far + 0.1, time=1.5, width=3.4),
            cliff(name + "Wall", x0 + width, y0 - depth, y0 + far, THEME),
            cliff(name + "Back", x0, y0 - depth, y0, THEME, facing_left=False)]


def plank_cliff(t, name, height=4.0):
    """A rising plank at the foot of a cliff `height` high: ride onto it against the rock, it lifts
    the bike to the top and throws it up onto the ledge. Returns the furniture."""
    x0, y0 = t.end
    t.flat(5.0).gap(0.01, -height)
    return [*platforms.wood_plank(name, x0 + 2.0, y0, rise=height + 0.2, time=1.6, width=3.2),
            cliff(name + "Rock", x0 + 5.0, y0, y0 + height, THEME)]


def a05():
    """Timber Lift: rising planks carry the bike up a cliff and out of a shaft and throw it onto
    the ledges above; a short pad hop asks for the brake."""
    t = Track(-20, 0).flat(44).slope(16, 1.0).flat(10)
    p1x = t.end[0]
    p1 = plank_cliff(t, "Plank1", 4.0)
    t.flat(24).bumps(14, 3, 0.4).flat(14)
    s1x = t.end[0]
    s1 = plank_shaft(t, "Shaft1")
    t.flat(20).mark("cp").flat(16).slope(18, -2.5).flat(10)
    hop = pad_island(t, "Hop")
    hx = t.end[0] - 21
    t.flat(16)
    p2x = t.end[0]
    p2 = plank_cliff(t, "Plank2", 4.5)
    t.flat(16).slope(22, -4.0).flat(10)
    s2x = t.end[0]
    s2 = plank_shaft(t, "Shaft2", depth=4.5, far=1.0)
    t.flat(16).hill(20, 1.5)
    flip = finale(t)
    extras = [board(*at(t, 9), "RIDE ONTO|THE PLANKS"),
              board(*at(t, p1x - 8), "WAIT, IT|LIFTS YOU \u25b2"), *p1,
              board(*at(t, s1x - 9), "DROP IN!"), *s1,
              props.checkpoint("CheckPoint1", *t.marks["cp"]),
              board(*at(t, hx - 16), "BRAKE \u25c0|SHORT HOP"), *hop,
              *p2, *s2] + flip
    return level("A05", "Timber Lift", t, extras, 105)


def lift_up(t, name, height=5.0):
    """A lift at the foot of a cliff `height` high: the bike rides onto it and presses on against
    the rock while it rises, and drives off at the top. Returns the furniture."""
    x0, y0 = t.end
    t.flat(6.0).gap(0.01, -(height + 0.4))
    return [*platforms.lift(name, x0 + 3.4, y0, rise=height, time=2.2, Force=120),
            cliff(name + "Rock", x0 + 6.0, y0, y0 + height + 0.4, THEME)]


def lift_down(t, name, drop=6.0, tunnel=12.0, deck=5.0):
    """A lift beyond a ledge that goes down `drop` metres into a pit whose way on runs under a
    block of rock spiked down its face: braked on the deck, the bike rides down and out under the
    block; ridden off at speed it flies into the spikes. Returns the furniture."""
    x0, y0 = t.end
    t.gap(deck + 0.4, drop).flat(tunnel + 12)
    return [*platforms.lift(name, x0 + 0.2 + deck / 2, y0 - drop, rise=-drop, time=4.0, Force=80, deck_y=y0, width=deck),
            *spiked_block(name + "Block", x0 + deck + 3.5, x0 + deck + 3.5 + tunnel, y0 - drop + 3.0, y0 + 5.5, THEME)]


def a06():
    """Lift Yard: steel lifts carry the bike up cliffs and down into pits; the pits' way on runs
    under spiked rock, so the rider brakes on the deck and rides down with it."""
    t = Track(-20, 0).flat(44).slope(16, 1.0).flat(10)
    l1x = t.end[0]
    l1 = lift_up(t, "Lift1", 5.0)
    t.flat(20).bumps(14, 3, 0.4).flat(14)
    d1x = t.end[0]
    d1 = lift_down(t, "Down1", 6.0)
    t.flat(6).mark("cp1").flat(12).hill(20, 1.5).flat(8)
    p1x = t.end[0]
    t.flat(11.5).gap(6, 0).flat(14)
    l2x = t.end[0]
    l2 = lift_up(t, "Lift2", 5.5)
    t.flat(14).slope(16, 1.0).flat(8)
    d2x = t.end[0]
    d2 = lift_down(t, "Down2", 7.0, tunnel=10.0)
    t.flat(8).mark("cp2").flat(14).hill(24, 2.0)
    flip = finale(t)
    p1y = t.surface_y(p1x)
    extras = [board(*at(t, 9), "STEEL LIFTS|RIDE ON \u25b6"),
              *l1,
              board(*at(t, d1x - 12), "LIFT DOWN \u25bc|BRAKE ON IT"), *d1,
              props.checkpoint("CheckPoint1", *t.marks["cp1"]),
              *platforms.jump_pad("Pad1", p1x + 8, p1y, force=4.5, direction=(0.5, 1.0)),
              props.spikes_pit(p1x + 11.5, p1x + 17.5, p1y - 3.0, shadow=2.5),
              *l2,
              board(*at(t, d2x - 12), "DOWN AGAIN|BRAKE \u25c0"), *d2,
              props.checkpoint("CheckPoint2", *t.marks["cp2"])] + flip
    return level("A06", "Lift Yard", t, extras, 106)


def cart_ride(t, name, strip=15.0, dock=2.2, curb=0.7):
    """A loading dock `dock` high over a floor strewn with spikes `strip` long, a mine cart parked at
    its foot: the bike drops onto the cart, which drives it over the spikes; braked on the deck it
    rides along, on gas it rides off the front into them. A curb at the end of the floor stops
    the cart; the bike rides off its deck onto the ground beyond. Returns the furniture."""
    x0, y0 = t.end
    fy = y0 - dock
    t.gap(0.01, dock).flat(5.6 + strip + 7).gap(0.01, -curb)
    cx = t.end[0]
    return [*platforms.ride_cart(name, x0 + 2.7, fy, carspeed=-40, time=(strip + 5) / 5.5, width=5.0),
            props.spikes_pit(x0 + 5.6, x0 + 5.6 + strip, fy, depth=1.0),
            cliff(name + "Dock", x0, fy, y0, THEME, facing_left=False),
            cliff(name + "Curb", cx, fy, fy + curb, THEME)]


def truck_bridge(t, name, lead=10.0, depth=1.1, width=4.6):
    """A truck parked at the edge of a spiked trench just its size: when the bike passes a relay
    `lead` metres before it, the truck drives into the trench and its roof bridges it. A bike at
    full speed gets there first and falls in; one that waits rides over. Returns the furniture."""
    x0, y0 = t.end
    tx = x0 + lead + 4.0 - width / 2
    t.flat(lead + 4.0).gap(0.01, depth).flat(width).gap(0.01, -depth)
    px = x0 + lead + 4.0
    return [*platforms.relay_car(name, tx, y0, carspeed=-0.6, timeMove=2.5, width=width - 0.3),
            traps.relay_pro(name + "Relay", x0, y0, _CarPro=True, CarPro=name),
            props.spikes_pit(px, px + width, y0 - depth + 0.1, depth=1.0)]


def a07():
    """Cart Run: mine carts carry the bike over floors of spikes (brake on the deck, or ride off
    into them), and a truck drives into a trench to bridge it for a rider who waits for it."""
    t = Track(-20, 6.6).flat(44).slope(14, 0.6).flat(8)
    c1x = t.end[0]
    c1 = cart_ride(t, "Cart1", strip=14.0)
    t.flat(10).mark("cp1").flat(14).bumps(12, 3, 0.4).flat(10)
    b1x = t.end[0]
    b1 = truck_bridge(t, "Truck1")
    t.flat(16).hill(20, 1.5).flat(12)
    c2x = t.end[0]
    c2 = cart_ride(t, "Cart2", strip=20.0)
    t.flat(8).mark("cp2").flat(30)
    p1x, p1y = t.end
    t.flat(11.5).gap(6, 0).flat(28)
    c3x = t.end[0]
    c3 = cart_ride(t, "Cart3", strip=12.0, dock=2.4)
    t.flat(10).hill(24, 2.0)
    flip = finale(t)
    extras = [board(*at(t, 9), "CARTS AHEAD"),
              board(*at(t, c1x - 9), "DROP ON|AND BRAKE \u25c0"), *c1,
              props.checkpoint("CheckPoint1", *t.marks["cp1"]),
              board(*at(t, b1x - 4), "WAIT FOR|THE TRUCK"), *b1,
              board(*at(t, c2x - 9), "LONG RIDE|BRAKE \u25c0"), *c2,
              props.checkpoint("CheckPoint2", *t.marks["cp2"]),
              *platforms.jump_pad("Pad1", p1x + 8, p1y, force=4.5, direction=(0.5, 1.0)),
              props.spikes_pit(p1x + 11.5, p1x + 17.5, p1y - 3.0, shadow=2.5),
              *c3] + flip
    return level("A07", "Cart Run", t, extras, 107)


LEVELS = [a01, a02, a03, a04, a05, a06, a07]
