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
from ..common import LAYER_DEFAULT, batched, comp, obj
from ..levels import CAMERA_OFFSET_Y, SPAWN_HEIGHT, assemble
from ..terrain import Track
from . import looks

# The Cannonball template's gravity scale: a ball falls at a quarter of g.
BALL_G = 9.81 * 0.25
BALL_MASS = 3.0

# Things thrown through the air (shots, boulders, a blown-up saw) fly on the Flying layer: they
# meet the rider but pass through the ground, so one that misses falls out of sight instead of
# rolling about the road.
LAYER_FLYING = 11
SHOT = "Traps/Shot"


def flying(o):
    """The object (and its parts) on the Flying layer."""
    o["layer"] = LAYER_FLYING
    for ch in o.get("children", []):
        flying(ch)
    return o


def shot_prefab():
    """The iron ball the works' guns fire: the Cannonball, on the Flying layer."""
    ball = traps.cannonball()
    ball["name"] = "Shot"
    return flying(ball)


def assets():
    """resource path -> document, for the files this kit needs besides the levels."""
    return {SHOT: shot_prefab(), CRUMBLE: crumble_controller()}


class Course:
    """A track and its furniture. `x`/`y` are where the track ends now."""

    def __init__(self, seed, start_y=0.0, run_in=36.0, snow=False):
        self.t = Track(-20, start_y).flat(20 + run_in)
        self.seed = seed
        self.extras = []
        self.decor = []
        self.counts = {}
        self.checkpoints = 0
        self.spans = []  # where set pieces stand: no furniture there
        self.later = []  # furniture placed once the track is built
        self.snow = snow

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
        self.later.append(lambda: self.add(batched(looks.sign(x, self.ground_y(x), text, color, snow=self.snow))))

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

    def zoom_spans(self, join=24.0):
        """The camera widens over the set pieces, so what waits ahead is in view before it acts,
        and narrows again on the stretches between them."""
        for a, b in _merged(self.spans, join):
            self.zoom(a - 6)
            self.zoom(b + 2, out=False)

    def level(self, name, title, theme, limits, background, finish_run=40.0, tail=60.0):
        """The level document, in the world's look; the finish stands `finish_run` along a last
        flat."""
        self.t.flat(finish_run)
        fx = self.x
        self.t.flat(tail)
        self.zoom_spans()
        for place in self.later:
            place()
        decorate = looks.frost_decor if self.snow else looks.foundry_decor
        furniture = decorate(self.t, 12, fx - 6, self.seed + 5, self.spans + [(fx - 8, fx + 8)])
        furniture += looks.dress(self.t, self.spans, self.snow, self.seed + 9)
        furniture = [batched(f) for f in furniture]
        doc = assemble(name, title, theme, self.t, limits, background, 3, fx, furniture + self.decor + self.extras,
                       seed=self.seed)
        # Every gap here is a pit() with its own faces, the far one bevelled so that a wheel that
        # lands short rolls up it: the kit's plain faces would stand in front of the bevel.
        doc["children"] = [ch for ch in doc["children"] if ch["name"] != "GapFaces"]
        camera_y = self.t.surface_y(3) + SPAWN_HEIGHT + CAMERA_OFFSET_Y
        return name, looks.restyle(doc, theme, self.seed, camera_y)


