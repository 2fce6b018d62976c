"""The 18 bike templates: one physical set-up, one drawn bike and rider per palette, and the
debris each bike breaks into."""
import copy
import os
import re

from . import bikelook, fx, rider
from .common import LAYER_DEBRIS, LAYER_GROUND, ROOT, batched, comp, obj
from .palettes import PALETTES

# The physical set-up shared by every skin. The bike's tuning lives in the bike tests' fixture
# (tests/game/bike/BikePrefab.h, struct BikeSetup); its defaults are read from there so the
# templates always carry the tuned values. The content tests check that they match.
SETUP_HEADER = os.path.join(ROOT, "tests", "game", "bike", "BikePrefab.h")
SETUP_KEYS = {
    "bodyMass": "body_mass", "bodyInertia": "body_inertia", "bodyCenterOfMass": "body_com", "bodySize": "body_size",
    "bodyGravity": "body_gravity", "bodyDrag": "body_drag", "bodyAngularDrag": "body_angular_drag",
    "bodyFriction": "body_friction", "wheelRadius": "wheel_radius", "wheelMass": "wheel_mass",
    "wheelGravity": "wheel_gravity", "frontDrag": "front_drag", "backDrag": "back_drag",
    "wheelAngularDrag": "wheel_angular_drag", "wheelFriction": "wheel_friction", "frontAnchor": "front_axle",
    "backAnchor": "back_axle", "shellSize": "shell_size", "shellOffset": "shell_offset",
    "headCentre": "head_centre", "headRadius": "head_radius", "bikeLayer": "bike_layer",
}


def read_setup(path=SETUP_HEADER):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    body = text[text.index("struct BikeSetup"):]
    body = body[:body.index("\n};")]
    setup = {}
    for m in re.finditer(r"(?:float|int)\s+(\w+)\s*=\s*(-?[\d.]+)f?\s*;", body):
        if m.group(1) in SETUP_KEYS:
            v = float(m.group(2))
            setup[SETUP_KEYS[m.group(1)]] = int(v) if v.is_integer() else v
    for m in re.finditer(r"engine::Vec2\s+(\w+)\s*\{\s*(-?[\d.]+)f?\s*,\s*(-?[\d.]+)f?\s*\}", body):
        if m.group(1) in SETUP_KEYS:
            xy = tuple(float(g) for g in m.group(2, 3))
            setup[SETUP_KEYS[m.group(1)]] = tuple(int(c) if c.is_integer() else c for c in xy)
    missing = set(SETUP_KEYS.values()) - set(setup)
    if missing:
        raise SystemExit("%s: BikeSetup lacks %s" % (path, ", ".join(sorted(missing))))
    return setup


SETUP = read_setup()

# Where the rider skeleton's object sits on the body, and its scale.
RIDER_OFFSET = (0.02, -0.09)
RIDER_SCALE = 1.08

SEED = "Fx/Seed"
BOOM = "Fx/Boom"
SMOKE_IDLE = "Fx/SmokePuff"
SMOKE_RIDE = "Fx/SmokePuffDark"
ENGINE_CLIP = "Sounds/bikeEngine"
RIDER_STATES = "Anim/RiderStates"

# Debris: which drawn pieces fly off as which template, with its collider and tumble.
DEBRIS = [
    # field, file suffix, body pieces, wheel (None/"front"/"back"), rider, collider, spin (deg/s)
    ("bikeAfDie", "Frame", ["swingarm", "chain", "shock", "frame", "engine", "exhaust", "sidePanel", "tank",
                            "shroud", "peg"], None, False, ("box", (1.3, 0.45), (0.0, -0.05)), 160),
    ("bodyAfDie", "Rider", [], None, True, ("box", (0.45, 0.9), (-0.05, 0.55)), -260),
    ("wheelAfDie", "FrontWheel", [], "front", False, ("circle", None, None), -420),
    ("wheelAfDie1", "BackWheel", [], "back", False, ("circle", None, None), 380),
    ("afDie", "Seat", ["seat", "rearFender"], None, False, ("box", (0.9, 0.18), (-0.45, 0.12)), 320),
    ("afDie1", "Fork", ["fork", "frontFender", "numberPlate", "bars"], None, False,
     ("box", (0.35, 0.9), (0.55, 0.05)), -300),
]


def geometry():
    bones = rider.load_bones()
    return bikelook.Geometry(SETUP, rider.key_points(bones), RIDER_OFFSET, RIDER_SCALE), bones


def rider_object(p, bones, with_skeleton=True, oid=None):
    roots, _ = rider.bone_objects(p, bones)
    comps = [comp("SkeletonAnimation", skeletonData=rider.SKELETON, startAnimation="bases")] if with_skeleton else []
    scale = [RIDER_SCALE, RIDER_SCALE] if RIDER_SCALE != 1.0 else None
    return obj("Rider", comps, roots, position=list(RIDER_OFFSET), scale=scale, oid=oid)


def look_only(index):
    """The bike's look without physics or behaviour (previews, the shop)."""
    p = PALETTES[index]
    g, bones = geometry()
    return obj(p["name"], children=[
        obj("Look", children=bikelook.body_parts(g, p)),
        obj("BackWheelLook", children=bikelook.wheel_parts(g, p, front=False), position=list(g.back_axle)),
        obj("FrontWheelLook", children=bikelook.wheel_parts(g, p, front=True), position=list(g.front_axle)),
        rider_object(p, bones, with_skeleton=False),
    ])


def debris_path(index, suffix):
    return "Bike/Debris/Bike%d%s" % (index, suffix)


