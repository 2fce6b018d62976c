"""The shipped levels. Each is a Track profile plus furniture, assembled into one level file:
root "<name> <title>" with, in this order, the follow camera, the level controller (a direct
child of the root), the spawn marker, the background, the ground, props and the finish."""
from . import backdrop, props, themes
from .common import batched, comp, obj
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


def assemble(name, title, theme, track, limits, background, spawn_x, finish_x, extras, seed):
    """The level document. `extras` are further objects (checkpoints, hazards, signs).

    `limits` are the 1-, 2- and 3-star times: the 3-star limit is about 15% above a clean ride at
    full gas (measured headless), the 2-star about 50% and the 1-star about twice that."""
    length = finish_x + 30
    gy = track.surface_y(spawn_x)
    fy = track.surface_y(finish_x)
    decor = [batched(d) for d in (
        props.fence(track, spawn_x - 8, spawn_x + 6),
        props.start_banner(spawn_x + 2.5, gy),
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
        obj("Props", children=[d for d in decor if d] + extras),
        batched(props.finish_gate(finish_x, fy)),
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
