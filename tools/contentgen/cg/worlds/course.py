"""The kit of the machine worlds: a Course is a track built left to right together with what
stands on it, and each set piece below adds one mechanism with the ground it needs at the end
of the track, so a level reads as a list of pieces joined by hand-shaped ground.

Every piece leaves the track on a flat at the height where it began (unless it says otherwise)
and returns nothing; the objects go into the course. Timings that matter (when a relay fires,
how long a saw waits) are chosen so that a rider who holds gas through the piece meets the
hazard, and one who brakes, waits or times it does not; the proof scripts ride them."""
import functools
import math

from .. import props, traps
from ..common import LAYER_DEFAULT, comp, obj
from ..levels import CAMERA_OFFSET_Y, SPAWN_HEIGHT, assemble
from ..terrain import Track
from . import looks

# The Cannonball template's gravity scale: a ball falls at a quarter of g.
BALL_G = 9.81 * 0.25
BALL_MASS = 3.0


class Course:
    """A track and its furniture. `x`/`y` are where the track ends now."""

    def __init__(self, seed, start_y=0.0, run_in=36.0):
        self.t = Track(-20, start_y).flat(20 + run_in)
        self.seed = seed
        self.extras = []
        self.decor = []
        self.counts = {}
        self.checkpoints = 0
        self.spans = []  # where set pieces stand: no furniture there
        self.later = []  # furniture placed once the track is built

    # ------------------------------------------------------------ basics
    @property
    def x(self):
        return self.t.end[0]

    @property
    def y(self):
        return self.t.end[1]

    def name(self, kind):
        """A fresh id for an object of this kind: Gun1, Gun2..."""
        n = self.counts.get(kind, 0) + 1
        self.counts[kind] = n
        return "%s%d" % (kind, n)

    def add(self, *things):
        for th in things:
            if isinstance(th, (list, tuple)):
                self.add(*th)
            elif th:
                self.extras.append(th)

    def ground_y(self, x):
        return self.t.surface_y(x)

    def sign(self, x, text, color="#ffd23a"):
        """A sign at x, which may lie ahead of the track built so far."""
        self.later.append(lambda: self.add(props.sign(x, self.ground_y(x), text, color)))

    def checkpoint(self):
        """A checkpoint on a flat stretch at the end of the track."""
        self.t.flat(3)
        self.checkpoints += 1
        self.add(props.checkpoint("CheckPoint%d" % self.checkpoints, self.x, self.y))
        self.t.flat(5)

    def zoom(self, x, out=True, height=30.0):
        """A camera zone: out widens the view (for a set piece seen from afar), in narrows it."""
        self.later.append(lambda: self._zoom(x, out, height))

    def _zoom(self, x, out, height):
        self.add(obj("ZoomOut" if out else "ZoomIn",
                     [comp("BoxCollider", isTrigger=True, size=[0.6, height], offset=[0, height / 2 - 6])],
                     position=[x, self.ground_y(x)], tag="TAs" if out else "TBs", layer=2))

    def level(self, name, title, theme, limits, background, finish_run=40.0, tail=60.0):
        """The level document, in the world's look; the finish stands `finish_run` along a last
        flat."""
        self.t.flat(finish_run)
        fx = self.x
        self.t.flat(tail)
        for place in self.later:
            place()
        decorate = looks.frost_decor if theme is looks.FROST else looks.foundry_decor
        furniture = decorate(self.t, 12, fx - 6, self.seed + 5, self.spans + [(fx - 8, fx + 8)])
        doc = assemble(name, title, theme, self.t, limits, background, 3, fx, furniture + self.decor + self.extras,
                       seed=self.seed)
        camera_y = self.t.surface_y(3) + SPAWN_HEIGHT + CAMERA_OFFSET_Y
        return name, looks.restyle(doc, theme, self.seed, camera_y)


def piece(fn):
    """A set piece: it records the stretch it takes, so furniture keeps out of its way."""
    @functools.wraps(fn)
    def run(c, *args, **kwargs):
        x0 = c.x
        out = fn(c, *args, **kwargs)
        c.spans.append((x0, c.x))
        return out
    return run


# ---------------------------------------------------------------- ballistics

def shot(muzzle, target, speed, g=BALL_G):
    """The scaled shot's (direction, Force) for a cannonball leaving `muzzle` at `speed` (m/s) and
    passing through `target`; the direction is also the velocity of a plain shot (falling at
    `g`)."""
    dx = target[0] - muzzle[0]
    t = abs(dx) / speed
    vy = (target[1] - muzzle[1] + 0.5 * g * t * t) / t
    vx = math.copysign(speed, dx)
    return (round(vx, 3), round(vy, 3)), round(math.hypot(vx, vy) * BALL_MASS, 3)