def _merged(spans, join):
    out = []
    for a, b in sorted(spans):
        if out and a - out[-1][1] < join:
            out[-1] = (out[-1][0], max(out[-1][1], b))
        else:
            out.append((a, b))
    return out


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
                               angle=3, ball=SHOT)
    c.add(bunker(gx, c.y, plinth), gun_obj,
          traps.relay_pro(gun + "_relay", x0 - relay_back, c.y - depth, height=depth + 6, gun1=True, Gun=gun,
                          timeDelay=delay))
    if sign:
        c.sign(x0 - 8, sign, "#ff8a3a")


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
                           # The far lip is bevelled: a back wheel that lands short rolls up it
                           # instead of hooking on a corner.
                           comp("EdgeCollider", points=[[x + width, c.y], [x + width - 0.45, c.y - 0.5],
                                                        [x + width - 0.45, floor - 2]], friction=0.6),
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
    crate = traps.saw_crate(name, lip + gap / 2, floor + 0.5, F=(0, speed))
    for part in crate["children"]:
        if part["name"] == name + "_saw":
            flying(part)
    c.add(crate,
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
          traps.battery(name, gx, gy, barrels=barrels, facing=-1, direction=direction, ball=SHOT),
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
def chase(c, length=70.0, speed=9.5, radius=1.5, drop=3.0, gaps=(3.0, 3.5), relay_at=7.0):
    """The road drops off a ledge; at the ledge's foot a big saw wakes as the rider lands
    (MoveSaw, started by a CollisionDetection) and runs after it along the straight below, faster
    than a careful rider, slower than a bold one; the straight has spike pits to hop. It stops at
    the end of the straight, where the road climbs away."""
    c.t.flat(4)
    c.sign(c.x - 6, "RUN!", "#ff5a3a")
    x0 = c.x
    c.t.line_to(0.4, -drop)
    gy = c.y
    name = c.name("Chaser")
    start = x0 + 0.4 + radius + 0.15
    end = x0 + length + 6
    c.add(traps.slide_saw(name, start, gy + radius - 0.3, (end, gy + radius - 0.3),
                          movementTime=round((end - start) / speed, 3), radius=radius),
          traps.relay_detect(name + "_relay", x0 + relay_at, gy, moveSaw=name, Touch_1=True))
    run = (length - sum(gaps)) / (len(gaps) + 1)
    for g in gaps:
        c.t.flat(run)
        pit(c, g, 0.0, depth=4.0)
    c.t.flat(run + 6).slope(12, drop).flat(6)


@piece
def rolling(c, lead=8.0, gap=5.5, hill=3.0, run=4.0, relay_back=10.0, carspeed=2500.0, radius=0.9, mass=12.0,
            delay=0.1):
    """A saw waits at the top of a hill beyond a pit; a relay lets it go (SawMove) and it rolls
    down toward the rider, off the edge and into the pit, where a stopper ends its drive. Jump
    once it has gone down."""
    x0, lip, far, floor = kicker_pit(c, lead, gap)
    c.t.flat(run).slope(10, hill).flat(4)
    top = c.x - 2.5
    name = c.name("Roller")
    c.add(heavy(traps.rolling_saw(name, top, c.y + radius, carspeed=carspeed, radius=radius), mass),
          traps.relay_detect(name + "_relay", x0 - relay_back, c.ground_y(x0), SawMove=name, Touch_1=True,
                             time=delay),
          obj(name + "_stop", [traps.trigger_box(gap, 3.0, (gap / 2, 0))], position=[lip, floor + 1.0], tag="sawC",
              layer=LAYER_DEFAULT))
    c.t.flat(3).slope(10, -hill).flat(4)


def heavy(objects, mass):
    """The same saw, weighing `mass`: a wheel that meets it cannot shove it aside."""
    for o in objects:
        for k in o.get("components", []):
            if k["type"] == "RigidBody":
                k["mass"] = mass
    return objects


@piece
def lift(c, rise=5.0, width=7.5, seconds=2.4, delay=0.8, run=8.0):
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
def elevator(c, rise=4.5, width=7.5, seconds=2.0, wait=2.2, relay_back=20.0):
    """A girder in a shaft at the foot of a spiked cliff that goes up to the road above and down
    again for ever once a relay starts it (MoveDopath loopMove): board it when it is down, stop
    on it, ride off at the top."""
    c.t.flat(relay_back)
    x, gy = c.x, c.y
    name = c.name("Elevator")
    c.sign(x - 3, "WAIT")
    px = x + 0.1 + width / 2
    pit(c, width + 0.2, -rise, depth=5.0)
    low, high = (px, gy - 0.25, 0), (px, gy + rise - 0.25, 0)
    c.add(traps.path_block(name, px, gy - 0.25, [high], time=seconds, listVTpro=[low], timePro=seconds, timeDelay=wait,
                           loopMove=True, width=width),
          traps.relay_pro(name + "_relay", x - relay_back, gy, moveDoP=True, MoveDopath=name),
          spiked_face(c.name("Face"), x + width + 0.2, gy - 0.6, rise + 0.4))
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


# ---------------------------------------------------------------- rotators

def hub_looks(radius=0.45):
    from ..common import circle, inked
    return [inked(circle(radius, traps.IRON, traps.O_SAW + 2), 0.03), circle(radius * 0.35, traps.IRON_LIGHT, traps.O_SAW + 3)]


def saw_arm(name, length, angle, radius, body_tag="die"):
    """An arm from a hub with a saw blade at its tip, at `angle` degrees: the blade's collider
    is the child's, the arm's drawing is on the hub."""
    from ..common import inked, rrect
    a = math.radians(angle)
    tip = (length * math.cos(a), length * math.sin(a))
    arm = inked(rrect((length, 0.28), 0.12, traps.STEEL_DARK, traps.O_SAW - 1, pivot=(0.0, 0.5), angle=angle), 0.02)
    blade = obj(name, [comp("CircleCollider", radius=radius * 0.92, friction=0.2)] + traps.saw_shapes(radius),
                position=list(tip), tag=body_tag, layer=LAYER_DEFAULT)
    return arm, blade


def mill_post(x, y, height, color="#2e3a4e"):
    """A lattice mast from the road up to a hub."""
    from ..common import inked, line, rect
    o = traps.O_SAW - 10
    shapes = [inked(rect((0.5, height), color, o, offset=(0, height / 2)), 0.02)]
    for i in range(int(height / 0.6)):
        shapes.append(line([(-0.25, i * 0.6), (0.25, i * 0.6 + 0.6)], 0.05, "#4a5a72", o + 1))
    return obj("Mast", shapes, position=[x, y])


@piece
def windmill(c, lead=6.0, hub=5.2, arm=3.2, arms=2, radius=0.7, anpha=30.0, n=2, start=45.0, run=8.0):
    """Saws on the arms of a wheel that turns for ever over the road (Rotation): pass under it
    between two blades."""
    c.t.flat(lead)
    x, gy = c.x, c.y
    name = c.name("Mill")
    looks, blades = [], []
    for k in range(arms):
        a, b = saw_arm("%s_saw%d" % (name, k), arm, start + 360.0 * k / arms, radius)
        looks.append(a)
        blades.append(b)
    c.add(mill_post(x, gy, hub),
          obj(name, [comp("RigidBody", bodyType="kinematic"), comp("Rotation", anpha=anpha, n=n)] + looks + hub_looks(),
              blades, position=[x, gy + hub], layer=LAYER_DEFAULT, oid=name))
    c.t.flat(run)


@piece
def spin_bar(c, lead=6.0, hub=3.3, length=4.6, n=1.5, relay_back=10.0, run=8.0):
    """A striped bar on a hub over the road that a relay sets turning (RotationPro) as the rider
    comes: duck under it while it lies flat."""
    c.t.flat(lead + relay_back)
    x, gy = c.x, c.y
    name = c.name("Bar")
    c.add(mill_post(x, gy, hub), traps.spin_bar(name, x, gy + hub, length, n=n),
          traps.relay_pro(name + "_relay", x - relay_back, gy, RotationP=True, RotationPro=name))
    c.t.flat(run)


@piece
def swing_saw(c, lead=6.0, hub=4.6, arm=3.0, radius=0.8, seconds=2.2, turn=-1, relay_back=9.0, run=8.0):
    """A saw on an arm that a relay sets spinning in full turns (RotationN, started by a
    CollisionDetection): it sweeps the road once a turn."""
    c.t.flat(lead + relay_back)
    x, gy = c.x, c.y
    name = c.name("Swing")
    a, blade = saw_arm(name + "_saw", arm, 90.0, radius)
    c.add(mill_post(x, gy, hub),
          obj(name, [comp("RigidBody", bodyType="kinematic"),
                     comp("RotationN", time=seconds, n=turn, angle=359, runStart=False), a] + hub_looks(),
              [blade], position=[x, gy + hub], layer=LAYER_DEFAULT, oid=name),
          traps.relay_detect(name + "_relay", x - relay_back, gy, RotationN=name, Touch_1=True))
    c.t.flat(run)


def flap_plank(name, x, y, length, anphal1, anphal2, seconds, runStart, reach=1.0):
    """A plank pinned at its left end (x, y the pin) that RotationDW swings between two angles;
    solid ground while it swings. Its trigger reaches `reach` above it, for the first touch."""
    looks = traps.shifted(traps.plank_shapes(length, 0.32, traps.O_CRATE, traps.WOOD_DARK), length / 2, 0)
    looks += traps.shifted(traps.hazard_stripes(0.5, 0.12, traps.O_CRATE + 2), length - 0.35, 0.1)
    from ..common import circle, inked
    looks += [inked(circle(0.2, traps.IRON, traps.O_CRATE + 3), 0.02)]
    return obj(name, [comp("RigidBody", bodyType="kinematic", mass=3, gravityScale=0, angularDrag=2),
                      comp("HingeJoint"),
                      comp("BoxCollider", size=[length, 0.32], offset=[length / 2, 0], friction=0.9),
                      traps.trigger_box(length, 0.4 + reach, (length / 2, reach / 2)),
                      comp("RotationDW", anphal1=anphal1, anphal2=anphal2, time=seconds, runStart=runStart)] + looks,
               position=[x, y], layer=8, oid=name)


@piece
def flap_ramp(c, lead=11.5, length=3.4, up=28.0, seconds=1.1, gap=6.0, runStart=True, drop=0.0):
    """A plank hinged at the edge of a pit that tilts up into a ramp and down again (RotationDW):
    ride onto it as it rises and it throws the rider over; flat, it only lets the rider drop in.
    With runStart off it lies still, flush with the road, until the rider's touch starts it."""
    c.t.flat(lead)
    x, gy = c.x, c.y
    name = c.name("Flap")
    c.add(flap_plank(name, x + 0.05, gy - 0.16, length, up, 0.0, seconds, runStart))
    pit(c, length + gap, drop, depth=5.0)
    c.t.slope(8, -0.6).flat(6)


# ---------------------------------------------------------------- small pieces

def kicker_pit(c, lead, gap, kick=6.0, height=1.3, depth=6.0):
    """A kicker over a pit; returns (kicker start, lip, far edge, pit floor)."""
    c.t.flat(lead)
    x0 = c.x
    c.t.kicker(kick, height)
    lip = c.x
    pit(c, gap, 0.5, depth=depth)
    far = c.x
    c.t.slope(10, -height * 0.8).flat(4)
    c.add(props.ramp_stripes(c.t, x0 + 0.3, x0 + kick))
    return x0, lip, far, c.ground_y(far) - depth


@piece
def rock_throw(c, lead=8.0, gap=5.5, rocks=2, force=24.0, relay_back=12.0, delay=0.2, ledge_h=5.5):
    """Boulders on a ledge beyond a pit that a relay throws back over it (RockFly): they fall into
    the pit. Jump when they have gone by."""
    x0, lip, far, floor = kicker_pit(c, lead, gap)
    gy = c.ground_y(far)
    base = far + 2.0
    names = []
    c.add(traps.ledge(c.name("RockLedge"), base - 0.6, base + 2.2 * rocks, gy + ledge_h),
          rock_tower(base + 1.0 * rocks, gy, ledge_h, 2.2 * rocks + 0.4))
    for i in range(rocks):
        name = c.name("Rock")
        names.append(name)
        r = 0.7 if i % 2 == 0 else 0.55
        c.add(flying(traps.flying_rock(name, base + 0.7 + i * 1.9, gy + ledge_h + r, force=force + 4 * i,
                                       derection=(-1.0, 0.35), radius=r)))
    c.add(traps.relay_pro(c.name("RockRelay"), x0 - relay_back, c.ground_y(x0), RFly=True, RockFly=names,
                          timeDelay=delay))


def rock_tower(x, y, height, width, color="#5b6b88"):
    """A rock pillar under a ledge, behind the road."""
    from ..common import inked, poly
    w = width / 2
    return obj("RockPillar", [inked(poly([(-w, 0), (-w * 0.8, height * 0.6), (-w * 0.95, height), (w * 0.9, height),
                                          (w * 0.7, height * 0.5), (w, 0)], color, traps.O_CRATE - 10), 0.03)],
               position=[x, y])


@piece
def ball_drop(c, lead=8.0, gap=5.5, hang=10.0, relay_back=6.0, delay=0.1, radius=0.6):
    """A spiked ball hangs over a pit on a rope; a relay cuts it loose (ReduceBodyType) and it
    drops through the jump into the pit. Jump once it has fallen."""
    x0, lip, far, floor = kicker_pit(c, lead, gap)
    name = c.name("SpikeBall")
    mid = lip + gap / 2
    rope, ball = traps.hanging_ball(name, mid, c.ground_y(lip) + hang - 2.0, radius=radius, rope=8.0)
    c.add(rope, flying(ball),
          traps.relay_pro(name + "_relay", x0 - relay_back, c.ground_y(x0), HCircle=True, ReduceBodyType=name,
                          timeDelay=delay))


@piece
def icicles(c, count=4, spacing=1.1, lead=6.0, roof=5.0, zone_back=0.0):
    """Icicles under a rock roof over the road that drop as the rider rides in (RigidbodyNomal):
    they fall behind a rider who keeps going."""
    c.t.flat(lead)
    x, gy = c.x, c.y
    ids = []
    for i in range(count):
        iid = c.name("Icicle")
        ids.append(iid)
        c.add(traps.icicle(iid, x + 0.6 + i * spacing, gy + roof, length=1.3 + 0.25 * (i % 2)))
    width = count * spacing + 1.2
    c.add(roof_rock(x + width / 2, gy + roof, width + 1.0),
          traps.drop_zone(c.name("IceZone"), x - zone_back, gy, 1.0, ids))
    c.t.flat(width + 4)


def roof_rock(x, y, width, color="#5b6b88"):
    """A rock overhang whose underside is at y, above the road."""
    from ..common import inked, poly
    w = width / 2
    return obj("Overhang", [inked(poly([(-w - 1.2, 3.0), (-w, 0.35), (-w * 0.5, 0.0), (w * 0.4, 0.1), (w, 0.45),
                                        (w + 1.0, 3.0)], color, traps.O_CRATE - 8), 0.03),
                            poly([(-w, 0.45), (-w * 0.5, 0.1), (w * 0.4, 0.2), (w * 0.8, 0.5)], "#dfe8f6", traps.O_CRATE - 7)],
               position=[x, y])


CRUMBLE = "Anim/Crumble"


def crumble_controller():
    """The animator of a wall that falls apart: as it first runs (when its object is shown), it
    starts the object's removal (WaitDestroy's wait), which ends `time` seconds later."""
    return {"parameters": {}, "entry": "Crumble", "states": [{"name": "Crumble", "enter": ["wait"]}], "transitions": []}


@piece
def sprung_wall(c, lead=8.0, zone_back=9.0, hold=1.8, height=3.2):
    """Riding over a hidden switch (OnTrap) springs a spiked wall out of the road ahead; it
    crumbles away on its own a moment later (WaitDestroy, started by its animation). Stop for
    it."""
    c.t.flat(lead + zone_back)
    x, gy = c.x, c.y
    name = c.name("SprungWall")
    wall = spike_gate(name, x, gy, height)
    wall["active"] = False
    wall["components"] += [comp("WaitDestroy", time=hold), comp("Animator", controller=CRUMBLE)]
    c.add(wall, traps.reveal_zone(name + "_switch", x - zone_back, gy, 1.0, name, height=4.0),
          switch_plate(x - zone_back + 0.5, gy))
    c.t.flat(8)


def switch_plate(x, y):
    from ..common import inked, rect
    return obj("Switch", [inked(rect((1.0, 0.08), "#c23a3a", traps.O_CRATE, offset=(0, 0.02)), 0.015)], position=[x, y])


@piece
def slide_bridge(c, lead=8.0, gap=7.0, seconds=2.0, relay_back=6.0, depth=5.0, delay=0.8):
    """A steel bar rises out of a pit to bridge it when the rider comes near (ScrollBar, started
    by a CollisionDetection); a lamp shows green once it is on its way. Wait for it."""
    c.t.flat(lead + relay_back)
    x, gy = c.x, c.y
    name = c.name("Bridge")
    lamp = name + "_go"
    pit(c, gap, 0.0, depth=depth)
    rise = depth + 0.8  # it starts under the spikes: a rider who drops in early meets them first
    mid = x + gap / 2
    c.add(traps.scroll_bar(name, mid, gy - 0.2 - rise, (mid, gy - 0.2), time=seconds, timeDelayUse=seconds * 0.8,
                           child=lamp, width=gap - 0.2),
          obj(lamp, [circle_light("#5cff8a")], position=[x + gap + 0.6, gy + 2.2], active=False, oid=lamp),
          # The far face is spiked below the road, so a rider who jumps short does not cling to it.
          spiked_face(c.name("Face"), x + gap - 0.45, gy - depth, depth - 1.2),
          lamp_post(x + gap + 0.6, gy),
          traps.relay_detect(name + "_relay", x - relay_back, gy, sc=name, Touch_1=True, time=delay))
    c.t.flat(8)


def circle_light(color):
    from ..common import circle
    return circle(0.18, color, traps.O_CRATE + 6)


def lamp_post(x, y):
    from ..common import circle, inked, rect
    return obj("SignalPost", [rect((0.12, 2.2), "#2a2c31", traps.O_CRATE - 2, offset=(0, 1.1)),
                              inked(circle(0.24, "#1c1d22", traps.O_CRATE + 5, offset=(0, 2.2)), 0.02),
                              circle(0.16, "#4a2020", traps.O_CRATE + 5, offset=(0, 2.2))], position=[x, y])


@piece
def boxes(c, lead=6.0, columns=2, rows=3, choose=1, size=0.8):
    """A stack of boxes on the road that bursts when the rider rides into it (ListBox)."""
    c.t.flat(lead)
    c.add(traps.box_stack(c.name("Boxes"), c.x, c.y, columns=columns, rows=rows, size=size, chooseCollsion=choose,
                          ForceMin=1.2, ForceMax=2.4, xMIn=1, xMax=3, yMin=1, yMax=3))
    c.t.flat(columns * size + 6)


@piece
def runaway_cart(c, lead=8.0, gap=5.5, v=-4.0, width=3.0, park=5.0, relay_back=10.0, delay=0.1):
    """A cart with a spiked plough parked beyond a pit; a relay starts it driving back toward the
    rider (ParentMove, through a ChangeRigidbody) and it drives off the edge into the pit, where
    a post ends its drive. Jump once it has gone down."""
    x0, lip, far, floor = kicker_pit(c, lead, gap)
    name = c.name("Cart")
    cx = far + park
    gy = c.ground_y(cx)
    cart = traps.cart(name, cx, gy + 0.35 / 2 + 0.35 + 0.3 + 0.02, v=v, width=width, stop_x=far - gap / 2,
                      ground_y=floor)
    cart[0]["children"] = [plough(name + "_plough", -width / 2 - 0.1, 0.25)]
    c.add(cart, traps.relay_pro(name + "_relay", x0 - relay_back, c.ground_y(x0), changeRB=True,
                                ChangeRigidbody=name + "_holder", timeDelay=delay))


def plough(name, x, y):
    """Spikes on the front of a cart (a child of it, so they drive with it); they kill."""
    from ..common import inked, poly
    shapes = [inked(poly([(0.1, -0.45), (0.1, 0.45), (-0.2, 0.3), (-0.2, -0.3)], traps.IRON, traps.O_CRATE), 0.02)]
    for k in range(3):
        yy = -0.3 + k * 0.3
        shapes.append(inked(poly([(-0.2, yy - 0.12), (-0.75, yy), (-0.2, yy + 0.12)], "#d6dbe2", traps.O_CRATE + 1), 0.015))
    return obj(name, [comp("BoxCollider", size=[0.9, 0.9], offset=[-0.3, 0])] + shapes, position=[x, y], tag="die",
               layer=LAYER_DEFAULT)


def pit_spikes(width):
    from ..common import inked, poly
    shapes = []
    n = max(2, int(width / 0.45))
    for i in range(n):
        cx = (i + 0.5) * width / n
        shapes.append(inked(poly([(cx - 0.2, 0.0), (cx, 0.6), (cx + 0.2, 0.0)], "#c9ccd2", traps.O_CRATE - 5), 0.02))
    return shapes


# ---------------------------------------------------------------- the first worlds' machines

@piece
def axe(c, lead=6.0, height=6.6, length=4.2, speed=60.0, run=8.0):
    """An axe blade on a rod swinging over the road from the start (PendulumPro): go under it as
    it swings away."""
    from .. import platforms
    c.t.flat(lead)
    c.add(mill_post(c.x, c.y, height), platforms.swing_blade(c.name("Axe"), c.x, c.y + height, moveSpeed=speed,
                                                             length=length))
    c.t.flat(run)


@piece
def presses(c, lead=8.0, count=3, spacing=3.4, top=5.0, bottom=1.0):
    """A row of presses that start pounding as the rider comes (Compression): do not dawdle under
    them."""
    from .. import platforms
    c.t.flat(lead)
    c.add(platforms.press_row(c.name("Presses"), c.x, c.y, count=count, spacing=spacing, top=top, bottom=bottom))
    c.t.flat((count - 1) * spacing + 8)
