"""The shipped levels. Each is a Track profile plus furniture, assembled into one level file:
root "<name> <title>" with, in this order, the follow camera, the level controller (a direct
child of the root), the spawn marker, the background, the ground, props and the finish."""
import math
import os
import re

from . import backdrop, props, themes
from .common import LAYER_GROUND, ROOT, batched, comp, inked, obj, poly, rect, rrect, shade
from .terrain import Track, gap_faces, ground_objects

# The follow camera, as the camera zoom and shake are tuned for (zoom zones walk 5 to 7).
CAMERA_SIZE = 5
CAMERA_SIZE_WIDE = 7
SPAWN_HEIGHT = props.RESPAWN_HEIGHT  # bike root above the ground at the spawn point

# The follow camera frames the bike CAMERA_OFFSET_Y below the view's centre and never lets it
# drift further than a quarter of the half view: its wheels then stay above the driving
# controls (the bottom 21.5% of the screen, hud.py) at every aspect ratio, with the
# road ahead in view.
CAMERA_OFFSET_Y = 0.3
CAMERA_KEEP_Y = 0.25


def follow_camera():
    return obj("CameraRig", [comp("FollowCamera", orthoSize=CAMERA_SIZE, offset=[0, CAMERA_OFFSET_Y], dampingX=0.2,
                                  dampingY=0.3, lookAheadDistance=5, lookAheadSmoothing=0.6,
                                  lookAheadFullSpeed=12, lookAheadVertical=False, keepInView=[0.6, CAMERA_KEEP_Y],
                                  snapOnNewTarget=True),
                             comp("CameraNoise", amplitudeGain=0, frequencyGain=1, amplitude=[0.2, 0.2],
                                  rotationAmplitude=1.0, frequency=6, seed=1)],
               oid="cam")


def level_controller(limits, background):
    t1, t2, t3 = limits
    return obj("LevelController", [comp("LevelController", vt="spawn", cammeraAuto="cam", setBG=background,
                                        zoomStart=False, timeStart1=t1, timeStart2=t2, timeStart3=t3,
                                        sizeDefault=CAMERA_SIZE, sizeAfter=CAMERA_SIZE_WIDE)])


# Every shipped level is proven by a recorded ride, tests/levels/<name>.script, whose first line
# says the clock at its finish ("finishes in 00:41:27"). The star limits are set from it: three
# stars a little above the proof, two and one generously above.
PROOFS = os.path.join(ROOT, "tests", "levels")


def proof_clock(name):
    """The finishing clock of a level's proof ride in seconds, or None without one."""
    try:
        with open(os.path.join(PROOFS, name + ".script")) as f:
            first = f.readline()
    except OSError:
        return None
    m = re.search(r"finishes in (\d+):(\d+):(\d+)", first)
    return int(m.group(1)) * 60 + int(m.group(2)) + int(m.group(3)) / 100.0 if m else None


def star_limits(clock):
    """1-, 2- and 3-star limits in whole seconds for a proof that finished at `clock`. The stars
    count whole seconds of the clock below the limit, so the 3-star limit leaves the proof at
    least two whole seconds."""
    t3 = math.ceil(max(clock * 1.1, clock + 2))
    return (math.ceil(clock * 2.0), math.ceil(clock * 1.5), t3)


def limits_for(name, fallback):
    clock = proof_clock(name)
    return star_limits(clock) if clock is not None else fallback


def cliff(name, x, y0, y1, theme, facing_left=True):
    """A rock face from y0 up to y1 at x that the bike cannot ride through: the step up from one
    ground section to the next."""
    d = -1 if facing_left else 1
    h = y1 - y0
    rock = [(0, -0.5), (d * 0.3, h * 0.25), (d * 0.12, h * 0.55), (d * 0.35, h * 0.85), (d * 0.1, h + 0.05),
            (-d * 1.6, h + 0.05), (-d * 1.6, -0.5)]
    lit = [(d * 0.3, h * 0.25), (d * 0.12, h * 0.55), (d * 0.35, h * 0.85), (d * 0.1, h + 0.05), (-d * 0.2, h),
           (-d * 0.1, h * 0.6)]
    return obj(name, [comp("EdgeCollider", points=[[0, -0.5], [0, h]], twoSided=True, friction=0.6),
                      inked(poly(rock, theme["stone"], -35), 0.03), poly(lit, shade(theme["stone"], 1.15), -34)],
               position=[x, y0], layer=LAYER_GROUND)