def cannon_muzzle(x, y, facing, angle):
    a = math.radians(angle)
    return (x + facing * 1.6 * math.cos(a), y + 0.95 + 1.6 * math.sin(a))


# ---------------------------------------------------------------- set pieces

@piece
def trench_cannon(c, depth=2.6, width=6.0, reach=16.0, delay=1.3, speed=16.0, aim_y=1.1, relay_back=2.0,
                  plinth=0.6, sign="DUCK!", knock=0.0):
    """A cannon down the road fires one ball along it when the rider drops into a trench: the
    ball flies over the trench, so a rider who waits at its bottom lets it pass; one who climbs
    straight out meets it. `reach` is from the trench's far lip to the cannon. With `knock` the
    ball is the padded one, which does not kill but knocks the rider back that hard."""
    x0 = c.x
    c.t.flat(2).slope(6, -depth).flat(width).slope(6, depth)
    lip = c.x
    c.t.flat(reach + 6)
    gx = lip + reach
    gy = c.y + plinth
    gun = c.name("Cannon")
    muzzle = cannon_muzzle(gx, gy, -1, 3)
    direction, force = shot(muzzle, (x0 + 8 + width / 2, c.y + aim_y), speed, g=9.81 * (0.2 if knock else 0.25))
    if knock:
        gun_obj = traps.cannon(gun, gx, gy, facing=-1, isStart=True, useScale=False, Force=knock, direction=direction,
                               angle=3, ball=traps.PUSH_BALL)
    else:
        gun_obj = traps.cannon(gun, gx, gy, facing=-1, isStart=True, useScale=True, Force=force, direction=direction,
                               angle=3)
    c.add(bunker(gx, c.y, plinth), gun_obj,
          traps.relay_pro(gun + "_relay", x0 - relay_back, c.y - depth, height=depth + 6, gun1=True, Gun=gun,
                          timeDelay=delay))
    if sign:
        c.sign(x0 - 8, sign, "#ff8a3a")
    c.zoom(x0 - 14)
    c.zoom(gx + 3, out=False)


def salute(c, x, angle=62.0, speed=11.0, plinth=1.2):
    """A cannon by the start that fires once into the sky as the level loads (Gun, no relay)."""
    gy = c.ground_y(x)
    a = math.radians(angle)
    c.add(bunker(x, gy, plinth, width=2.2),
          traps.cannon(c.name("Salute"), x, gy + plinth, facing=1, angle=angle,
                       direction=(round(speed * math.cos(a), 3), round(speed * math.sin(a), 3))))


def bunker(x, y, height, width=2.6, color="#6d6a66"):
    """A concrete plinth behind the road that a gun stands on."""
    from ..common import inked, rect, shade
    return obj("Bunker", [inked(rect((width, height + 0.6), color, traps.O_CARRIAGE - 4, offset=(0, (height - 0.6) / 2)), 0.03),
                          rect((width, 0.12), shade(color, 1.2), traps.O_CARRIAGE - 3, offset=(0, height - 0.06))],
               position=[x, y], layer=LAYER_DEFAULT)


@piece
def crusher(c, count=1, spacing=7.0, top=4.2, low=0.95, down=0.5, up=0.9, rest=0.6, inverted=(), radius=0.8,
            lead=6.0):
    """Saws on gantries that drop onto the road and rise again, for ever (MoveLoop): the rider
    waits for one to rise and goes under it. A saw whose index is in `inverted` starts at the
    bottom, half a beat from the others, so a row cannot be ridden at one speed."""
    c.t.flat(lead)
    for i in range(count):
        if i:
            c.t.flat(spacing)
        x, gy = c.x, c.y
        name = c.name("Crusher")
        hi, lo = (x, gy + top), (x, gy + low)
        c.add(gantry(x, gy, top + radius + 0.6))
        if i in inverted:
            c.add(traps.shuttle_saw(name, hi, lo, time1=up, time2=down, timeDelay=rest, radius=radius))
        else:
            c.add(traps.shuttle_saw(name, lo, hi, time1=down, time2=up, timeDelay=rest, radius=radius))
    c.t.flat(spacing)