def wheel(oid, name, g, p, front):
    s = SETUP
    return obj(name, [
        comp("RigidBody", mass=s["wheel_mass"], gravityScale=s["wheel_gravity"],
             linearDrag=s["front_drag"] if front else s["back_drag"], angularDrag=s["wheel_angular_drag"],
             sleepingAllowed=False),
        comp("CircleCollider", radius=s["wheel_radius"], friction=s["wheel_friction"]),
        # The joint sits on the wheel, so that each wheel's hinge can be named on its own.
        comp("HingeJoint", connectedBody="bike", anchor=[0, 0]),
    ], bikelook.wheel_parts(g, p, front), position=list(s["front_axle"] if front else s["back_axle"]),
        layer=SETUP["bike_layer"], oid=oid)


def trigger(oid, name, tag, shape, extra=None):
    comps = [shape] + ([extra] if extra else [])
    return obj(name, comps, tag=tag, layer=SETUP["bike_layer"], oid=oid)


def bike_prefab(index):
    p = PALETTES[index]
    g, bones = geometry()
    s = SETUP
    fa, ba = s["front_axle"], s["back_axle"]
    controller = comp(
        "newBikeController",
        FontWheel="wheelF", BackWheel="wheelB", moto="bike", backTire="wheelB",
        FontW="fontW", BackW="backW", PointSeed="pointSeed", smokeDf="smokeDf", smokeAf="smokeAf",
        groundLayer=1 << LAYER_GROUND, Seed=SEED, Boom=BOOM, riderSkeleton="rider",
        **{field: debris_path(index, suffix) for field, suffix, *_ in DEBRIS})
    comps = [
        comp("RigidBody", mass=s["body_mass"], inertia=s["body_inertia"], centerOfMass=list(s["body_com"]),
             gravityScale=s["body_gravity"], linearDrag=s["body_drag"], angularDrag=s["body_angular_drag"],
             sleepingAllowed=False),
        comp("BoxCollider", size=list(s["body_size"]), friction=s["body_friction"]),
        comp("AudioSource", clip=ENGINE_CLIP, loop=True, playOnAwake=True, volume=0.45),
        controller,
        comp("Animator", controller=RIDER_STATES),
    ]
    shell_top = (s["shell_offset"][0], s["shell_offset"][1] + s["shell_size"][1] / 2 + 0.15)
    exhaust_end = (g.seat_back[0] - 0.2, g.seat_back[1] - 0.06)
    children = [
        obj("Look", children=bikelook.body_parts(g, p)),
        rider_object(p, bones, oid="rider"),
        wheel("wheelF", "FrontWheel", g, p, True),
        wheel("wheelB", "BackWheel", g, p, False),
        obj("FontW", position=list(fa), oid="fontW"),
        obj("BackW", position=list(ba), oid="backW"),
        obj("PointSeed", position=[ba[0] - 0.2, ba[1] - s["wheel_radius"] + 0.05], oid="pointSeed"),
        trigger("shell", "Shell", "shell",
                comp("BoxCollider", isTrigger=True, size=list(s["shell_size"]), offset=list(s["shell_offset"])),
                comp("Shell", bc="bike")),
        trigger("shellTop", "ShellTop", "shellTop",
                comp("BoxCollider", isTrigger=True, size=[1.0, 0.3], offset=list(shell_top))),
        trigger("head", "Head", None,
                comp("CircleCollider", isTrigger=True, radius=s["head_radius"], offset=list(s["head_centre"])),
                comp("HeadOfBike")),
        obj("SmokeDf", [comp("FxEmitter", prefab=SMOKE_IDLE, interval=0.22, jitter=0.3, offsetJitter=[0.03, 0.03])],
            position=list(exhaust_end), oid="smokeDf"),
        obj("SmokeAf", [comp("FxEmitter", prefab=SMOKE_RIDE, interval=0.09, jitter=0.3, offsetJitter=[0.04, 0.04])],
            position=list(exhaust_end), active=False, oid="smokeAf"),
    ]
    return batched(obj("Bike", comps, children, tag="bike", layer=SETUP["bike_layer"], oid="bike"))


def debris_prefabs(index):
    """The six pieces this bike breaks into, keyed by file path. Each spawns at the bike's position
    and turns about the middle of its own drawing."""
    p = PALETTES[index]
    g, bones = geometry()
    body = {part["name"]: part for part in bikelook.body_parts(g, p)}
    out = {}
    for field, suffix, pieces, wheel_kind, with_rider, (shape, size, centre), spin in DEBRIS:
        children = [copy.deepcopy(body[name]) for name in pieces]
        if wheel_kind:
            axle = SETUP["front_axle"] if wheel_kind == "front" else SETUP["back_axle"]
            children.append(obj("Wheel", children=bikelook.wheel_parts(g, p, wheel_kind == "front"),
                                position=list(axle)))
            centre = axle
        if with_rider:
            children.append(rider_object(p, bones, with_skeleton=False))
        if shape == "circle":
            collider = comp("CircleCollider", radius=SETUP["wheel_radius"], offset=list(centre), friction=0.8,
                            bounciness=0.35)
        else:
            collider = comp("BoxCollider", size=list(size), offset=list(centre), friction=0.6, bounciness=0.25)
        out[debris_path(index, suffix)] = obj(
            "%s %s" % (field, p["name"]),
            [comp("RigidBody", mass=0.6, centerOfMass=list(centre), gravityScale=1.6, angularDrag=0.4,
                  angularVelocity=spin),
             collider, fx.debris_life()],
            children, layer=LAYER_DEBRIS)
    return out