def board(x, y, text, color="#ffd23a", order=props.O_BEHIND):
    """A roadside sign whose board fits its text: one line, or two split at "|"."""
    lines = text.split("|")
    width = max(1.5, 0.27 * max(len(t) for t in lines) + 0.5)
    height = 0.35 + 0.45 * len(lines)
    top = 1.15 + height
    shapes = [rect((0.12, top - 0.2), "#7a5a3a", order, offset=(x - width * 0.3, y + (top - 0.2) / 2)),
              rect((0.12, top - 0.2), "#7a5a3a", order, offset=(x + width * 0.3, y + (top - 0.2) / 2)),
              inked(rrect((width, height), 0.12, color, order + 1, offset=(x, y + top - height / 2)), 0.03)]
    labels = [comp("TextRenderer", text=t, fontSize=0.4, color="#1c1d22", bold=True, sortingOrder=order + 2,
                   offset=[x, y + top - 0.4 - 0.45 * i]) for i, t in enumerate(lines)]
    return obj("Sign", shapes + labels)


def spike_beam(name, x0, x1, y, ground=None):
    """A low roof of spikes: a girder from x0 to x1 whose spikes point down to `y`, on a trigger
    tagged "die"; with `ground` (its height) two posts behind the track hold it up."""
    w = x1 - x0
    o = props.O_PROP + 2
    shapes = [inked(rect((w + 0.4, 0.45), "#5a5f68", o, offset=(w / 2, 0.75)), 0.03),
              rect((w + 0.2, 0.12), "#80868f", o + 1, offset=(w / 2, 0.88))]
    for k in range(int(w / 0.8) + 1):
        gx = 0.1 + k * (w - 0.2) / max(1, int(w / 0.8))
        shapes.append(props.circle(0.05, "#c9ced6", o + 1, offset=(gx, 0.7)))
    n = max(2, int(w / 0.42))
    for i in range(n):
        cx = (i + 0.5) * w / n
        shapes.append(inked(poly([(cx - 0.19, 0.55), (cx, -0.05), (cx + 0.19, 0.55)], "#d5d8de", o), 0.02))
    if ground is not None:
        h = y + 1.0 - ground
        for px in (-0.1, w + 0.1):
            shapes.append(inked(rect((0.3, h), "#4a4e57", props.O_BEHIND - 4, offset=(px, 1.0 - h / 2)), 0.02))
    return obj(name, [comp("BoxCollider", isTrigger=True, size=[w, 0.6], offset=[w / 2, 0.3])] + shapes,
               position=[x0, y], tag="die", layer=props.LAYER_DEFAULT)


def spiked_block(name, x0, x1, y0, y1, theme):
    """A block of rock from x0 to x1 and from y0 up to y1, solid all round (its underside is a
    ceiling: a low path can run under it), with spikes down its left face on a trigger tagged
    "die". A bike that flies into the face dies; one that rides under it passes."""
    w, h = x1 - x0, y1 - y0
    rock = [(0, 0), (w, 0), (w, h), (0, h)]
    looks = [inked(poly(rock, theme["stone"], props.O_PROP + 3), 0.04),
             poly([(0.25, 0.25), (w * 0.45, 0.25), (w * 0.3, h - 0.3), (0.25, h - 0.3)], shade(theme["stone"], 1.1),
                  props.O_PROP + 4),
             rect((w, 0.3), shade(theme["stone"], 0.8), props.O_PROP + 4, offset=(w / 2, 0.15))]
    n = max(2, int(h / 0.45))
    for i in range(n):
        cy = (i + 0.5) * h / n
        looks.append(inked(poly([(0.02, cy - 0.19), (-0.55, cy), (0.02, cy + 0.19)], "#d5d8de", props.O_PROP + 5), 0.02))
    spikes = obj(name + "Spikes", [comp("BoxCollider", isTrigger=True, size=[0.6, h - 0.3], offset=[-0.3, h / 2 + 0.15])],
                 position=[x0, y0], tag="die", layer=props.LAYER_DEFAULT)
    block = obj(name, [comp("EdgeCollider", points=[list(p) for p in rock + [rock[0]]], twoSided=True, friction=0.6)]
                + looks, position=[x0, y0], layer=LAYER_GROUND)
    return [block, spikes]