def gantry(x, y, height, color="#4a4f58"):
    """Two steel legs and a beam over the road, behind it, that a crusher hangs from."""
    from ..common import inked, rect, shade
    o = traps.O_SAW - 8
    shapes = [inked(rect((0.28, height), color, o, offset=(-1.6, height / 2)), 0.02),
              inked(rect((0.28, height), color, o, offset=(1.6, height / 2)), 0.02),
              inked(rect((3.8, 0.45), shade(color, 1.15), o + 1, offset=(0, height)), 0.025)]
    for i in range(4):
        yy = height * (i + 0.5) / 4
        shapes.append(rect((0.5, 0.08), shade(color, 0.8), o, offset=(-1.6, yy), angle=35))
        shapes.append(rect((0.5, 0.08), shade(color, 0.8), o, offset=(1.6, yy), angle=-35))
    return obj("Gantry", shapes, position=[x, y])


def pit(c, width, drop=0.0, depth=5.0):
    """A gap in the road over spikes; the track goes on `width` further, `drop` lower. Its two
    faces are solid down to the spikes, so nothing falls out of the world beside them."""
    x, y = c.x, c.y
    c.t.gap(width, drop)
    floor = min(y, c.y) - depth
    c.add(props.spikes_pit(x - 0.2, x + width + 0.2, floor, shadow=min(depth + 0.5, 6.0)),
          obj("PitFaces", [comp("EdgeCollider", points=[[x, y], [x, floor - 2]], friction=0.6),
                           comp("EdgeCollider", points=[[x + width, c.y], [x + width, floor - 2]], friction=0.6),
                           comp("EdgeCollider", points=[[x - 0.5, floor - 1.2], [x + width + 0.5, floor - 1.2]],
                                friction=0.6)],
              layer=8))
    return x


@piece
def jump(c, gap, kick=6.0, height=1.4, drop=0.5, land=10.0, stripes=True):
    """A kicker over a spike pit onto a landing slope."""
    x0 = c.x
    c.t.kicker(kick, height)
    pit(c, gap, drop, depth=4.0 + height)
    c.t.slope(land, -height * 0.8).flat(4)
    if stripes:
        c.add(props.ramp_stripes(c.t, x0 + 0.3, x0 + kick))


def spike_gate(name, x, y, height=3.2):
    """A steel gate across the road, studded with spikes on its face (it kills on contact); a
    blast switches it off."""
    from ..common import circle, inked, poly, rect, shade
    o = traps.O_CRATE - 3
    shapes = [inked(rect((0.7, height), "#5b6068", o, offset=(0, height / 2)), 0.03)]
    for i in range(int(height / 0.55)):
        yy = 0.35 + i * 0.55
        shapes.append(inked(poly([(-0.35, yy - 0.18), (-0.85, yy), (-0.35, yy + 0.18)], "#d6dbe2", o + 1), 0.015))
        shapes.append(rect((0.7, 0.06), shade("#5b6068", 0.75), o + 1, offset=(0, yy + 0.27)))
    shapes += traps.shifted(traps.hazard_stripes(0.7, 0.3, o + 2), 0, height - 0.2)
    shapes.append(circle(0.08, "#1c1d22", o + 3, offset=(0, height - 0.5)))
    return obj(name, [comp("BoxCollider", size=[0.7, height], offset=[0, height / 2]),
                      comp("BoxCollider", isTrigger=True, size=[1.5, height], offset=[-0.2, height / 2])] + shapes,
               position=[x, y], tag="die", layer=LAYER_DEFAULT, oid=name)


@piece
def blast_gate(c, lead=6.0, fuse_time=1.6, zone_back=14.0, crates=2, sign="WAIT"):
    """A spiked gate with crates strapped to it; riding into the zone before it lights them:
    `fuse_time` later they go off and take the gate with them (listNTNT), so a rider who waits
    for the blast rides through."""
    c.t.flat(lead)
    gx = c.x + zone_back
    gy = c.y
    gate = c.name("Gate")
    ids = []
    for i in range(crates):
        cid = "%s_tnt%d" % (gate, i)
        ids.append(cid)
        c.add(traps.tnt(cid, gx + 0.75, gy + 0.45 + i * 0.9, size=0.9, solid=False))
    c.add(spike_gate(gate, gx, gy),
          traps.blast_zone(gate + "_zone", gx - zone_back, gy, 3.0, 6.0, ids, ex=gate, time=fuse_time))
    if sign:
        c.sign(gx - zone_back - 4, sign, "#ff8a3a")
    c.t.flat(zone_back + 8)


