"""Test levels (not shipped): each puts one zone or killer of the bike in its way on a flat run,
loadable with `motoflip --headless --level-file tests/game/levels/<file>.json`. Every one has
the spawn marker, the follow camera, ground on layer 8 and a finish far behind the subject."""
from . import bike, levels, props, themes
from .common import LAYER_DEFAULT, LAYER_GROUND, circle, comp, inked, obj, poly, rect
from .terrain import Track, ground_objects

ZONE_X = 30.0      # where the subject starts (the bike spawns at x 3)
# Height of the rider's head above the ground, for a bar that only the head meets.
HEAD_Y = bike.SETUP["wheel_radius"] - bike.SETUP["back_axle"][1] + bike.SETUP["head_centre"][1]
ZONE_WIDTH = 8.0


def zone(name, tag, components, x=ZONE_X, width=ZONE_WIDTH, height=6.0, y=0.0, color="#38b6f040"):
    """A trigger box standing on the ground from x to x + width, tinted so a screenshot shows it."""
    return obj(name, [comp("BoxCollider", isTrigger=True, size=[width, height], offset=[width / 2, height / 2])] +
               components + [rect((width, height), color, 30, offset=(width / 2, height / 2))],
               position=[x, y], tag=tag, layer=LAYER_DEFAULT)


def test_level(code, title, subjects, track=None, finish_x=None):
    t = track or Track(-20, 0).flat(180)
    fx = finish_x if finish_x is not None else t.end[0] - 20
    children = [
        levels.follow_camera(),
        levels.level_controller((60, 40, 20), 1),
        props.spawn_marker(3, t.surface_y(3) + levels.SPAWN_HEIGHT),
        obj("Ground", children=ground_objects(t, themes.GREEN, seed=7)),
        obj("Subjects", children=subjects),
        props.finish_gate(fx, t.surface_y(fx)),
        props.end_wall("WallStart", t.sections[0][0][0] + 0.6, t.sections[0][0][1], themes.GREEN, True),
        props.end_wall("WallEnd", t.sections[-1][-1][0] - 0.6, t.sections[-1][-1][1], themes.GREEN, False),
    ]
    return obj("%s %s" % (code, title), children=children)


def ratio(value):
    return comp("ChangeReturnRatio", returnRatio=value)


def kicker_track(height, length, run_up=40.0):
    """The standard flip kicker: a curved transition to about 40 degrees, a 2 m drop, a 30 degree
    landing, then flat ground."""
    t = Track(-20, 0).flat(20 + run_up).mark("kick").kicker(length, height).mark("lip")
    return t.line_to(1.0, -2.0).line_to(10.0, -5.8).slope(6, -0.8).flat(100)


def all_levels():
    """file name -> level document."""
    # A solid "die" beam the wheels pass under and the body meets (the tyres reach further
    # forward than the body, so a wall standing on the ground would only stop the front wheel).
    def die_beam(x):
        return obj("DieWall", [comp("BoxCollider", size=[0.6, 3.0], offset=[0, 1.5]),
                               inked(poly([(-0.3, 0), (0.3, 0), (0.3, 3), (-0.3, 3)], "#e23b2e", 20))],
                   position=[x, 1.0], tag="die", layer=LAYER_DEFAULT)

    die_wall = obj("DieWall", [comp("BoxCollider", size=[0.6, 3.0], offset=[0, 1.5]),
                               inked(poly([(-0.3, 0), (0.3, 0), (0.3, 3), (-0.3, 3)], "#e23b2e", 20))],
                   position=[ZONE_X, 1.0], tag="die", layer=LAYER_DEFAULT)
    head_bar = obj("HeadBar", [comp("BoxCollider", size=[6.0, 0.4], offset=[3.0, 0.0]),
                               rect((6.0, 0.4), "#6a4a2a", 20, offset=(3.0, 0.0))],
                   position=[ZONE_X, round(HEAD_Y - 0.3, 3)], layer=LAYER_GROUND)
    big_kick = kicker_track(1.9, 6.0)
    kx = big_kick.marks["kick"][0]
    docs = {
        "Kicker": test_level("T01", "kicker for a backflip", [props.ramp_stripes(big_kick, kx + 0.3, kx + 6)],
                             track=big_kick),
        "DieWall": test_level("T02", "solid die wall", [die_wall]),
        "DieZone": test_level("T03", "die trigger on the track", [props.spikes_pit(ZONE_X, ZONE_X + 3, 0.4, 0.6)]),
        "HeadBar": test_level("T04", "ground bar at head height", [head_bar]),
        "DragZone": test_level("T05", "drag zone", [zone("Drag", "drag", [comp("ChangeDrag", Returndrag=3.0)])]),
        "SlowZone": test_level("T06", "r_speed zone", [zone("Slow", "r_speed", [comp("SetSpeed", drag=4.0)])]),
        "SpeedBoost": test_level("T07", "speedP boost zone", [zone("Boost", "speedP", [], width=30)]),
        "GravityZone": test_level("T08", "ChangeG zone", [zone("LowG", "Untagged", [comp("ChangeG", g=0.5, g1=0.3)],
                                                               width=20, height=12)]),
        "CarryZone": test_level("T09", "SetGandChild zone", [zone("Carry", "Untagged",
                                                                   [comp("SetGandChild", g=1, g1=0.5,
                                                                         notSetChild=True)], width=12)]),
        "BounceZone": test_level("T10", "Bounce zone", [zone("Bounce", "Untagged", [comp("Bounce", Force=600)])]),
        "BounceTag": test_level("T11", "bounce tag zone", [zone("BounceTag", "bounce", [])]),
        "RatioZones": test_level("T12", "self-levelling ratio zones", [
            zone("Return", "return_ratio", [ratio(3)], x=25, width=6),
            zone("Unreturn", "Unreturn_ratio", [ratio(20)], x=45, width=6),
            zone("Zero", "0Ratio", [ratio(0)], x=65, width=6),
            zone("FU", "FU_", [ratio(5)], x=85, width=6)]),
        "CameraZones": test_level("T13", "camera zoom zones", [
            zone("ZoomOut", "TA", [], x=25, width=4), zone("ZoomIn", "TB", [], x=60, width=4),
            zone("ZoomOutOnce", "TAs", [], x=90, width=4), zone("ZoomInOnce", "TBs", [], x=120, width=4)]),
        "TrickZone": test_level("T14", "upAnim trick zone before a kicker",
                                [zone("Trick", "upAnim", [], x=kx - 12, width=4),
                                 props.ramp_stripes(big_kick, kx + 0.3, kx + 6)], track=big_kick),
        "CheckpointRun": test_level("T15", "checkpoint then finish", [props.checkpoint("CheckPoint1", 40, 0)],
                                    finish_x=80),
        "CheckpointDeath": test_level("T16", "checkpoint then a die wall",
                                      [props.checkpoint("CheckPoint1", 40, 0), die_beam(60)], finish_x=80),
    }
    return docs


__all__ = ["all_levels", "circle"]