def abyss(track):
    """A trigger tagged "die" under the whole level, so that nothing that falls is lost: a bike
    that drops past every floor dies and is revived."""
    x0 = track.sections[0][0][0] - 20
    x1 = track.sections[-1][-1][0] + 20
    return obj("Abyss", [comp("BoxCollider", isTrigger=True, size=[x1 - x0, 4.0], offset=[(x1 - x0) / 2, -2.0])],
               position=[x0, track.min_y() - 14.0], tag="die", layer=props.LAYER_DEFAULT)


def assemble(name, title, theme, track, limits, background, spawn_x, finish_x, extras, seed, spawn_y=None,
             banner_x=None):
    """The level document. `extras` are further objects (checkpoints, hazards, signs).

    `limits` are the 1-, 2- and 3-star times used until the level has a proof ride; from then on
    the proof sets them (star_limits). `spawn_y` is the bike's root at the start when it does not
    stand on the ground there (on a platform); the start banner then stands at `banner_x`."""
    limits = limits_for(name, limits)
    length = finish_x + 30
    gy = track.surface_y(spawn_x) if spawn_y is None else spawn_y - SPAWN_HEIGHT
    fy = track.surface_y(finish_x)
    bx = spawn_x + 2.5 if banner_x is None else banner_x
    decor = [batched(d) for d in (
        props.fence(track, bx - 10.5, bx + 3.5),
        props.start_banner(bx, track.surface_y(bx)),
        props.grass_tufts(track, theme, -10, length, seed) if theme.get("flowers") is not None else None,
        props.rocks(track, theme, spawn_x + 10, finish_x - 5, seed + 1),
    )]
    x_first = track.sections[0][0][0]
    x_last = track.sections[-1][-1][0]
    children = [
        follow_camera(),
        level_controller(limits, background),
        props.spawn_marker(spawn_x, gy + SPAWN_HEIGHT),
        obj("Background", children=backdrop.backdrop(theme, seed, gy + SPAWN_HEIGHT + CAMERA_OFFSET_Y)),
        batched(obj("Ground", children=ground_objects(track, theme, seed=seed))),
        obj("GapFaces", children=gap_faces(track)),
        obj("Props", children=[d for d in decor if d] + [batched(e) for e in extras]),
        batched(props.finish_gate(finish_x, fy)),
        abyss(track),
        batched(props.end_wall("WallStart", x_first + 0.6, track.sections[0][0][1], theme, facing_right=True)),
        batched(props.end_wall("WallEnd", x_last - 0.6, track.sections[-1][-1][1], theme, facing_right=False)),
    ]
    return obj("%s %s" % (name, title), children=children)


def flip_kicker(t):
    """The flip jump of every level, near its end: a 1.9 m kicker over a 2 m drop onto a long 30
    degree landing, about 1.8 s in the air at full speed: time for a backflip. Returns the
    furniture that marks it."""
    t.mark("flip").kicker(6, 1.9).line_to(1.0, -2.0).line_to(10.0, -5.8).slope(6, -0.8)
    fx, fy = t.marks["flip"]
    return [props.ramp_stripes(t, fx + 0.3, fx + 6), props.sign(fx - 14, t.surface_y(fx - 14), "FLIP!"),
            obj("FlipKicker", position=[fx, fy])]  # where the kicker starts (the tests ride it)


def a00():
    """The fallback: a short, flat-ish practice ride, finished with gas alone."""
    t = Track(-20, 0).flat(38).slope(18, 2.0).flat(10).slope(20, -2.0).flat(10)
    t.bumps(16, 3, 0.35).flat(12).hill(22, 1.6).flat(50)
    extras = [props.sign(30, t.surface_y(30), "GAS \u25b6")]
    return "A00", assemble("A00", "Practice Park", themes.PRACTICE, t, (30, 20, 15), 0, 3, t.end[0] - 40, extras, seed=100)


from .worlds import WORLDS  # noqa: E402  (the worlds build on the kit above)

# Every shipped level, the fallback first; each world lists its levels in play order.
LEVELS = [a00] + [make for world in WORLDS for make in world.LEVELS]
# Play order (the level order text joins these with "_"; level 1 plays the first).
ORDER = [make()[0] for world in WORLDS for make in world.LEVELS]