@piece
def fuse_gate(c, lead=6.0, gate_at=9.0, force=2.2, zone_time=1.8, shelf=True):
    """A crate on the road that goes off at the rider's touch (TNTsGun): it sets off the crates
    beside it, drops what stands on the shelf above and throws a burning fuse ahead into a zone
    that waits for it (listNTNT, isNotBike); that blast takes away the spiked gate. Wait for it."""
    c.t.flat(lead)
    x, gy = c.x, c.y
    trap = c.name("Fuse")
    gate = trap + "_gate"
    near = ["%s_near%d" % (trap, i) for i in range(2)]
    wall = ["%s_wall%d" % (trap, i) for i in range(2)]
    fall = []
    if shelf:
        c.add(traps.ledge(trap + "_shelf", x - 3.2, x - 0.6, gy + 4.2))
        fall = ["%s_box%d" % (trap, i) for i in range(2)]
        for i, fid in enumerate(fall):
            c.add(traps.wood_crate(fid, x - 2.6 + i * 1.0, gy + 4.65))
    c.add(traps.tnt(near[0], x + 0.95, gy + 0.5, solid=False), traps.tnt(near[1], x + 0.5, gy + 1.45, size=0.8, solid=False),
          traps.tnt_trap(trap, x, gy + 0.5, listTNT=near, listObjectFall=fall, direction=(1, 1), Force=force, dx=0.4,
                         trigger=2.4),
          [traps.tnt(w, x + gate_at + 0.75, gy + 0.45 + i * 0.9, size=0.9, solid=False) for i, w in enumerate(wall)],
          traps.blast_zone(trap + "_zone", x + 1.2, gy - 1, gate_at - 1.6, 5.0, wall, ex=gate, time=zone_time,
                           isNotBike=True),
          spike_gate(gate, x + gate_at, gy))
    c.t.flat(gate_at + 8)


@piece
def saw_geyser(c, lead=8.0, gap=5.0, speed=13.0, delay=0.2, relay_back=12.0, kick=6.0, height=1.3):
    """A saw on a crate at the bottom of a pit that a relay blows up into the air (TNTwithSaw): it
    flies straight up through the jump and falls back into the pit. Jump after it has fallen."""
    c.t.flat(lead)
    x0 = c.x
    c.t.kicker(kick, height)
    lip = c.x
    depth = 6.0
    pit(c, gap, 0.5, depth=depth)
    c.t.slope(10, -height * 0.8).flat(4)
    name = c.name("SawCrate")
    floor = c.ground_y(lip + gap + 0.1) - depth
    c.add(traps.saw_crate(name, lip + gap / 2, floor + 0.5, F=(0, speed)),
          post(lip + gap / 2, floor - 1.0, 1.0),
          traps.relay_pro(name + "_relay", x0 - relay_back, c.ground_y(x0), TNTwSaw=True, TNTwithSaw=name,
                          timeDelay=delay))
    c.add(props.ramp_stripes(c.t, x0 + 0.3, x0 + kick))


def post(x, y, height, width=0.9, color="#5b6068"):
    """A steel post under something that stands in a pit."""
    from ..common import inked, rect
    return obj("Post", [inked(rect((width, height), color, traps.O_CRATE - 4, offset=(0, height / 2)), 0.03)],
               position=[x, y])


@piece
def volley(c, barrels=3, depth=3.0, width=7.0, reach=22.0, delay=0.7, speed=15.0, relay_back=2.0, plinth=0.3,
           sign="DUCK!"):
    """A rack of barrels down the road fires a volley along it, lowest barrel first (GunPro),
    when the rider drops into a trench; the balls pass over a rider who waits at the bottom."""
    x0 = c.x
    c.t.flat(2).slope(6, -depth).flat(width).slope(6, depth)
    lip = c.x
    c.t.flat(reach + 6)
    gx = lip + reach
    gy = c.y + plinth
    name = c.name("Battery")
    # Level balls: the fall over the flight is paid by a little lift.
    t = (reach + 6) / speed
    direction = (-speed, round(0.5 * BALL_G * t, 3))
    c.add(bunker(gx, c.y, plinth, width=1.6),
          traps.battery(name, gx, gy, barrels=barrels, facing=-1, direction=direction),
          traps.relay_pro(name + "_relay", x0 - relay_back, c.y - depth, height=depth + 6, GunPro=name,
                          timeDelay=delay))
    if sign:
        c.sign(x0 - 8, sign, "#ff8a3a")


@piece
def saw_gate(c, lead=6.0, relay_back=9.0, rise=4.2, seconds=1.6, radius=1.0):
    """A saw parked on the road lifts out of the way when the rider comes near (MoveSaw, started
    by a CollisionDetection): it takes its time, so rushing in meets it."""
    c.t.flat(lead + relay_back)
    x, gy = c.x, c.y
    name = c.name("GateSaw")
    c.add(traps.slide_saw(name, x, gy + radius, (x, gy + radius + rise), movementTime=seconds, radius=radius),
          slot(x, gy, rise + radius * 2 + 0.4),
          traps.relay_detect(name + "_relay", x - relay_back, gy, moveSaw=name, Touch_1=True))
    c.t.flat(8)


def slot(x, y, height, color="#2a2c31"):
    """The dark guide a saw runs up and down in, behind it."""
    from ..common import inked, rrect
    return obj("Slot", [inked(rrect((0.3, height), 0.12, color, traps.O_SAW - 6, pivot=(0.5, 0)), 0.02)],
               position=[x, y])


@piece
def chase(c, length=70.0, speed=9.5, radius=1.5, behind=16.0, gaps=(3.0, 3.5), relay_at=2.0):
    """A big saw behind the rider runs along a straight after it (MoveSaw), faster than a careful
    rider, slower than a bold one; the straight has spike pits to hop. It stops at the end of the
    straight, where the road climbs away."""
    x0, gy = c.x, c.y
    name = c.name("Chaser")
    start = x0 - behind
    end = x0 + length + 6
    c.add(traps.slide_saw(name, start, gy + radius - 0.3, (end, gy + radius - 0.3),
                          movementTime=round((end - start) / speed, 3), radius=radius),
          traps.relay_detect(name + "_relay", x0 + relay_at, gy, moveSaw=name, Touch_1=True))
    c.sign(x0 + relay_at + 3, "RUN!", "#ff5a3a")
    run = (length - sum(gaps)) / (len(gaps) + 1)
    for g in gaps:
        c.t.flat(run)
        pit(c, g, 0.0, depth=4.0)
    c.t.flat(run + 6).slope(12, 3.0).flat(6)


@piece
def rolling(c, lead=4.0, hill=3.0, slope=14.0, run=24.0, gap=5.0, relay_back=4.0, carspeed=-2500.0, radius=0.9,
            kick=6.0, height=1.2, mass=12.0):
    """A saw waits at the top of a long downhill; a relay lets it go (SawMove) and it rolls away
    ahead of the rider, down the hill and along the flat into a pit, where a stopper ends its
    drive. Catch it up and it cuts; let it fall, then jump the pit."""
    c.t.flat(lead).slope(8, hill).flat(2)
    top = c.x
    name = c.name("Roller")
    c.add(heavy(traps.rolling_saw(name, top + 1.2, c.y + radius, carspeed=carspeed, radius=radius), mass),
          traps.relay_detect(name + "_relay", top - relay_back, c.y, SawMove=name, Touch_1=True))
    c.t.flat(3).slope(slope, -hill).flat(run)
    x0 = c.x
    c.t.kicker(kick, height)
    lip = c.x
    pit(c, gap, 0.4, depth=6.0)
    c.add(obj(name + "_stop", [traps.trigger_box(0.6, 4.0, (0, -1.0))], position=[lip + 0.8, c.ground_y(lip) - 1.0],
              tag="sawC", layer=LAYER_DEFAULT))
    c.t.slope(10, -height * 0.8).flat(4)
    c.add(props.ramp_stripes(c.t, x0 + 0.3, x0 + kick))


def heavy(objects, mass):
    """The same saw, weighing `mass`: a wheel that meets it cannot shove it aside."""
    for o in objects:
        for k in o.get("components", []):
            if k["type"] == "RigidBody":
                k["mass"] = mass
    return objects


@piece
def lift(c, rise=5.0, width=6.0, seconds=2.4, delay=0.8, run=8.0):
    """A girder at the foot of a cliff that a relay sends up to the road above (MoveDopath) with
    the rider on it. The cliff's face below the road is spiked: stop on the girder, do not ride
    into the face."""
    c.t.flat(run)
    x, gy = c.x, c.y
    name = c.name("Lift")
    px = x + 0.1 + width / 2
    pit(c, width + 0.2, -rise, depth=5.0)
    c.add(traps.path_block(name, px, gy - 0.25, [(px, gy + rise - 0.25, 0)], time=seconds, width=width),
          traps.relay_pro(name + "_relay", x + 2.2, gy, width=width - 2.2, height=3.0, moveDoP=True,
                          MoveDopath=name, timeDelay=delay),
          spiked_face(c.name("Face"), x + width + 0.2, gy - 0.6, rise + 0.4))
    c.t.flat(6)


def spiked_face(name, x, y, height):
    """Spikes along a cliff's face (x the face, y its foot), pointing left at the rider."""
    from ..common import inked, poly, rect
    shapes = [rect((0.3, height), "#3a3d44", traps.O_CRATE, offset=(-0.15, height / 2))]
    for i in range(int(height / 0.45)):
        yy = 0.25 + i * 0.45
        shapes.append(inked(poly([(-0.25, yy - 0.18), (-0.8, yy), (-0.25, yy + 0.18)], "#c9ccd2", traps.O_CRATE + 1), 0.015))
    return obj(name, [traps.trigger_box(0.9, height, (-0.4, height / 2))] + shapes, position=[x, y], tag="die",
               layer=LAYER_DEFAULT)


@piece
def ferry(c, span=12.0, seconds=2.4, wait=1.2, width=4.0, relay_back=26.0):
    """A girder that shuttles across a spike pit for ever once a relay starts it (MoveDopath
    loopMove): wait for it at this side, ride it across braking, get off at the far side."""
    c.t.flat(relay_back)
    x, gy = c.x, c.y
    name = c.name("Ferry")
    c.sign(x - 3, "WAIT")
    c.zoom(x - relay_back)
    c.zoom(x + span + 8, out=False)
    near = x + width / 2 + 0.1
    far = x + span - width / 2 - 0.1
    pit(c, span, 0.0, depth=5.0)
    c.add(traps.path_block(name, near, gy - 0.25, [(far, gy - 0.25, 0)], time=seconds, listVTpro=[(near, gy - 0.25, 0)],
                           timePro=seconds, timeDelay=wait, loopMove=True, width=width),
          traps.relay_pro(name + "_relay", x - relay_back, gy, moveDoP=True, MoveDopath=name))
    c.t.flat(6)


def girder(name, x, y, length, body="static", mass=4.0, color="#d0573a"):
    """A loose steel girder (x, y its middle), resting until something lets it fall."""
    from ..common import inked, poly, rect, rrect, shade
    h = 0.4
    looks = [inked(rrect((length, h), 0.05, color, traps.O_CRATE - 4), 0.03)]
    for i in range(int(length / 0.5)):
        cx = -length / 2 + 0.25 + i * 0.5
        looks.append(poly([(cx - 0.2, -h / 2 + 0.05), (cx, h / 2 - 0.05), (cx + 0.2, -h / 2 + 0.05)], shade(color, 0.8),
                          traps.O_CRATE - 3))
    looks.append(rect((length, 0.05), shade(color, 1.25), traps.O_CRATE - 3, offset=(0, h / 2 - 0.04)))
    return obj(name, [comp("RigidBody", bodyType=body, mass=mass, angularDrag=1.0),
                      comp("BoxCollider", size=[length, h], friction=0.9)] + looks,
               position=[x, y], layer=8, oid=name)


@piece
def blast_bridge(c, lead=8.0, gap=8.0, hang=3.2, length=10.4, crate_back=6.5):
    """A crate hung over the road before a pit holds up a girder above the pit; the rider's touch
    sets it off (TNTsGun) and the girder drops across the pit as a bridge. Ride over once it has
    landed."""
    c.t.flat(lead)
    x, gy = c.x, c.y
    trap = c.name("BridgeCrate")
    beam = trap + "_girder"
    pit(c, gap, 0.0, depth=5.0)
    mid = x + gap / 2
    # The crate hangs over the road at the height of the rider's chest: the bike's body passes
    # under it and only its trigger meets it.
    c.add(traps.tnt_trap(trap, x - crate_back, gy + 1.85, listObjectFall=[beam], direction=(0, 1), Force=1.5, trigger=2.4),
          hook(x - crate_back, gy + 2.35),
          girder(beam, mid, gy + hang, length),
          hook(mid - length / 2 + 0.6, gy + hang + 0.2), hook(mid + length / 2 - 0.6, gy + hang + 0.2))
    c.t.flat(8)


def hook(x, y, color="#2a2c31"):
    """A chain from high above to a hook under a girder."""
    from ..common import line
    return obj("Chain", [line([(0, 0), (0, 8)], 0.07, color, traps.O_CRATE - 6),
                         line([(-0.12, 0.05), (0, -0.1), (0.12, 0.05)], 0.06, color, traps.O_CRATE - 6)],
               position=[x, y])
